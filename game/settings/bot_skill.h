#pragma once
// How well one side's bots fight, in designer data, and the one difficulty value per level that
// designers (and `tune`) turn to shape it.
//
// A level sets each field for its enemies and its allies, or leaves it out; what it leaves out
// comes from its Difficulty through the settings asset's curve for that side, else from the
// settings asset's own skill for that side. A field set nowhere keeps the bots as they have
// always played: every throw at a random heading on the side's arc, turned to over
// BotRotationSpeedToHook, and the next throw as soon as a move chain ends.
//
//   AimChance         0..1    share of throws aimed at an opponent within the hook's reach
//   AimErrorDegrees   0..90   standard deviation of an aimed throw's heading (normal)
//   ReactionSeconds   0..10   how long an opponent stays within reach before the bot, wandering,
//                             stops and turns to it (only bots that aim react)
//   WindUpSeconds     0..5    the turn to the throwing heading: the telegraph a player dodges
//   CooldownSeconds   0..30   from the end of a throw (or a respawn) to the next throw
//
// Difficulty runs from 0 (easiest) to 1 (hardest); a side's curve maps it onto each field by
// straight lines between designer points [difficulty, value], in rising order of difficulty
// (flat before the first point and after the last; a field without points is not driven).

#include "engine/data/registry.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

class GameSettings;
class LevelData;

// One side's skill as designers write it: every field optional.
struct BotSkill {
    std::optional<float> AimChance;
    std::optional<float> AimErrorDegrees;
    std::optional<float> ReactionSeconds;
    std::optional<float> WindUpSeconds;
    std::optional<float> CooldownSeconds;

    static void RegisterType(engine::data::Registry& r);
};

// One side's difficulty curve: per field, points [difficulty, value].
struct BotSkillCurve {
    std::vector<glm::vec2> AimChance;
    std::vector<glm::vec2> AimErrorDegrees;
    std::vector<glm::vec2> ReactionSeconds;
    std::vector<glm::vec2> WindUpSeconds;
    std::vector<glm::vec2> CooldownSeconds;

    // The fields the curve drives at `difficulty` (0..1); the others are left out.
    BotSkill At(float difficulty) const;

    static void RegisterType(engine::data::Registry& r);
};

// Each field's range, in the order of the fields above: shared by the level files, the settings
// asset and the curves' values.
inline constexpr engine::data::Range kBotSkillRanges[] = {
    {0, 1, "an aim chance"},       {0, 90, "an aim error", "degrees"}, {0, 10, "a reaction time", "s"},
    {0, 5, "a wind-up time", "s"}, {0, 30, "a cool-down", "s"},
};
// A level's Difficulty, and the x of every curve point.
inline constexpr engine::data::Range kDifficultyRange{0, 1, "a difficulty (0 easiest, 1 hardest)"};

// A bot's skill as it plays: every field decided.
struct BotSkillValues {
    float aimChance = 0.0f;
    float aimErrorDegrees = 0.0f;
    float reactionSeconds = 0.0f;
    std::optional<float> windUpSeconds;  // none: the settings asset's BotRotationSpeedToHook
    float cooldownSeconds = 0.0f;

    bool aims() const { return aimChance > 0.0f; }
};

// The skill of one side's bots (`ally`: the player's side) on `level` (none: the settings
// asset's alone), by the rules at the top of this file.
BotSkillValues ResolveBotSkill(const GameSettings& settings, const LevelData* level, bool ally);

// Registers BotSkill and BotSkillCurve.
void RegisterBotSkillTypes(engine::data::Registry& r);
