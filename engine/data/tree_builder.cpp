/*
 * Turns parsed nodes into live objects in passes over one flat list of components. The first pass
 * creates the objects and components, the second fills fields and collects references, the third
 * binds those references by path, and the last runs the bound checks. Binding has to wait because
 * a path may name an object that comes later in the tree. Faults are added to the context and the
 * roots are returned even then, so callers judge success by the error count.
 */
#include "engine/data/tree_builder.h"

namespace engine::data {
namespace {

// Holds pointers into the caller's node tree, which must stay unchanged until BuildTrees returns.
struct BuiltComponent {
    Component* component;
    const TemplateNode::ComponentEntry* entry;
    const TypeInfo* type;
    SceneObject* boundary;  // where its reference paths start; null: the scene's roots
};

SceneObject& BuildNode(World& world, const TemplateNode& node, Placement* parent, SceneObject* boundary,
                       std::vector<BuiltComponent>& built) {
    SceneObject& o = world.CreateObject(node.name, parent);
    o.SetTag(node.tag);
    o.SetLayer(node.layer);
    o.SetOutlivesSceneLoads(node.outlivesSceneLoads);
    o.placement().SetLocalPosition(node.position);
    o.placement().SetLocalRotation(node.rotation);
    o.placement().SetLocalScale(node.scale);
    // Paths inside a template start at its root, wherever the template is built.
    if (node.templateRoot) boundary = &o;
    // The boundary is already settled here, so a template root's own components also resolve their
    // paths from that root.
    for (auto& entry : node.components) {
        Component& c = entry.type->add(o);
        c.SetEnabled(entry.enabled);
        built.push_back({&c, &entry, entry.type, boundary});
    }
    // The boundary is passed by value: a nested template changes it for its own subtree only, and
    // its siblings keep the outer one.
    for (auto& child : node.children) BuildNode(world, child, &o.placement(), boundary, built);
    // Activation last, so handlers (when the scope closes) see the final hierarchy.
    o.SetActive(node.active);
    return o;
}

// Returns null when nothing matches. "." in a scene also gives null, since there is no single root
// to stand for it.
SceneObject* FindByPath(SceneObject* boundary, const std::vector<SceneObject*>& roots, std::string_view path) {
    if (path == ".") return boundary;
    if (boundary) {
        Placement* p = boundary->placement().Find(path);
        return p ? &p->object() : nullptr;
    }
    // In a scene, "Bot/Body/Hook" picks the root "Bot" and then looks up "Body/Hook" below it.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // The first root with the name decides: a later root of the same name is not tried, even if
    // the rest of the path is missing here.
    for (SceneObject* r : roots)
        if (r->name() == first) {
            if (slash == std::string_view::npos) return r;
            Placement* p = r->placement().Find(path.substr(slash + 1));
            return p ? &p->object() : nullptr;
        }
    return nullptr;
}

bool Carries(const SceneObject& o, std::string_view type, const Registry& registry) {
    for (auto& c : o.components())
        if (const ComponentTypeInfo* info = registry.FindComponent(std::type_index(typeid(*c)));
            info && info->name == type)
            return true;
    return false;
}

}  // namespace

std::vector<SceneObject*> BuildTrees(World& world, const std::vector<const TemplateNode*>& nodes, Placement* parent,
                                     bool isTemplate, ReadContext& ctx) {
    std::vector<BuiltComponent> built;
    std::vector<SceneObject*> roots;
    for (const TemplateNode* n : nodes) {
        SceneObject& o = BuildNode(world, *n, parent, nullptr, built);
        roots.push_back(&o);
    }
    (void)isTemplate;  // template roots carry templateRoot; scene roots do not

    // Fields, then references: every object exists before any reference is bound.
    std::vector<PendingReference> refs;
    std::vector<std::pair<std::size_t, std::size_t>> refOwners;  // [first, last) of refs per component
    const std::string file = ctx.file();
    // Errors the caller already had must not keep the bound checks from running.
    const std::size_t errorsBefore = ctx.errorCount();
    for (auto& b : built) {
        ctx.SetFile(b.entry->file);
        ctx.SetPointer(b.entry->pointer);
        // If refs holds 3 entries and this component adds 2, its range is [3, 5); without
        // references the range is empty.
        const std::size_t first = refs.size();
        ctx.CollectReferences(&refs);
        b.type->ReadObject(b.component, b.entry->fields, ctx, {"type", "enabled"});
        ctx.CollectReferences(nullptr);
        refOwners.emplace_back(first, refs.size());
        // The first pass has added all components, so a needed one may stand later in the object's
        // list.
        for (auto& [need, why] : b.entry->type->needs)
            if (!Carries(b.component->object(), need, ctx.registry()))
                ctx.FailMessage("expected the object of this " + b.type->name + " to carry a " + need + " too (" + why +
                                ")");
    }
    for (std::size_t i = 0; i < built.size(); ++i) {
        ctx.SetFile(built[i].entry->file);
        for (std::size_t r = refOwners[i].first; r < refOwners[i].second; ++r) {
            PendingReference& ref = refs[r];
            ctx.SetPointer(ref.pointer);
            SceneObject* target = FindByPath(built[i].boundary, roots, ref.path);
            if (!target) {
                ctx.Fail(built[i].boundary ? "a path to an object of this template (\".\" is its root)"
                                           : "a path to an object of this scene (starting at a root's name)",
                         ref.path);
                continue;
            }
            // The path led to an object, but the field did not accept it; the message depends on
            // whether a component was wanted.
            if (ref.bind(*target)) continue;
            if (ref.expectedComponent)
                ctx.Fail(ref.expectedComponent(ctx.registry()), ref.path, CarriedComponents(ctx.registry(), *target));
            else
                ctx.Fail(ref.expected + " at \"" + ref.path + "\"", ref.path);
        }
    }
    // Only on a tree whose fields and references are sound: a check would repeat their faults.
    const bool sound = ctx.errorCount() == errorsBefore;
    for (auto& b : built) {
        if (!sound || b.entry->type->boundChecks.empty()) continue;
        ctx.SetFile(b.entry->file);
        ctx.SetPointer(b.entry->pointer);
        Checker checker(ctx);
        for (auto& check : b.entry->type->boundChecks) check(*b.component, checker);
    }
    // The file is put back but the pointer is left empty, so a caller that goes on reporting must
    // set its own, as ValidateTree does.
    ctx.SetFile(file);
    ctx.SetPointer("");
    return roots;
}

}  // namespace engine::data
