#pragma once
// Colour in linear 0..1 components, alpha last. Designer data writes it as [r, g, b, a],
// [r, g, b] (alpha 1) or "#RRGGBB" / "#RRGGBBAA".

#include <glm/vec4.hpp>

namespace engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// The colour as (r, g, b, a), the form the renderer's vertex streams and the tweens use.
constexpr glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color ToColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace engine
