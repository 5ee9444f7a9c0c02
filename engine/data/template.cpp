#include "engine/data/template.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/data/tree_builder.h"

namespace engine::data {

namespace {

// Builds the template's tree under `parent`; `place`, when given, sets the root's local pose
// before the construction scope ends, so the new objects start where they were put.
template <typename Place>
SceneObject& Build(World& world, const Template& t, Placement* parent, Place&& place) {
    std::vector<std::string> errors;
    ReadContext ctx(t.file, errors, AssetDatabase::current(), Registry::Global());
    SceneObject* root = nullptr;
    {
        World::ConstructionScope scope(world);
        std::vector<const TemplateNode*> nodes{&t.root};
        root = BuildTrees(world, nodes, parent, /*isTemplate=*/true, ctx).front();
        place(*root);
    }
    // Templates were checked when they were loaded; anything here is an engine fault.
    for (auto& e : errors) log::Error(e);
    return *root;
}

}  // namespace

SceneObject& Instantiate(World& world, const Template& t, Placement* parent) {
    return Build(world, t, parent, [](SceneObject&) {});
}

SceneObject& Instantiate(World& world, const Template& t, const glm::vec3& position, const glm::quat& rotation,
                         Placement* parent) {
    return Build(world, t, parent, [&](SceneObject& root) {
        root.placement().SetLocalPosition(position);
        root.placement().SetLocalRotation(rotation);
    });
}

void BuildScene(World& world, const Scene& scene) {
    std::vector<std::string> errors;
    ReadContext ctx(scene.file, errors, AssetDatabase::current(), Registry::Global());
    {
        World::ConstructionScope scope(world);
        std::vector<const TemplateNode*> nodes;
        for (auto& n : scene.roots) nodes.push_back(&n);
        BuildTrees(world, nodes, nullptr, /*isTemplate=*/false, ctx);
    }
    for (auto& e : errors) log::Error(e);
}

}  // namespace engine::data
