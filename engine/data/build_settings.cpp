/*
 * Turns the build settings document into a list of scene paths, loading each scene through the
 * database on the way, so that faults in a scene or its required components surface here. A bad
 * entry is reported and the loop goes on, so one read shows the faults of the other entries too.
 */
#include "engine/data/build_settings.h"

#include "engine/data/asset_database.h"
#include "engine/data/asset_reader.h"
#include "engine/data/template.h"

namespace engine::data {
namespace {

// Searches the node and its descendants depth first; the name must match exactly, so a derived
// component type does not count.
bool HasComponent(const TemplateNode& n, std::string_view type) {
    for (auto& c : n.components)
        if (c.type && c.type->name == type) return true;
    for (auto& child : n.children)
        if (HasComponent(child, type)) return true;
    return false;
}

std::shared_ptr<void> Read(const AssetSource& source, ReadContext& ctx) {
    const Json& j = *source.json;
    AssetDatabase& db = *ctx.assets();
    auto b = std::make_shared<BuildSettings>();
    RefuseUnknownKeys(j, {"type", "scenes"}, "BuildSettings", ctx);
    ReadContext::Scope s(ctx, "scenes");
    if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
        ctx.Fail("a list of scene paths by build index", j.contains("scenes") ? j["scenes"] : Json());
        return nullptr;
    }
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        ReadContext::Scope is(ctx, i);
        std::string path;
        if (!ReadValue(j["scenes"][i], path, ctx)) continue;
        auto scene = db.Load<Scene>(path);
        if (!scene) {
            db.FailReference(ctx, path, "a loadable scene", Quote(path), scene.error());
            continue;
        }
        // Skipped entries shift later ones (if entry 0 fails, scene 1 lands at index 0), but each
        // skip has recorded an error, so the shifted list is not kept.
        b->scenes.push_back(AssetDatabase::Normalise(path));
        for (auto& req : ctx.registry().sceneRequirements()) {
            if (req.buildIndex != static_cast<int>(i)) continue;
            bool found = false;
            // One match under any root is enough.
            for (auto& r : scene.value()->roots) found = found || HasComponent(r, req.componentType);
            if (!found)
                ctx.FailMessage("expected the scene " + Quote(path) + " (build index " + std::to_string(i) +
                                ") to contain a " + req.componentType + " component: " + req.why);
        }
    }
    return b;
}

}  // namespace

AssetReader BuildSettingsReader() { return {"BuildSettings", typeid(BuildSettings), "", Read}; }

}  // namespace engine::data
