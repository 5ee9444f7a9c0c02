#pragma once
// Easing curves of the tween facility. The numbering is the one designers store in data
// (an entry's "Ease" field): 0 is "unset" and means the facility's default ease.

#include <cstdint>

namespace engine::tween {

enum class Ease : std::int32_t {
    Unset = 0,  // the facility's default ease (kDefaultEase unless Settings says otherwise)
    Linear = 1,
    InSine = 2,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce = 31,
    // The flash curves travel to the end and back kFlashCount times in one loop (an odd count,
    // so they finish at the end value); the variants shape each stroke like in/out/in-out quad.
    Flash = 32,
    InFlash,
    OutFlash,
    InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;

// The default ease: a quadratic slow-down, fast at the start and gentle at the end. Tweens
// that set no ease of their own (the hook throws, the bots' turns) move this way.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline constexpr int kFlashCount = 3;
inline constexpr float kBackOvershoot = 1.70158f;

inline constexpr bool IsValidEase(std::int64_t value) { return value >= 0 && value < kEaseCount; }

// Eased progress for a linear progress t in [0, 1]. Every curve gives 0 at t = 0 and 1 at
// t = 1; back and elastic curves leave [0, 1] in between. Unset evaluates kDefaultEase.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
