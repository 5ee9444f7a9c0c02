#pragma once
// What a designer field accepts beyond its type, written once beside the field in its type's
// registration and enforced wherever the field is read (loading, instantiation, `validate`):
//
//   r.Asset<GameSettings>("GameSettings")
//       .Field("PlayerMoveSpeed", &GameSettings::PlayerMoveSpeed, Range{0.1, 50, "a speed", "m/s"})
//       .Field("Enemies", &LevelData::Enemies, Count{1, 60, "enemies"}, Required{})
//       .Field("DeathEffect", &GameSettings::DeathEffect, kEffectKind, Required{});
//
// - Range: a number (or each component of a vector, each element of a list of numbers) lies
//   from `min` to `max`, bounds included: "expected a speed from 0.1 to 50 m/s, got -1".
// - PointRange: each point [x, y] of a list of 2-vectors (a curve) has its x in one range and
//   its y in another: "expected a difficulty from 0 to 1, got 1.5" at /Curve/2/0.
// - Count: a list holds from `min` to `max` elements: "expected 1 to 60 enemies, got 0".
// - Required: the field must be written, and not as null: "expected ..., got nothing (required)".
// - ObjectKind: a reference (to an object of the same template or scene, or to a template
//   asset) names the right kind of thing: an effect, a crown, a character of a side.
//
// A number without a range is refused by the registry's own test; so is a default value outside
// its range unless the field is required (designers must then write it).

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::data {

class Registry;
struct TemplateNode;

struct Range {
    double min;
    double max;
    const char* what;       // "a speed", "a duration"
    const char* unit = "";  // "m/s", "s"; empty for plain numbers
    bool Contains(double v) const { return v >= min && v <= max; }
    // "a speed from 0.1 to 50 m/s"
    std::string Text() const;
};

// The two ranges of a curve's points [x, y].
struct PointRange {
    Range x;
    Range y;
    // "points [x, y]: x a difficulty from 0 to 1, y a wind-up from 0 to 5 s"
    std::string Text() const;
};

struct Count {
    std::size_t min;
    std::size_t max;
    const char* what;  // "enemies"
    bool Contains(std::size_t n) const { return n >= min && n <= max; }
    // "1 to 60 enemies"
    std::string Text() const;
};

struct Required {};

// A kind of object a reference may name, described by what the object (or a template's root)
// itself carries and by what nothing in its subtree may carry. Component types are named as
// registered.
struct ObjectKind {
    std::string expected;                        // "an effect (no character controller, no crown)"
    std::string tag;                             // the object's own tag; empty: any
    std::vector<std::string> carries;            // component types on the object itself
    std::vector<std::string> forbidsComponents;  // on no object of its subtree
    std::vector<std::string> forbidsTags;        // on no object of its subtree
    bool Matches(const TemplateNode& root) const;
    bool Matches(const SceneObject& object, const Registry& registry) const;
};

// Text of a number for designers: the shortest form that reads back as the same double.
std::string NumberText(double v);

}  // namespace engine::data
