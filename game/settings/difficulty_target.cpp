/*
 * Describes to the registry the asset that holds the win rates aimed at per level, with the ranges
 * its numbers must keep to. A check on the whole asset adds the two rules a numeric range can't
 * express: a fixed set of profile names and a list that must not be empty.
 */
#include "game/settings/difficulty_target.h"

using engine::data::Checker;
using engine::data::Range;
using engine::data::Registry;

namespace {

constexpr Range kWinRate{0, 1, "a win rate"};
// Shared by the asset's tolerance and each level's, so both accept the same span.
constexpr Range kTolerance{0, 0.5, "a tolerance"};

}  // namespace

void LevelTarget::RegisterType(Registry& r) {
    r.Struct<LevelTarget>("LevelTarget")
        .Field("WinRate", &LevelTarget::WinRate, kWinRate)
        .Field("Tolerance", &LevelTarget::Tolerance, kTolerance);
}

void DifficultyTarget::RegisterType(Registry& r) {
    r.Asset<DifficultyTarget>("DifficultyTarget")
        .Field("Profile", &DifficultyTarget::Profile)
        .Field("Tolerance", &DifficultyTarget::Tolerance, kTolerance)
        .Field("Levels", &DifficultyTarget::Levels)
        .Field("IdleWinRateAtMost", &DifficultyTarget::IdleWinRateAtMost, kWinRate)
        .Field("IdleFromLevel", &DifficultyTarget::IdleFromLevel, Range{0, 9999, "a level number (from 0)"})
        .Check([](const DifficultyTarget& t, Checker& c) {
            // The match is exact, so "Casual" with a capital is refused.
            if (t.Profile != "beginner" && t.Profile != "casual" && t.Profile != "expert")
                c.Fail("/Profile", "a player profile: beginner, casual or expert");
            if (t.Levels.empty()) c.Fail("/Levels", "at least one level's target");
        });
}

void RegisterDifficultyTargetTypes(Registry& r) {
    LevelTarget::RegisterType(r);
    DifficultyTarget::RegisterType(r);
}
