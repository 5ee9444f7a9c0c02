#include "game/settings/bot_skill.h"

#include "game/settings/settings.h"

#include <array>
#include <cstdio>

using engine::data::Checker;
using engine::data::Registry;

namespace {

// In the order of kBotSkillLimits.
constexpr std::array<std::optional<float> BotSkill::*, 5> kSkillFields{
    &BotSkill::AimChance, &BotSkill::AimErrorDegrees, &BotSkill::ReactionSeconds, &BotSkill::WindUpSeconds,
    &BotSkill::CooldownSeconds};
constexpr std::array<std::vector<glm::vec2> BotSkillCurve::*, 5> kCurveFields{
    &BotSkillCurve::AimChance, &BotSkillCurve::AimErrorDegrees, &BotSkillCurve::ReactionSeconds,
    &BotSkillCurve::WindUpSeconds, &BotSkillCurve::CooldownSeconds};

std::string Expected(const BotSkillLimit& limit) {
    char text[96];
    std::snprintf(text, sizeof text, "a value from %g to %g%s%s", static_cast<double>(limit.min),
                  static_cast<double>(limit.max), *limit.unit ? " " : "", limit.unit);
    return text;
}

bool Within(float v, const BotSkillLimit& limit) { return v >= limit.min && v <= limit.max; }

float Interpolate(const std::vector<glm::vec2>& points, float x) {
    if (x <= points.front().x) return points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (x <= points[i].x) {
            const glm::vec2 a = points[i - 1], b = points[i];
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
        }
    return points.back().y;
}

// `over` wins field by field.
BotSkill Overlay(const BotSkill& under, const BotSkill& over) {
    BotSkill out = under;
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
    BotSkill skill = ally ? settings.AllySkill : settings.EnemySkill;
    if (level) {
        if (level->Difficulty)
            skill = Overlay(skill, (ally ? settings.AllyDifficulty : settings.EnemyDifficulty).At(*level->Difficulty));
        skill = Overlay(skill, ally ? level->AllySkill : level->EnemySkill);
    }
    BotSkillValues v;
    v.aimChance = skill.AimChance.value_or(0.0f);
    v.aimErrorDegrees = skill.AimErrorDegrees.value_or(0.0f);
    v.reactionSeconds = skill.ReactionSeconds.value_or(0.0f);
    v.windUpSeconds = skill.WindUpSeconds;
    v.cooldownSeconds = skill.CooldownSeconds.value_or(0.0f);
    return v;
}

void BotSkill::RegisterType(Registry& r) {
    r.Struct<BotSkill>("BotSkill")
        .Field("AimChance", &BotSkill::AimChance)
        .Field("AimErrorDegrees", &BotSkill::AimErrorDegrees)
        .Field("ReactionSeconds", &BotSkill::ReactionSeconds)
        .Field("WindUpSeconds", &BotSkill::WindUpSeconds)
        .Field("CooldownSeconds", &BotSkill::CooldownSeconds)
        .Check([](const BotSkill& s, Checker& c) {
            for (std::size_t i = 0; i < kSkillFields.size(); ++i)
                if (const auto& v = s.*kSkillFields[i]; v && !Within(*v, kBotSkillLimits[i]))
                    c.Fail(std::string("/") + kBotSkillLimits[i].field, Expected(kBotSkillLimits[i]));
        });
}

void BotSkillCurve::RegisterType(Registry& r) {
    r.Struct<BotSkillCurve>("BotSkillCurve")
        .Field("AimChance", &BotSkillCurve::AimChance)
        .Field("AimErrorDegrees", &BotSkillCurve::AimErrorDegrees)
        .Field("ReactionSeconds", &BotSkillCurve::ReactionSeconds)
        .Field("WindUpSeconds", &BotSkillCurve::WindUpSeconds)
        .Field("CooldownSeconds", &BotSkillCurve::CooldownSeconds)
        .Check([](const BotSkillCurve& curve, Checker& c) {
            for (std::size_t i = 0; i < kCurveFields.size(); ++i) {
                const BotSkillLimit& limit = kBotSkillLimits[i];
                const auto& points = curve.*kCurveFields[i];
                for (std::size_t k = 0; k < points.size(); ++k) {
                    const std::string at = std::string("/") + limit.field + "/" + std::to_string(k);
                    if (points[k].x < kMinDifficulty || points[k].x > kMaxDifficulty)
                        c.Fail(at + "/0", "a difficulty from 0 to 1");
                    else if (k > 0 && points[k].x < points[k - 1].x)
                        c.Fail(at + "/0", "a difficulty not below the point before (points in rising order)");
                    if (!Within(points[k].y, limit)) c.Fail(at + "/1", Expected(limit));
                }
            }
        });
}

void RegisterBotSkillTypes(Registry& r) {
    BotSkill::RegisterType(r);
    BotSkillCurve::RegisterType(r);
}
