#pragma once
// How a colour looks to someone with a colour-vision deficiency, and how far apart two colours
// look: the widely used physiologically based simulations of full dichromacy (protanopia,
// deuteranopia, tritanopia) on linear RGB, and the CIE76 difference of CIELAB (D65) colours.

#include "engine/core/color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace colour_vision {

using Rgb = std::array<float, 3>;
using Matrix = std::array<Rgb, 3>;

struct Deficiency {
    const char* name;
    Matrix m;  // applied to linear RGB
};
inline const Deficiency kDeficiencies[] = {
    {"none", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};

inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIELAB of a linear RGB colour (D65).
inline Rgb Lab(const Rgb& l) {
    const Rgb xyz{0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2], 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2],
                  0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]};
    const Rgb white{0.95047f, 1.0f, 1.08883f};
    Rgb f{};
    for (std::size_t i = 0; i < 3; ++i) {
        const float t = xyz[i] / white[i];
        f[i] = t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
    }
    return {116.0f * f[1] - 16.0f, 500.0f * (f[0] - f[1]), 200.0f * (f[1] - f[2])};
}

// The CIELAB colour of an sRGB colour (0..1 per channel) as someone with `d` sees it.
inline Rgb Seen(const engine::Color& c, const Deficiency& d) {
    const Rgb l{Linear(c.r), Linear(c.g), Linear(c.b)};
    Rgb out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::clamp(d.m[i][0] * l[0] + d.m[i][1] * l[1] + d.m[i][2] * l[2], 0.0f, 1.0f);
    return Lab(out);
}

// CIE76: the distance of two CIELAB colours.
inline float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The colour difference of two colours as someone with `d` sees them.
inline float Difference(const engine::Color& a, const engine::Color& b, const Deficiency& d) {
    return Distance(Seen(a, d), Seen(b, d));
}

}  // namespace colour_vision
