/*
 * Writes field rules as text and decides whether an object is of the kind a reference needs.
 * ObjectKind::Matches exists for template nodes, before anything is built, and for live scene
 * objects; both check the tag, then the carried components, then walk the subtree for forbidden
 * ones. The two versions must stay in step, or a reference could pass in one form and fail in the
 * other.
 */
#include "engine/data/field_rules.h"

#include "engine/data/registry.h"
#include "engine/data/template.h"

#include <algorithm>
#include <charconv>

namespace engine::data {
namespace {

bool Has(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Whether a node or anything below it carries a forbidden component or tag.
bool SubtreeForbidden(const ObjectKind& kind, const TemplateNode& node) {
    if (Has(kind.forbidsTags, node.tag)) return true;
    for (auto& c : node.components)
        if (c.type && Has(kind.forbidsComponents, c.type->name)) return true;
    for (auto& child : node.children)
        if (SubtreeForbidden(kind, child)) return true;
    return false;
}

// Returns a reference, so the empty name for an unregistered type has to be a static. An empty
// name matches no entry that names a component.
const std::string& NameOf(const Component& c, const Registry& registry) {
    static const std::string kUnregistered;
    const ComponentTypeInfo* info = registry.FindComponent(std::type_index(typeid(c)));
    return info ? info->name : kUnregistered;
}

bool SubtreeForbidden(const ObjectKind& kind, const SceneObject& object, const Registry& registry) {
    if (Has(kind.forbidsTags, object.tag())) return true;
    for (auto& c : object.components())
        if (Has(kind.forbidsComponents, NameOf(*c, registry))) return true;
    for (const Placement* child : object.placement().children())
        if (SubtreeForbidden(kind, child->object(), registry)) return true;
    return false;
}

}  // namespace

// The shortest form of a double takes at most 24 characters, so 32 bytes suffice and the error
// code needs no check.
std::string NumberText(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string Range::Text() const {
    std::string s = std::string(what) + " from " + NumberText(min) + " to " + NumberText(max);
    if (*unit) s += std::string(" ") + unit;
    return s;
}

std::string PointRange::Text() const { return "points [x, y]: x " + x.Text() + ", y " + y.Text(); }

std::string Count::Text() const {
    return NumberText(static_cast<double>(min)) + " to " + NumberText(static_cast<double>(max)) + " " + what;
}

bool ObjectKind::Matches(const TemplateNode& root) const {
    if (!tag.empty() && root.tag != tag) return false;
    for (auto& type : carries) {
        bool found = false;
        // A node's component may have no resolved type; it then counts as not carried.
        for (auto& c : root.components) found = found || (c.type && c.type->name == type);
        if (!found) return false;
    }
    // The walk starts at the root itself, so a forbidden tag or component there refuses the object
    // too.
    return !SubtreeForbidden(*this, root);
}

bool ObjectKind::Matches(const SceneObject& object, const Registry& registry) const {
    if (!tag.empty() && object.tag() != tag) return false;
    for (auto& type : carries) {
        bool found = false;
        for (auto& c : object.components()) found = found || NameOf(*c, registry) == type;
        if (!found) return false;
    }
    return !SubtreeForbidden(*this, object, registry);
}

}  // namespace engine::data
