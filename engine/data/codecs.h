#pragma once
// How each C++ field type is read from designer JSON. Supported:
//   bool, integers, floating point, std::string
//   glm::vec2 / vec3 / vec4 ([x, y(, z(, w))]), glm::quat (Euler degrees [x, y, z], applied Z, X, Y)
//   engine::Color ([r, g, b(, a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA")
//   enums (the member's name, or its integer value when that is a member)
//   std::vector<T> of any of these
//   std::optional<T> of any of these: a value, or null (or the field left out) for none
//   engine::Handle<SceneObject> and engine::Handle<C> for a component type C: a path to an
//     object of the same template or scene ("." = the root), or null
//   std::shared_ptr<A> for an asset type A (settings assets, Template, TextAsset): a path under
//     the assets root, or null
//   structs registered with Registry::Struct<T>: a JSON object of their fields
// A value that does not fit records one error and leaves the field as it was.

#include "engine/core/color.h"
#include "engine/core/enum_name.h"
#include "engine/core/handle.h"
#include "engine/core/placement.h"
#include "engine/core/scene_object.h"
#include "engine/data/component_kind.h"
#include "engine/data/read_context.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::data {

template <class T, class Enable = void>
struct Codec;  // the fallback below handles registered structs

// Registered structs and asset types, defined in registry.h.
bool ReadStruct(const Json& j, void* out, std::type_index type, ReadContext& ctx);
std::string StructName(std::type_index type);

template <class T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
    return Codec<T>::Read(j, out, ctx);
}

template <>
struct Codec<bool> {
    static std::string Expected() { return "true or false"; }
    static bool Read(const Json& j, bool& out, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail(Expected(), j);
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string Expected() { return "a whole number"; }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(v);
                    return true;
                }
            } else {
                const auto v = j.get<std::int64_t>();
                if (v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                    (v < 0 ||
                     static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                    out = static_cast<T>(v);
                    return true;
                }
            }
            return ctx.Fail(RangeText(), j);
        }
        if (j.is_number_float()) {  // 3.0 is fine, 3.5 is not
            const double d = j.get<double>();
            if (std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                d <= static_cast<double>(std::numeric_limits<T>::max())) {
                out = static_cast<T>(d);
                return true;
            }
        }
        return ctx.Fail(j.is_number() ? RangeText() : Expected(), j);
    }
    static std::string RangeText() {
        return "a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};

namespace detail {
// A JSON number that fits a finite T (a double read into a float must not become infinity).
template <class T>
bool FiniteNumber(const Json& j, T& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
}
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Expected() { return "a number"; }
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        if (!j.is_number()) return ctx.Fail(Expected(), j);
        if (!detail::FiniteNumber(j, out))
            return ctx.Fail(
                std::is_same_v<T, float> ? "a number within the range of a float (about ±3.4e38)" : "a finite number",
                j);
        return true;
    }
};

template <>
struct Codec<std::string> {
    static std::string Expected() { return "a string"; }
    static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail(Expected(), j);
        out = j.get<std::string>();
        return true;
    }
};

namespace detail {
template <int N>
bool ReadFloats(const Json& j, float* out, ReadContext& ctx, const char* expected, int minCount = N) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N)
        return ctx.Fail(expected, j);
    float tmp[N];
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!FiniteNumber(j[i], tmp[i])) return ctx.Fail(expected, j);
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = tmp[i];
    return true;
}
}  // namespace detail

template <>
struct Codec<glm::vec2> {
    static std::string Expected() { return "[x, y]"; }
    static bool Read(const Json& j, glm::vec2& out, ReadContext& ctx) {
        return detail::ReadFloats<2>(j, &out.x, ctx, "[x, y]");
    }
};
template <>
struct Codec<glm::vec3> {
    static std::string Expected() { return "[x, y, z]"; }
    static bool Read(const Json& j, glm::vec3& out, ReadContext& ctx) {
        return detail::ReadFloats<3>(j, &out.x, ctx, "[x, y, z]");
    }
};
template <>
struct Codec<glm::vec4> {
    static std::string Expected() { return "[x, y, z, w]"; }
    static bool Read(const Json& j, glm::vec4& out, ReadContext& ctx) {
        return detail::ReadFloats<4>(j, &out.x, ctx, "[x, y, z, w]");
    }
};
template <>
struct Codec<glm::quat> {
    static std::string Expected() { return "Euler angles in degrees [x, y, z]"; }
    static bool Read(const Json& j, glm::quat& out, ReadContext& ctx) {
        glm::vec3 e{};
        if (!detail::ReadFloats<3>(j, &e.x, ctx, "Euler angles in degrees [x, y, z]")) return false;
        out = Placement::QuatFromEuler(e);
        return true;
    }
};

template <>
struct Codec<Color> {
    static std::string Expected() { return "a colour [r, g, b(, a)] in 0..1 or \"#RRGGBB(AA)\""; }
    static bool Read(const Json& j, Color& out, ReadContext& ctx);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Expected() { return "one of " + EnumMemberList<E>(); }
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        if (j.is_string()) {
            if (auto v = EnumFromName<E>(j.get<std::string>())) {
                out = *v;
                return true;
            }
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if (v >= EnumNameRange<E>::min && v <= EnumNameRange<E>::max) {
                const E e = static_cast<E>(v);
                if (!EnumNameView(e).empty()) {  // a member
                    out = e;
                    return true;
                }
            }
        }
        return ctx.Fail(Expected(), j);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Expected() { return "a list"; }
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail(Expected(), j);
        std::vector<T> tmp(j.size());
        const std::size_t mark = ctx.ReferenceMark();
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope s(ctx, i);
            ok = Codec<T>::Read(j[i], tmp[i], ctx) && ok;
        }
        if (!ok) {
            // `tmp` goes away with this return: so must the references into its elements.
            ctx.DropReferencesSince(mark);
            return false;
        }
        // References recorded above point into `tmp`'s elements: keep the same buffer.
        out = std::move(tmp);
        return true;
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static std::string Expected() { return Codec<T>::Expected() + " or null"; }
    static bool Read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value{};
        if (!Codec<T>::Read(j, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
};

template <>
struct Codec<Handle<SceneObject>> {
    static std::string Expected() { return "a path to an object of this template or scene, or null"; }
    static bool Read(const Json& j, Handle<SceneObject>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail(Expected(), j);
        Handle<SceneObject>* field = &out;
        ctx.AddReference({ctx.pointer(),
                          j.get<std::string>(),
                          "an object",
                          [field](SceneObject& o) {
                              *field = o.handle();
                              return true;
                          },
                          {}});
        return true;
    }
};

template <class C>
struct Codec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool IsA(const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }
    // Before the registry is filled (a field's registration) the kind has no name yet.
    static std::string Expected() { return "a path to an object with the component, or null"; }
    // Once every type is registered: "a path to an object with a HookController, or null".
    static std::string ExpectedNow() {
        return "a path to an object with " + ComponentKindName(typeid(C), &IsA) + ", or null";
    }
    static bool Read(const Json& j, Handle<C>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string())
            return ctx.Fail(
                "a path to an object with " + ComponentKindName(ctx.registry(), typeid(C), &IsA) + ", or null", j);
        Handle<C>* field = &out;
        PendingReference ref{
            ctx.pointer(), j.get<std::string>(), "an object with a component of the referenced type",
            [field](SceneObject& o) {
                for (auto& c : o.components())
                    if (auto* t = dynamic_cast<C*>(c.get())) {
                        *field = HandleTo(*t);
                        return true;
                    }
                return false;
            },
            [](const Registry& r) { return "a path to an object with " + ComponentKindName(r, typeid(C), &IsA); }};
        ctx.AddReference(std::move(ref));
        return true;
    }
};

std::string AssetTypeName(std::type_index type);

template <class A>
struct Codec<std::shared_ptr<A>> {
    static std::string Expected() {
        return "a path to a " + AssetTypeName(typeid(A)) + " asset under the assets folder, or null";
    }
    static bool Read(const Json& j, std::shared_ptr<A>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail(Expected(), j);
        auto asset = ctx.LoadAsset(j.get<std::string>(), std::type_index(typeid(A)), AssetTypeName(typeid(A)));
        if (!asset) return false;  // LoadAsset recorded why
        out = std::static_pointer_cast<A>(asset);
        return true;
    }
};

// Registered structs.
template <class T, class Enable>
struct Codec {
    static std::string Expected() { return "an object (" + StructName(typeid(T)) + ")"; }
    static bool Read(const Json& j, T& out, ReadContext& ctx) { return ReadStruct(j, &out, typeid(T), ctx); }
};

}  // namespace engine::data
