/*
 * Maps linear progress to eased progress, with one closed formula for each curve. Evaluate settles
 * Unset and both ends of the range first, so the formulas in its switch need to hold only between
 * 0 and 1. Bounce and flash curves go through the two helpers, since several cases share them.
 * Nothing here keeps state: the result depends on the arguments alone.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each moved to its own centre and raised to its own low point.
// n is d squared, so the first one reaches exactly 1 at t = 1 / d. For t = 0.5 the second applies:
// 0.5 - 1.5 / 2.75 is about -0.04545, its square times n is 0.015625, and the result is 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// One flash stroke shaped by `stroke` (0 linear, 1 in, 2 out, 3 in-out quad).
float FlashCurve(float t, int stroke) {
    // Strokes count from 0 and even ones run towards the end, so an odd count finishes at 1.
    if (t >= 1.0f) return kFlashCount % 2 == 1 ? 1.0f : 0.0f;
    // The whole part of the phase is the stroke, the rest the progress in it. With t = 0.4 and
    // three strokes the phase is 1.2: stroke 1, progress 0.2. Shaped as "in" that is 0.04, and as
    // stroke 1 runs back the result is 0.96.
    const float phase = t * static_cast<float>(kFlashCount);
    const int k = static_cast<int>(phase);
    const float u = phase - static_cast<float>(k);
    float s = u;
    switch (stroke) {
        case 1:
            s = u * u;
            break;
        case 2:
            s = 1.0f - (1.0f - u) * (1.0f - u);
            break;
        case 3:
            s = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
            break;
        default:
            break;
    }
    return k % 2 == 0 ? s : 1.0f - s;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Falls back to the constant, not to a TweenSystem's setting; SetEase puts the setting in
    // before a tween gets here.
    if (ease == Ease::Unset) ease = kDefaultEase;
    // Both ends are answered exactly because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001.
    if (t <= 0.0f) return 0.0f;
    // The comparison relies on the flash curves having the highest numbers in the enum.
    if (t >= 1.0f) return ease >= Ease::Flash ? FlashCurve(1.0f, 0) : 1.0f;
    constexpr float c1 = kBackOvershoot;
    // The in-out back curve squeezes each swing into half the time, and takes a larger overshoot
    // factor for it.
    constexpr float c2 = c1 * 1.525f;
    // c3 - c1 is 1, which makes the back curves meet their end value exactly.
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;
    constexpr float c5 = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The in-out curves play the "in" shape in the first half and its mirror image in the
            // second; both branches give 0.5 at t = 0.5, so there is no jump.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return std::pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
        case Ease::InBack:
            // Dips below 0 before it rises: about -0.088 at t = 0.5.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half holds a full bounce at half height: t = 0.25 gives (1 - 0.765625) / 2,
            // about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
            return FlashCurve(t, 0);
        case Ease::InFlash:
            return FlashCurve(t, 1);
        case Ease::OutFlash:
            return FlashCurve(t, 2);
        case Ease::InOutFlash:
            return FlashCurve(t, 3);
    }
    return t;  // a value outside the set (bad data is rejected at load): linear
}

}  // namespace engine::tween
