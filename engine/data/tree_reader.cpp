// The readers of templates and scenes: their node trees are parsed, then built into a world that
// runs no handlers, so that every field, limit and reference is checked as a real build checks it.

#include "engine/core/assert.h"
#include "engine/data/asset_database.h"
#include "engine/data/asset_reader.h"
#include "engine/data/json_reader.h"
#include "engine/data/template.h"
#include "engine/data/tree_builder.h"

namespace engine::data {
namespace {

// With 64 levels the assertion below asks for a kMaxJsonDepth of at least 3 + 2 * 65 + 32 = 165,
// so raising this limit may mean raising that one.
constexpr int kMaxTreeDepth = 64;  // levels of children below a template's root or a scene's roots
// A scene's node at depth d lies 3 + 2d levels deep in its file; its components add a few more.
static_assert(kMaxJsonDepth >= 3 + 2 * (kMaxTreeDepth + 1) + 32, "the JSON reader must leave room for the tree");

// Fills `node` from `j` and returns true only if that added no error. Most faults are recorded and
// reading goes on, so one load can report several. The caller gives depth 0 for a root, and each
// level of children adds one.
bool ParseNode(const Json& j, TemplateNode& node, ReadContext& ctx, bool sceneRoot, int depth) {
    // Depth 64 is still accepted and 65 is refused. Testing before anything else is read also
    // bounds the recursion.
    if (depth > kMaxTreeDepth)
        return ctx.FailMessage("expected at most " + std::to_string(kMaxTreeDepth) + " levels of children");
    if (!j.is_object()) return ctx.Fail("an object node {\"name\", \"components\", \"children\", ...}", j);
    const std::size_t before = ctx.errorCount();
    node.file = ctx.file();

    // Taken before the other keys, wherever it stands in the object: the assignment below replaces
    // the whole node and would wipe out overrides already read.
    if (j.contains("template")) {
        ReadContext::Scope s(ctx, "template");
        std::string path;
        if (ReadValue(j["template"], path, ctx)) {
            auto t = ctx.assets()->Load<Template>(path);
            if (!t)
                ctx.assets()->FailReference(ctx, path, "a loadable template", Quote(path), t.error());
            else
                node = t.value()->root;  // validated in its own file
        }
    }

    for (auto& [key, value] : j.items()) {
        ReadContext::Scope s(ctx, key);
        if (key == "template") continue;
        if (key == "name")
            ReadValue(value, node.name, ctx);
        else if (key == "tag")
            ReadValue(value, node.tag, ctx);
        else if (key == "active")
            ReadValue(value, node.active, ctx);
        else if (key == "position")
            ReadValue(value, node.position, ctx);
        else if (key == "rotation")
            ReadValue(value, node.rotation, ctx);
        else if (key == "scale")
            ReadValue(value, node.scale, ctx);
        else if (key == "layer") {
            // The range is tested only after a successful read, so a value of the wrong type is
            // not judged by a stale layer. Both 0 and 31 are allowed; 32 fails.
            if (ReadValue(value, node.layer, ctx) && (node.layer < 0 || node.layer > 31))
                ctx.Fail("a layer from 0 to 31", value);
        } else if (key == "outlivesSceneLoads") {
            // Template roots are parsed with sceneRoot false as well, so the key is refused there
            // just as it is on children.
            if (!sceneRoot)
                ctx.FailMessage("expected outlivesSceneLoads only on a scene's root objects");
            else
                ReadValue(value, node.outlivesSceneLoads, ctx);
        } else if (key == "components") {
            if (!value.is_array()) {
                ctx.Fail("a list of components", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                ReadContext::Scope cs(ctx, i);
                const Json& cj = value[i];
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    ctx.Fail("a component {\"type\": <component type>, fields...}", cj);
                    continue;
                }
                TemplateNode::ComponentEntry entry;
                entry.type = ctx.registry().FindComponent(cj["type"].get<std::string>());
                if (!entry.type) {
                    ReadContext::Scope ts(ctx, "type");
                    ctx.Fail("a known component type (" + ctx.registry().ComponentList() + ")", cj["type"]);
                    continue;
                }
                if (cj.contains("enabled")) {
                    ReadContext::Scope es(ctx, "enabled");
                    ReadValue(cj["enabled"], entry.enabled, ctx);
                }
                // The whole object is kept, and BuildTrees reads the component's fields from it
                // later, naming "type" and "enabled" as keys to expect beside them.
                entry.fields = cj;
                // The position is stored because fields are read after this scope has ended,
                // perhaps while another file's tree is being built; errors then still point here.
                entry.pointer = ctx.pointer();
                entry.file = ctx.file();
                // Appending means components listed beside "template" are added to those the
                // template brought, not put in their place. Children work the same way.
                node.components.push_back(std::move(entry));
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                ctx.Fail("a list of child objects", value);
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                ReadContext::Scope cs(ctx, i);
                node.children.emplace_back();
                // The reference to the new child stays valid during the call, because the
                // recursion appends to the child's own lists and not to this one.
                ParseNode(value[i], node.children.back(), ctx, false, depth + 1);
            }
        } else {
            ctx.FailMessage(
                "unknown field of an object; expected one of: name, tag, layer, active, position, rotation, scale, "
                "components, children, template" +
                std::string(sceneRoot ? ", outlivesSceneLoads" : ""));
        }
    }
    // An included template keeps its own file for its components; added ones belong to this file.
    return ctx.errorCount() == before;
}

// Expects nodes that parsed without errors. The world is local to this call, so the objects built
// for checking go away with it and only the errors in the context remain.
void ValidateTree(std::vector<TemplateNode*> roots, bool isTemplate, ReadContext& ctx) {
    // Build the tree into a world that runs no handlers: every field, limit and reference is
    // checked exactly as a real build would check it.
    World scratch;
    scratch.SuppressHandlers();
    std::vector<const TemplateNode*> nodes(roots.begin(), roots.end());
    ctx.assets()->MakeCurrentIn(scratch);
    const std::string file = ctx.file();
    const std::string pointer = ctx.pointer();
    const std::size_t before = ctx.errorCount();
    BuildTrees(scratch, nodes, nullptr, isTemplate, ctx);
    // Scene checks look at the finished world, so they run only if building added no error.
    if (!isTemplate && ctx.errorCount() == before) {
        for (auto& [name, check] : ctx.registry().sceneChecks()) {
            // Set anew for each check, since BuildTrees leaves the pointer empty and an earlier
            // check may have moved either one.
            ctx.SetFile(file);
            ctx.SetPointer("/objects");
            check(scratch, ctx);
        }
    }
    ctx.SetFile(file);
    ctx.SetPointer(pointer);
}

// The template is returned even when faults were found; they show only in the context's errors.
std::shared_ptr<void> ReadTemplate(const AssetSource& source, ReadContext& ctx) {
    GA_ASSERT(ctx.assets(), "a template is read by its asset database");
    const Json& j = *source.json;
    // Counted before the key check, so an unknown key also holds back validation.
    const std::size_t before = ctx.errorCount();
    auto t = std::make_shared<Template>();
    t->file = ctx.file();
    RefuseUnknownKeys(j, {"type", "root"}, "Template", ctx);
    ReadContext::Scope s(ctx, "root");
    if (!j.contains("root")) {
        ctx.Fail("the template's root object", Json());
    } else if (ParseNode(j["root"], t->root, ctx, false, 0)) {
        // Must be set before ValidateTree: BuildNode reads it to choose where paths start. Without
        // it the template's paths would be resolved like a scene's, and "." would find nothing.
        t->root.templateRoot = true;
        if (ctx.errorCount() == before) ValidateTree({&t->root}, true, ctx);
    }
    return t;
}

// Unlike ReadTemplate, gives back null when there is no list of objects to read; faults inside the
// list still return the scene.
std::shared_ptr<void> ReadScene(const AssetSource& source, ReadContext& ctx) {
    GA_ASSERT(ctx.assets(), "a scene is read by its asset database");
    const Json& j = *source.json;
    const std::size_t before = ctx.errorCount();
    auto scene = std::make_shared<Scene>();
    scene->file = ctx.file();
    RefuseUnknownKeys(j, {"type", "objects"}, "Scene", ctx);
    ReadContext::Scope s(ctx, "objects");
    if (!j.contains("objects") || !j["objects"].is_array()) {
        ctx.Fail("a list of the scene's root objects", j.contains("objects") ? j["objects"] : Json());
        return nullptr;
    }
    scene->roots.resize(j["objects"].size());
    for (std::size_t i = 0; i < scene->roots.size(); ++i) {
        ReadContext::Scope is(ctx, i);
        // The result is not needed here: the remaining roots are read anyway, and the error count
        // below covers them all.
        ParseNode(j["objects"][i], scene->roots[i], ctx, true, 0);
    }
    if (ctx.errorCount() == before) {
        std::vector<TemplateNode*> roots;
        // The list keeps its size from here on, so these addresses hold throughout validation.
        for (auto& r : scene->roots) roots.push_back(&r);
        ValidateTree(roots, false, ctx);
    }
    return scene;
}

}  // namespace

AssetReader TemplateReader() { return {"Template", typeid(Template), "", ReadTemplate}; }
AssetReader SceneReader() { return {"Scene", typeid(Scene), "", ReadScene}; }

}  // namespace engine::data
