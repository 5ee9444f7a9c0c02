#pragma once
// The field registry: every component type, settings-asset type and designer struct registers
// its designer fields once; the same registration serves loading, validation and `validate`.
//
// Registration, in the type's own static function so that private fields are reachable:
//
//   class FloatingJoystick : public Joystick {
//     public:
//       static void RegisterType(engine::data::Registry& r) {
//           r.Component<FloatingJoystick>("FloatingJoystick")
//               .Field("HandleRange", &FloatingJoystick::handleRange)
//               .Field("background", &FloatingJoystick::background_)   // a Handle<UiRect>
//               .Check([](const FloatingJoystick& j, engine::data::Checker& c) {
//                   if (j.handleRange <= 0) c.Fail("/HandleRange", "a number above 0");
//               });
//       }
//   };
//
// Each library exposes one function that registers all of its types (for example
// `RegisterPlayerTypes(Registry&)`); the program calls them all at start-up and tests call
// the ones they need. Registering a type twice keeps the first registration.
//
// Field names are the names designers write in JSON. Fields not written keep the value the
// C++ default constructor gave. An unknown field is an error, and so is a value of the wrong
// type or one that a Check refuses. A field nothing reads is registered as such (UnreadField):
// setting it is a warning.

#include "engine/core/scene_object.h"
#include "engine/data/asset_reader.h"
#include "engine/data/codecs.h"
#include "engine/data/field_rules.h"
#include "engine/data/read_context.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class World;
}

namespace engine::data {

class Template;

// Collects limit violations found by a type's Check, with pointers relative to the object.
class Checker {
  public:
    explicit Checker(ReadContext& ctx) : ctx_(ctx) {}
    // `pointer` is relative to the object being checked ("/Levels", "/Groups/0/Delay" or "").
    void Fail(std::string_view pointer, std::string_view expected);
    bool failed() const { return failed_; }

  private:
    ReadContext& ctx_;
    bool failed_ = false;
};

// What a field holds, for the registry's own checks and the field list for designers.
enum class FieldKind {
    Number,     // a number, a vector of numbers or a list of numbers: takes a Range
    Flag,       // true or false
    Text,       // a string
    Choice,     // an enumeration
    Colour,     // components in 0..1 by its own format
    Rotation,   // Euler angles: every value is a rotation
    Reference,  // a path to an object of the same template or scene (or a list of them)
    Asset,      // a path to an asset
    Record,     // a registered struct, a list of them, or a field type with its own reader
};

namespace detail {
template <class M>
struct KindOf {
    static constexpr FieldKind value = FieldKind::Record;
};
template <>
struct KindOf<bool> {
    static constexpr FieldKind value = FieldKind::Flag;
};
template <class M>
requires(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) struct KindOf<M> {
    static constexpr FieldKind value = FieldKind::Number;
};
template <glm::length_t N>
struct KindOf<glm::vec<N, float, glm::defaultp>> {
    static constexpr FieldKind value = FieldKind::Number;
};
template <>
struct KindOf<glm::quat> {
    static constexpr FieldKind value = FieldKind::Rotation;
};
template <>
struct KindOf<Color> {
    static constexpr FieldKind value = FieldKind::Colour;
};
template <>
struct KindOf<std::string> {
    static constexpr FieldKind value = FieldKind::Text;
};
template <class M>
requires std::is_enum_v<M>
struct KindOf<M> {
    static constexpr FieldKind value = FieldKind::Choice;
};
template <class C>
struct KindOf<Handle<C>> {
    static constexpr FieldKind value = FieldKind::Reference;
};
template <class A>
struct KindOf<std::shared_ptr<A>> {
    static constexpr FieldKind value = FieldKind::Asset;
};
template <class T>
struct KindOf<std::vector<T>> {
    static constexpr FieldKind value = KindOf<T>::value;
};
template <class T>
struct KindOf<std::optional<T>> {
    static constexpr FieldKind value = KindOf<T>::value;
};

template <class M>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// The first value of `v` outside `r`: -1 when none, else its index (0 for a single number or a
// vector, whose line shows the whole value).
template <class M>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A single number, or an optional one: its line shows the value itself.
template <class M>
constexpr bool kIsScalar = std::is_arithmetic_v<M>;
template <class T>
constexpr bool kIsScalar<std::optional<T>> = std::is_arithmetic_v<T>;

template <class M>
int FirstOutside(const M& v, const Range& r) {
    if constexpr (IsOptional<M>::value) {
        return v ? FirstOutside(*v, r) : -1;
    } else if constexpr (std::is_arithmetic_v<M>) {
        return r.Contains(static_cast<double>(v)) ? -1 : 0;
    } else if constexpr (IsList<M>::value) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (FirstOutside(v[i], r) >= 0) return static_cast<int>(i);
        return -1;
    } else {
        for (glm::length_t i = 0; i < M::length(); ++i)
            if (!r.Contains(static_cast<double>(v[i]))) return 0;
        return -1;
    }
}

// The first component outside its range among the points of a curve: {point, component}, or
// {-1, 0} when none.
inline std::pair<int, int> FirstOutside(const std::vector<glm::vec2>& points, const PointRange& r) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!r.x.Contains(static_cast<double>(points[i].x))) return {static_cast<int>(i), 0};
        if (!r.y.Contains(static_cast<double>(points[i].y))) return {static_cast<int>(i), 1};
    }
    return {-1, 0};
}
}  // namespace detail

struct FieldInfo {
    std::string name;
    std::string expected;
    FieldKind kind = FieldKind::Record;
    std::optional<Range> range;
    std::optional<PointRange> points;
    std::optional<Count> count;
    bool required = false;
    std::shared_ptr<const ObjectKind> objectKind;
    std::function<bool(void* object, const Json& value, ReadContext& ctx)> read;
    // `expected` once every type is registered (an asset reference names its asset's type).
    std::function<std::string()> expectedNow;
    // The value held in `object` against the range and count: "" when inside, else what was
    // expected ("a speed from 0.1 to 50 m/s"). For defaults, which designers never wrote.
    std::function<std::string(const void* object)> outside;

    // What designers may write, with every rule: "a number: a speed from 0.1 to 50 m/s".
    std::string Describe() const;
    // What a value must be, for the line about a required field left out.
    std::string Expectation() const;
    // Kept for data written before nothing read it: loading it is a warning, not an error.
    bool readByNothing = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::vector<FieldInfo> fields;
    std::function<std::shared_ptr<void>()> makeDefault;  // a default-constructed instance
    std::vector<std::function<void(const void* object, Checker& checker)>> checks;

    const FieldInfo* FindField(std::string_view field) const;
    std::string FieldList() const;
    // Reads every member of `object` (a JSON object) into `target`, then runs the checks.
    // `skip` names members that are not fields (for example "type"). Returns false on error.
    bool ReadObject(void* target, const Json& object, ReadContext& ctx,
                    std::initializer_list<std::string_view> skip = {}) const;
};

// An operation without arguments that scene data may bind to (a button's click).
using ComponentOperation = std::function<void(Component&)>;

struct ComponentTypeInfo : TypeInfo {
    const ComponentType* componentType = nullptr;           // its index and hooks in every world
    std::function<Component&(SceneObject&)> add;            // adds a new instance to an object
    std::function<std::unique_ptr<Component>()> makeProbe;  // a detached instance for validation
    std::map<std::string, ComponentOperation, std::less<>> operations;
    // Component types the same object must carry too, each with the reason.
    std::vector<std::pair<std::string, std::string>> needs;
    // Checks run once the references of the whole tree are bound (see CheckBound).
    std::vector<std::function<void(const Component&, Checker&)>> boundChecks;

    const ComponentOperation* FindOperation(std::string_view name) const;
    std::string OperationList() const;
};

struct AssetTypeInfo : TypeInfo {
    std::function<std::shared_ptr<void>()> make;
};

template <class T, class Info>
class TypeBuilder {
  public:
    explicit TypeBuilder(Info* info) : info_(info) {}

    // A member of T or of one of its bases, with its rules (field_rules.h): a Range for
    // numbers, a Count for lists, an ObjectKind for references, Required.
    template <class C, class M, class... Rules>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member, const Rules&... rules) {
        if (!info_) return *this;  // already registered
        FieldInfo f;
        f.name = std::move(name);
        f.expected = Codec<M>::Expected();
        f.kind = detail::KindOf<M>::value;
        (Apply<M>(f, rules), ...);
        if (f.required) f.expected = WithoutNull(std::move(f.expected));
        f.expectedNow = [required = f.required] { return required ? WithoutNull(ExpectedNow<M>()) : ExpectedNow<M>(); };
        f.read = [member, range = f.range, points = f.points, count = f.count, kind = f.objectKind,
                  required = f.required](void* object, const Json& value, ReadContext& ctx) {
            M& field = static_cast<C&>(*static_cast<T*>(object)).*member;
            if (required && value.is_null()) return ctx.Fail(WithoutNull(Codec<M>::Expected()) + " (required)", value);
            const std::size_t mark = ctx.ReferenceMark();
            if (!Codec<M>::Read(value, field, ctx)) return false;
            if constexpr (detail::KindOf<M>::value == FieldKind::Number)
                if (range) {
                    const int bad = detail::FirstOutside(field, *range);
                    if (bad >= 0) {
                        if constexpr (detail::IsList<M>::value) {
                            ReadContext::Scope s(ctx, static_cast<std::size_t>(bad));
                            return ctx.Fail(range->Text(), value[static_cast<std::size_t>(bad)]);
                        } else if constexpr (detail::kIsScalar<M>) {
                            return ctx.Fail(range->Text(), value);
                        } else {
                            return ctx.Fail(Codec<M>::Expected() + ", each " + range->Text(), value);
                        }
                    }
                }
            if constexpr (std::is_same_v<M, std::vector<glm::vec2>>)
                if (points) {
                    const auto [at, component] = detail::FirstOutside(field, *points);
                    if (at >= 0) {
                        ReadContext::Scope point(ctx, static_cast<std::size_t>(at));
                        ReadContext::Scope axis(ctx, static_cast<std::size_t>(component));
                        return ctx.Fail((component == 0 ? points->x : points->y).Text(),
                                        value[static_cast<std::size_t>(at)][static_cast<std::size_t>(component)]);
                    }
                }
            if constexpr (detail::IsList<M>::value)
                if (count && !count->Contains(field.size()))
                    return ctx.FailMessage("expected " + count->Text() + ", got " + std::to_string(field.size()));
            if (kind) return CheckKind(field, *kind, value, mark, ctx);
            return true;
        };
        if (f.range || f.points || f.count)
            f.outside = [member, range = f.range, points = f.points,
                         count = f.count](const void* object) -> std::string {
                const M& field = static_cast<const C&>(*static_cast<const T*>(object)).*member;
                if constexpr (detail::KindOf<M>::value == FieldKind::Number)
                    if (range && detail::FirstOutside(field, *range) >= 0) return range->Text();
                if constexpr (std::is_same_v<M, std::vector<glm::vec2>>)
                    if (points && detail::FirstOutside(field, *points).first >= 0) return points->Text();
                if constexpr (detail::IsList<M>::value)
                    if (count && !count->Contains(field.size())) return count->Text();
                return {};
            };
        info_->fields.push_back(std::move(f));
        return *this;
    }

    // Other component types the same object must carry (a bot's collider, the player's mover):
    // an object without one is a data error naming this component.
    TypeBuilder& Needs(std::string componentType, std::string why) requires std::is_same_v<Info, ComponentTypeInfo> {
        if (!info_) return *this;
        info_->needs.emplace_back(std::move(componentType), std::move(why));
        return *this;
    }

    // A field that the game declares but no code reads: data that sets it still loads, with a
    // warning naming the file and the field ("read by nothing: remove it").
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& UnreadField(std::string name, M C::*member) {
        if (!info_) return *this;
        Field(std::move(name), member);
        info_->fields.back().readByNothing = true;
        return *this;
    }

    // A reference to a component that must sit on the same object as the component being read
    // (an owner's state components, for example): a path to any other object is a data error
    // naming the field. Null leaves the field empty. Only for component types T.
    template <class C, class D>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Component, T> &&
        std::is_base_of_v<engine::Component, D>
            TypeBuilder& OwnObjectField(std::string name, Handle<D> C::*member, std::optional<Required> required = {}) {
        if (!info_) return *this;
        info_->fields.push_back(
            {std::move(name),
             required ? "a path to this object (\".\" in a template)"
                      : "a path to this object (\".\" in a template), or null",
             FieldKind::Reference,
             {},
             {},
             {},
             required.has_value(),
             nullptr,
             [member, required = required.has_value()](void* object, const Json& value, ReadContext& ctx) {
                 T* t = static_cast<T*>(object);
                 Handle<D>* field = &(static_cast<C&>(*t).*member);
                 if (required && value.is_null())
                     return ctx.Fail("a path to this object (\".\" in a template) (required)", value);
                 if (value.is_null()) {
                     field->reset();
                     return true;
                 }
                 if (!value.is_string()) return ctx.Fail("a path to this object (\".\" in a template), or null", value);
                 const engine::Component* self = t;
                 ctx.AddReference({ctx.pointer(), value.get<std::string>(),
                                   "this object itself (\".\" in a template), with a component of the referenced type",
                                   [field, self](SceneObject& o) {
                                       if (&o != &self->object()) return false;
                                       for (auto& c : o.components())
                                           if (auto* d = dynamic_cast<D*>(c.get())) {
                                               *field = HandleTo(*d);
                                               return true;
                                           }
                                       return false;
                                   },
                                   [](const Registry& r) {
                                       return "this object itself (\".\" in a template), with " +
                                              ComponentKindName(r, typeid(D), &Codec<Handle<D>>::IsA);
                                   }});
                 return true;
             },
             {}});
        return *this;
    }

    // An operation of a component type that scene data may bind to by name (a button's click):
    // `.Operation("GoRetry", &GameRoot::GoRetry)`. The component must be exactly of type T.
    template <class C>
    requires std::is_same_v<Info, ComponentTypeInfo> && std::is_base_of_v<C, T> TypeBuilder& Operation(
        std::string name, void (C::*operation)()) {
        if (!info_) return *this;
        info_->operations.emplace(std::move(name), [operation](Component& c) { (static_cast<T&>(c).*operation)(); });
        return *this;
    }

    // A check of a component run once every reference of its template or scene is bound, with
    // the component on its object in the built tree: for rules that depend on what the
    // references name or on where the component sits (the tag of its character, say).
    template <class F>
    requires std::is_same_v<Info, ComponentTypeInfo> TypeBuilder& CheckBound(F check) {
        if (!info_) return *this;
        info_->boundChecks.push_back(
            [check](const Component& c, Checker& checker) { check(static_cast<const T&>(c), checker); });
        return *this;
    }

    // A limit check run after the fields were read (also at instantiation time).
    template <class F>
    TypeBuilder& Check(F check) {
        if (!info_) return *this;
        info_->checks.push_back([check](const void* object, Checker& c) { check(*static_cast<const T*>(object), c); });
        return *this;
    }

  private:
    // What a required field expects: its type's text without ", or null".
    static std::string WithoutNull(std::string expected) {
        constexpr std::string_view kOrNull = ", or null";
        if (expected.size() >= kOrNull.size() &&
            expected.compare(expected.size() - kOrNull.size(), kOrNull.size(), kOrNull) == 0)
            expected.resize(expected.size() - kOrNull.size());
        return expected;
    }

    template <class M>
    static void Apply(FieldInfo& f, const Range& r) {
        static_assert(detail::KindOf<M>::value == FieldKind::Number, "a Range is for numbers");
        f.range = r;
    }
    template <class M>
    static void Apply(FieldInfo& f, const PointRange& r) {
        static_assert(std::is_same_v<M, std::vector<glm::vec2>>, "a PointRange is for lists of points [x, y]");
        f.points = r;
    }
    template <class M>
    static void Apply(FieldInfo& f, const Count& c) {
        static_assert(detail::IsList<M>::value, "a Count is for lists");
        f.count = c;
    }
    template <class M>
    static void Apply(FieldInfo& f, const Required&) {
        f.required = true;
    }
    template <class M>
    static void Apply(FieldInfo& f, const ObjectKind& k) {
        static_assert(detail::KindOf<M>::value == FieldKind::Reference || std::is_same_v<M, std::shared_ptr<Template>>,
                      "an ObjectKind is for references to objects or templates");
        f.objectKind = std::make_shared<ObjectKind>(k);
    }

    // A template asset must match the kind itself; references to objects are bound later, so
    // the kind joins the test their binding makes.
    template <class M>
    static bool CheckKind(const M& field, const ObjectKind& kind, const Json& value, std::size_t mark,
                          ReadContext& ctx) {
        if constexpr (std::is_same_v<M, std::shared_ptr<Template>>) {
            if (field && !kind.Matches(field->root)) return ctx.Fail(kind.expected, value);
        } else {
            (void)field;
            (void)value;
            ctx.RequireKindSince(mark, kind);
        }
        return true;
    }

    // What a field of type M accepts, once every type is registered.
    template <class M>
    static std::string ExpectedNow() {
        if constexpr (requires { Codec<M>::ExpectedNow(); })
            return Codec<M>::ExpectedNow();
        else
            return Codec<M>::Expected();
    }

    Info* info_;
};

class Registry {
  public:
    // A registry starts with the engine's asset readers (asset_reader.h).
    Registry();

    // The program-wide registry. Filled once at start-up, before any world runs; only read
    // afterwards, so worlds in several threads share it.
    static Registry& Global();

    template <class T>
    requires std::is_base_of_v<engine::Component, T> && std::is_default_constructible_v<T>
        TypeBuilder<T, ComponentTypeInfo> Component(std::string name) {
        if (components_.count(name)) return TypeBuilder<T, ComponentTypeInfo>(nullptr);
        auto info = std::make_unique<ComponentTypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->componentType = &ComponentType::Of<T>();
        info->add = [](SceneObject& o) -> engine::Component& { return o.AddComponent<T>(); };
        info->makeProbe = [] { return std::make_unique<T>(); };
        info->makeDefault = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        auto* raw = info.get();
        componentsByType_[info->type] = raw;
        components_.emplace(std::move(name), std::move(info));
        return TypeBuilder<T, ComponentTypeInfo>(raw);
    }

    template <class T>
    requires std::is_default_constructible_v<T> TypeBuilder<T, AssetTypeInfo> Asset(std::string name) {
        if (assets_.count(name)) return TypeBuilder<T, AssetTypeInfo>(nullptr);
        auto info = std::make_unique<AssetTypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->make = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        info->makeDefault = info->make;
        auto* raw = info.get();
        assetsByType_[info->type] = raw;
        AddReader({name, info->type, "", [raw](const AssetSource& source, ReadContext& ctx) -> std::shared_ptr<void> {
                       auto value = raw->make();
                       if (!raw->ReadObject(value.get(), *source.json, ctx, {"type"})) return nullptr;
                       return value;
                   }});
        assets_.emplace(std::move(name), std::move(info));
        return TypeBuilder<T, AssetTypeInfo>(raw);
    }

    template <class T>
    requires std::is_default_constructible_v<T> TypeBuilder<T, TypeInfo> Struct(std::string name) {
        if (structs_.count(typeid(T))) return TypeBuilder<T, TypeInfo>(nullptr);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->makeDefault = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        auto* raw = info.get();
        structs_.emplace(std::type_index(typeid(T)), std::move(info));
        return TypeBuilder<T, TypeInfo>(raw);
    }

    // The asset database's readers: one per JSON "type" (the engine's Template, Scene and
    // BuildSettings, then one per settings-asset type) and one per extension read as is (".txt").
    // Adding a second reader of a type or an extension keeps the first.
    void AddReader(AssetReader reader);
    const AssetReader* FindReader(std::string_view jsonType) const;
    const AssetReader* FindReaderForExtension(std::string_view extension) const;  // ".txt"
    const AssetReader* FindReader(std::type_index made) const;                    // by the type it makes
    // The JSON types, for error lines: the engine's in their order, then the settings assets'.
    std::string JsonTypeList() const;
    // The extensions read as is (".txt"), joined by " or ".
    std::string ExtensionList() const;

    // A scene with this build index must contain a component of this registered type.
    void RequireInScene(int buildIndex, std::string componentType, std::string why);

    // A check of a whole scene, run when a scene is loaded or validated, after its tree was
    // built (without handlers) and found free of field errors: it reports what it finds wrong
    // through `ctx` (file = the scene, pointer = "/objects"). Registering a name twice keeps the
    // first check.
    using SceneCheck = std::function<void(World& built, ReadContext& ctx)>;
    void AddSceneCheck(std::string name, SceneCheck check);
    const std::vector<std::pair<std::string, SceneCheck>>& sceneChecks() const { return sceneChecks_; }

    // An asset type with a secret field (an account key). A file that names either is read
    // with its values described by kind and size only in every error line, and with the
    // parser's quotes of its text hidden, so the secret appears in no message.
    void MarkSecret(std::string assetType, std::string field);
    bool MayHoldSecret(std::string_view fileText) const;

    const ComponentTypeInfo* FindComponent(std::string_view name) const;
    const ComponentTypeInfo* FindComponent(std::type_index type) const;
    const AssetTypeInfo* FindAsset(std::string_view name) const;
    const AssetTypeInfo* FindAsset(std::type_index type) const;
    const TypeInfo* FindStruct(std::type_index type) const;
    std::string ComponentList() const;
    std::string AssetList() const;

    // Every registered type: components, then assets, then structs, each by name.
    enum class Category { Component, Asset, Struct };
    void ForEachType(const std::function<void(const TypeInfo&, Category)>& visit) const;
    // The field reference for designers (`validate --fields`): each type, then one line per
    // field with what it accepts.
    std::vector<std::string> FieldReference() const;

    struct SceneRequirement {
        int buildIndex;
        std::string componentType;
        std::string why;
    };
    const std::vector<SceneRequirement>& sceneRequirements() const { return sceneRequirements_; }

  private:
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> components_;
    std::map<std::string, std::unique_ptr<AssetTypeInfo>, std::less<>> assets_;
    std::map<std::type_index, AssetTypeInfo*> assetsByType_;
    std::map<std::type_index, ComponentTypeInfo*> componentsByType_;
    std::deque<AssetReader> readers_;  // in the order added (a deque: found readers stay put)
    std::map<std::type_index, std::unique_ptr<TypeInfo>> structs_;
    std::vector<SceneRequirement> sceneRequirements_;
    std::vector<std::pair<std::string, SceneCheck>> sceneChecks_;
    std::vector<std::string> secretMarkers_;  // quoted names whose presence masks a file
};

}  // namespace engine::data
