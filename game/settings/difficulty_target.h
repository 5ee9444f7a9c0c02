#pragma once
// The win-rate curve designers want: per level, in play order, the share of matches a kind of
// player should win, with a tolerance. `grapple-arena tune` searches each level's Difficulty for
// it and the curve check measures the shipped levels against it. Optionally, a bound on how often
// a player who does nothing may win from some level on.
//
//   { "type": "DifficultyTarget", "Profile": "casual", "Tolerance": 0.05,
//     "Levels": [ { "WinRate": 0.95 }, { "WinRate": 0.9, "Tolerance": 0.08 }, ... ],
//     "IdleWinRateAtMost": 0.1, "IdleFromLevel": 2 }

#include "engine/data/registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LevelTarget {
    float WinRate = 0.5f;            // 0..1
    std::optional<float> Tolerance;  // none: the curve's

    static void RegisterType(engine::data::Registry& r);
};

class DifficultyTarget {
  public:
    std::string Profile = "casual";  // the player profile the rates are for: beginner, casual or expert
    float Tolerance = 0.05f;         // how far a measured rate may lie from its target, 0..0.5
    std::vector<LevelTarget> Levels;
    std::optional<float> IdleWinRateAtMost;  // the idle player's most win rate, from IdleFromLevel on
    std::int32_t IdleFromLevel = 0;

    float ToleranceOf(std::size_t level) const { return Levels.at(level).Tolerance.value_or(Tolerance); }

    static void RegisterType(engine::data::Registry& r);
};

// Registers LevelTarget and DifficultyTarget.
void RegisterDifficultyTargetTypes(engine::data::Registry& r);
