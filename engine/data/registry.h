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
#include "engine/data/codecs.h"
#include "engine/data/read_context.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class World;
}

namespace engine::data {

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

struct FieldInfo {
    std::string name;
    std::string expected;
    std::function<bool(void* object, const Json& value, ReadContext& ctx)> read;
    // Kept for data written before nothing read it: loading it is a warning, not an error.
    bool readByNothing = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::vector<FieldInfo> fields;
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
    std::function<Component&(SceneObject&)> add;            // adds a new instance to an object
    std::function<std::unique_ptr<Component>()> makeProbe;  // a detached instance for validation
    std::map<std::string, ComponentOperation, std::less<>> operations;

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

    // A member of T or of one of its bases.
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member) {
        if (!info_) return *this;  // already registered
        info_->fields.push_back(
            {std::move(name), Codec<M>::Expected(), [member](void* object, const Json& value, ReadContext& ctx) {
                 T* t = static_cast<T*>(object);
                 return Codec<M>::Read(value, static_cast<C&>(*t).*member, ctx);
             }});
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
            TypeBuilder& OwnObjectField(std::string name, Handle<D> C::*member) {
        if (!info_) return *this;
        info_->fields.push_back(
            {std::move(name), "a path to this object (\".\" in a template), or null",
             [member](void* object, const Json& value, ReadContext& ctx) {
                 T* t = static_cast<T*>(object);
                 Handle<D>* field = &(static_cast<C&>(*t).*member);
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
                                   }});
                 return true;
             }});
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

    // A limit check run after the fields were read (also at instantiation time).
    template <class F>
    TypeBuilder& Check(F check) {
        if (!info_) return *this;
        info_->checks.push_back([check](const void* object, Checker& c) { check(*static_cast<const T*>(object), c); });
        return *this;
    }

  private:
    Info* info_;
};

class Registry {
  public:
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
        info->add = [](SceneObject& o) -> engine::Component& { return o.AddComponent<T>(); };
        info->makeProbe = [] { return std::make_unique<T>(); };
        auto* raw = info.get();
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
        auto* raw = info.get();
        assetsByType_[info->type] = raw;
        assets_.emplace(std::move(name), std::move(info));
        return TypeBuilder<T, AssetTypeInfo>(raw);
    }

    template <class T>
    requires std::is_default_constructible_v<T> TypeBuilder<T, TypeInfo> Struct(std::string name) {
        if (structs_.count(typeid(T))) return TypeBuilder<T, TypeInfo>(nullptr);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        auto* raw = info.get();
        structs_.emplace(std::type_index(typeid(T)), std::move(info));
        return TypeBuilder<T, TypeInfo>(raw);
    }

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
    const AssetTypeInfo* FindAsset(std::string_view name) const;
    const AssetTypeInfo* FindAsset(std::type_index type) const;
    const TypeInfo* FindStruct(std::type_index type) const;
    std::string ComponentList() const;
    std::string AssetList() const;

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
    std::map<std::type_index, std::unique_ptr<TypeInfo>> structs_;
    std::vector<SceneRequirement> sceneRequirements_;
    std::vector<std::pair<std::string, SceneCheck>> sceneChecks_;
    std::vector<std::string> secretMarkers_;  // quoted names whose presence masks a file
};

}  // namespace engine::data
