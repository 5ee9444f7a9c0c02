#include "game/settings/difficulty_target.h"

using engine::data::Checker;
using engine::data::Registry;

namespace {

bool IsRate(float v) { return v >= 0.0f && v <= 1.0f; }
bool IsTolerance(float v) { return v >= 0.0f && v <= 0.5f; }

}  // namespace

void LevelTarget::RegisterType(Registry& r) {
    r.Struct<LevelTarget>("LevelTarget")
        .Field("WinRate", &LevelTarget::WinRate)
        .Field("Tolerance", &LevelTarget::Tolerance)
        .Check([](const LevelTarget& t, Checker& c) {
            if (!IsRate(t.WinRate)) c.Fail("/WinRate", "a win rate from 0 to 1");
            if (t.Tolerance && !IsTolerance(*t.Tolerance)) c.Fail("/Tolerance", "a tolerance from 0 to 0.5");
        });
}

void DifficultyTarget::RegisterType(Registry& r) {
    r.Asset<DifficultyTarget>("DifficultyTarget")
        .Field("Profile", &DifficultyTarget::Profile)
        .Field("Tolerance", &DifficultyTarget::Tolerance)
        .Field("Levels", &DifficultyTarget::Levels)
        .Field("IdleWinRateAtMost", &DifficultyTarget::IdleWinRateAtMost)
        .Field("IdleFromLevel", &DifficultyTarget::IdleFromLevel)
        .Check([](const DifficultyTarget& t, Checker& c) {
            if (t.Profile != "beginner" && t.Profile != "casual" && t.Profile != "expert")
                c.Fail("/Profile", "a player profile: beginner, casual or expert");
            if (!IsTolerance(t.Tolerance)) c.Fail("/Tolerance", "a tolerance from 0 to 0.5");
            if (t.Levels.empty()) c.Fail("/Levels", "at least one level's target");
            if (t.IdleWinRateAtMost && !IsRate(*t.IdleWinRateAtMost))
                c.Fail("/IdleWinRateAtMost", "a win rate from 0 to 1");
            if (t.IdleFromLevel < 0) c.Fail("/IdleFromLevel", "a level number of 0 or more");
        });
}

void RegisterDifficultyTargetTypes(Registry& r) {
    LevelTarget::RegisterType(r);
    DifficultyTarget::RegisterType(r);
}
