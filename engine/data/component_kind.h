#pragma once
// How error lines and the field reference name kinds of component: the kind a reference field
// needs and what an object carries, in the names designers write in data ("a HookController",
// "a MeshFilter and a MeshRenderer").

#include <string>
#include <typeindex>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::data {

class Registry;

// Whether a component is of the kind a field needs (a dynamic_cast to the field's type).
using ComponentTest = bool (*)(const Component&);

// The kind a reference to components of C++ type `type` needs: "a HookController" when the type
// is registered; for a base of registered types (a character, a collider) the registered types
// that are one, by name ("a BotController or a PlayerController"); "a component of the
// referenced type" when the registry knows none. Naming a base makes a detached instance of
// every registered type: for error lines and listings only, never per frame.
std::string ComponentKindName(const Registry& registry, std::type_index type, ComponentTest isA);
// The same with the program-wide registry (for texts made before any file is read).
std::string ComponentKindName(std::type_index type, ComponentTest isA);
// The registered components `object` carries, in its order: "a MeshFilter and a MeshRenderer",
// or "no components".
std::string CarriedComponents(const Registry& registry, const SceneObject& object);

}  // namespace engine::data
