/*
 * Works out how well a side's bots play by laying optional values over one another. A curve turns
 * the level's difficulty into a partly filled BotSkill, ResolveBotSkill stacks that between the
 * settings' skill and the level's own, and what is still unset at the end gets a default. The
 * field tables let one loop handle all five fields, so their order must agree.
 */
#include "game/settings/bot_skill.h"

#include "game/settings/settings.h"

#include <array>

using engine::data::Checker;
using engine::data::Registry;

namespace {

// In the order of kBotSkillRanges.
constexpr std::array<std::optional<float> BotSkill::*, 5> kSkillFields{
    &BotSkill::AimChance, &BotSkill::AimErrorDegrees, &BotSkill::ReactionSeconds, &BotSkill::WindUpSeconds,
    &BotSkill::CooldownSeconds};
// Paired by index with kSkillFields: entry i here must drive the same field as entry i there, or a
// curve would fill the wrong value.
constexpr std::array<std::vector<glm::vec2> BotSkillCurve::*, 5> kCurveFields{
    &BotSkillCurve::AimChance, &BotSkillCurve::AimErrorDegrees, &BotSkillCurve::ReactionSeconds,
    &BotSkillCurve::WindUpSeconds, &BotSkillCurve::CooldownSeconds};

// Needs at least one point, as front() and back() are read unchecked; At skips empty lists for
// that reason. The points must be in rising order of x.
float Interpolate(const std::vector<glm::vec2>& points, float x) {
    if (x <= points.front().x) return points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (x <= points[i].x) {
            const glm::vec2 a = points[i - 1], b = points[i];
            // Between (0, 10) and (0.5, 4), x = 0.25 gives 10 + (4 - 10) * 0.25 / 0.5 = 7. Two
            // points at one difficulty make a step: the first one's value holds at that x, the
            // second's takes over just above it.
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    return points.back().y;
}

// `over` wins field by field.
BotSkill Overlay(const BotSkill& under, const BotSkill& over) {
    BotSkill out = under;
    // Tests whether the field is set, not its value, so an explicit 0 also wins.
    for (auto field : kSkillFields)
        if (over.*field) out.*field = over.*field;
    return out;
}

}  // namespace

BotSkill BotSkillCurve::At(float difficulty) const {
    BotSkill out;
    for (std::size_t i = 0; i < kCurveFields.size(); ++i)
        if (const auto& points = this->*kCurveFields[i]; !points.empty())
            out.*kSkillFields[i] = Interpolate(points, difficulty);
    return out;
}

BotSkillValues ResolveBotSkill(const GameSettings& settings, const LevelData* level, bool ally) {
    // Layers go on from weakest to strongest. With an AimChance of 0.2 here, 0.5 from the curve
    // and 0.8 on the level, the result is 0.8; if the level leaves it out, 0.5.
    BotSkill skill = ally ? settings.AllySkill : settings.EnemySkill;
    if (level) {
        // A Difficulty of 0 still counts as set and applies the curve's easiest end.
        if (level->Difficulty)
            skill = Overlay(skill, (ally ? settings.AllyDifficulty : settings.EnemyDifficulty).At(*level->Difficulty));
        skill = Overlay(skill, ally ? level->AllySkill : level->EnemySkill);
    }
    BotSkillValues v;
    v.aimChance = skill.AimChance.value_or(0.0f);
    v.aimErrorDegrees = skill.AimErrorDegrees.value_or(0.0f);
    v.reactionSeconds = skill.ReactionSeconds.value_or(0.0f);
    // Stays optional, because a default of 0 could not be told from a wind-up set to 0.
    v.windUpSeconds = skill.WindUpSeconds;
    v.cooldownSeconds = skill.CooldownSeconds.value_or(0.0f);
    return v;
}

void BotSkill::RegisterType(Registry& r) {
    r.Struct<BotSkill>("BotSkill")
        .Field("AimChance", &BotSkill::AimChance, kBotSkillRanges[0])
        .Field("AimErrorDegrees", &BotSkill::AimErrorDegrees, kBotSkillRanges[1])
        .Field("ReactionSeconds", &BotSkill::ReactionSeconds, kBotSkillRanges[2])
        .Field("WindUpSeconds", &BotSkill::WindUpSeconds, kBotSkillRanges[3])
        .Field("CooldownSeconds", &BotSkill::CooldownSeconds, kBotSkillRanges[4]);
}

void BotSkillCurve::RegisterType(Registry& r) {
    using engine::data::PointRange;
    r.Struct<BotSkillCurve>("BotSkillCurve")
        .Field("AimChance", &BotSkillCurve::AimChance, PointRange{kDifficultyRange, kBotSkillRanges[0]})
        .Field("AimErrorDegrees", &BotSkillCurve::AimErrorDegrees, PointRange{kDifficultyRange, kBotSkillRanges[1]})
        .Field("ReactionSeconds", &BotSkillCurve::ReactionSeconds, PointRange{kDifficultyRange, kBotSkillRanges[2]})
        .Field("WindUpSeconds", &BotSkillCurve::WindUpSeconds, PointRange{kDifficultyRange, kBotSkillRanges[3]})
        .Field("CooldownSeconds", &BotSkillCurve::CooldownSeconds, PointRange{kDifficultyRange, kBotSkillRanges[4]})
        .Check([](const BotSkillCurve& curve, Checker& c) {
            // In the order of kCurveFields, so that a failure names the right field.
            static constexpr const char* kNames[] = {"AimChance", "AimErrorDegrees", "ReactionSeconds", "WindUpSeconds",
                                                     "CooldownSeconds"};
            for (std::size_t i = 0; i < kCurveFields.size(); ++i) {
                const auto& points = curve.*kCurveFields[i];
                // Starts at the second point, so empty and one-point lists pass; equal
                // difficulties pass too. A third AimChance point that falls back is reported at
                // "/AimChance/2/0", where the last 0 is the point's difficulty.
                for (std::size_t k = 1; k < points.size(); ++k)
                    if (points[k].x < points[k - 1].x)
                        c.Fail(std::string("/") + kNames[i] + "/" + std::to_string(k) + "/0",
                               "a difficulty not below the point before (points in rising order)");
            }
        });
}

void RegisterBotSkillTypes(Registry& r) {
    BotSkill::RegisterType(r);
    BotSkillCurve::RegisterType(r);
}
