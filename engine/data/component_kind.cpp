/*
 * Turns C++ component types into phrases for error lines. ComponentKindName asks the registry for
 * the exact type first and, failing that, tests a probe of the registered component types with
 * isA; CarriedComponents looks up what an object holds by dynamic type. Both pass the names they
 * gather to Listed, which adds articles and joins them.
 */
#include "engine/data/component_kind.h"

#include "engine/core/scene_object.h"
#include "engine/data/registry.h"

#include <vector>

namespace engine::data {
namespace {

std::string WithArticle(const std::string& name) {
    const bool vowel = !name.empty() && std::string_view("AEIO").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

// "a X", "a X and a Y", "a X, a Y and a Z" (or `joint` for the last).
std::string Listed(const std::vector<std::string>& names, const char* joint) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // With three names, i = 1 gets ", " and i = 2, the last, gets `joint`.
        if (i > 0) out += i + 1 == names.size() ? joint : ", ";
        out += WithArticle(names[i]);
    }
    return out;
}

}  // namespace

std::string ComponentKindName(const Registry& registry, std::type_index type, ComponentTest isA) {
    if (const ComponentTypeInfo* info = registry.FindComponent(type)) return WithArticle(info->name);
    std::vector<std::string> kinds;
    registry.ForEachType([&](const TypeInfo& t, Registry::Category category) {
        if (category != Registry::Category::Component) return;
        const auto& c = static_cast<const ComponentTypeInfo&>(t);
        // A type without makeProbe is left out, and each probe is destroyed right after its test.
        if (const std::unique_ptr<Component> probe = c.makeProbe ? c.makeProbe() : nullptr; probe && isA(*probe))
            kinds.push_back(c.name);
    });
    return kinds.empty() ? "a component of the referenced type" : Listed(kinds, " or ");
}

std::string ComponentKindName(std::type_index type, ComponentTest isA) {
    return ComponentKindName(Registry::Global(), type, isA);
}

std::string CarriedComponents(const Registry& registry, const SceneObject& object) {
    std::vector<std::string> names;
    for (const auto& c : object.components())
        if (const ComponentTypeInfo* info = registry.FindComponent(std::type_index(typeid(*c))))
            names.push_back(info->name);
    return names.empty() ? "no components" : Listed(names, " and ");
}

}  // namespace engine::data
