#include "pilot_profile.h"

namespace app {
namespace {

// The original pilot's figures: each the full skill's, plus `unskilled` times (1 - skill).
struct Skilled {
    float skilled, unskilled;
    float At(float skill) const { return skilled + unskilled * (1.0f - skill); }
};
constexpr Skilled kAimedRadians{0.35f, 0.9f};     // about 20 degrees off is aimed enough; 70 at worst
constexpr Skilled kNoiseRadians{0.45f, 0.9f};     // the heading's wander either way
constexpr Skilled kMinHoldSeconds{0.25f, 0.5f};   // a finger stays down at least this long
constexpr Skilled kExtraRestSeconds{0.0f, 1.0f};  // after a throw, on top of its flight
constexpr Skilled kEvadeChance{0.15f, -0.15f};    // per second, with an enemy close

constexpr float Radians(float degrees) { return degrees * 3.14159265f / 180.0f; }

// The profiles of pilot_profile.h, where each figure's reason is written.
constexpr PilotFigures kBeginner{Radians(40.0f), 0.9f, 0.45f, 0.8f, 0.05f, 0.40f, 0.50f, 0.85f, 1.20f};
constexpr PilotFigures kCasual{Radians(28.0f), 0.7f, 0.35f, 0.4f, 0.10f, 0.30f, 0.30f, 0.60f, 0.70f};
constexpr PilotFigures kExpert{Radians(15.0f), 0.5f, 0.25f, 0.0f, 0.15f, 0.22f, 0.10f, 0.25f, 0.30f};

}  // namespace

PilotFigures FiguresForSkill(float skill) {
    PilotFigures f;
    f.aimedRadians = kAimedRadians.At(skill);
    f.noiseRadians = kNoiseRadians.At(skill);
    f.minHoldSeconds = kMinHoldSeconds.At(skill);
    f.extraRestSeconds = kExtraRestSeconds.At(skill);
    f.evadeChance = kEvadeChance.At(skill);
    return f;
}

std::optional<PilotFigures> FiguresForProfile(std::string_view name) {
    if (name == "beginner") return kBeginner;
    if (name == "casual") return kCasual;
    if (name == "expert") return kExpert;
    return std::nullopt;
}

}  // namespace app
