#include "engine/data/asset_database.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/path_text.h"
#include "engine/data/json_reader.h"
#include "engine/data/tree_builder.h"

#include <algorithm>
#include <sstream>

namespace engine::data {
namespace {

thread_local AssetDatabase* tCurrent = nullptr;  // one world per thread

// Why a reference failed when the referred file has errors of its own.
constexpr const char* kOwnErrors = "it has errors of its own, reported for that file";

constexpr int kMaxTreeDepth = 64;  // levels of children below a template's root or a scene's roots
// A scene's node at depth d lies 3 + 2d levels deep in its file; its components add a few more.
static_assert(kMaxJsonDepth >= 3 + 2 * (kMaxTreeDepth + 1) + 32, "the JSON reader must leave room for the tree");
constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kMaxReferenceChain = 64;

// Designer files are small; anything larger is a mistake (or not designer data at all).
constexpr std::size_t kMaxAssetBytes = 16u * 1024u * 1024u;

// Reads a JSON file (comments allowed; see json_reader.h for what is refused). Files that may
// hold a secret have the parser's quotes of their text hidden.
Result<Json> ReadJson(const std::filesystem::path& path, const std::string& display, const Registry& registry,
                      bool& mayHoldSecret) {
    auto text = ReadRegularFile(path, kMaxAssetBytes);
    if (!text) return Error{display + ": /: " + text.error().message};
    mayHoldSecret = registry.MayHoldSecret(text.value());
    return ParseDesignerJson(text.value(), display, mayHoldSecret);
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

// Every member of a top-level object other than `known` is an error at its own pointer.
void RefuseUnknownKeys(const Json& j, std::initializer_list<std::string_view> known, std::string_view type,
                       ReadContext& ctx) {
    if (!j.is_object()) return;
    std::string list;
    for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    for (auto& [k, v] : j.items()) {
        bool isKnown = false;
        for (auto n : known) isKnown = isKnown || n == k;
        if (isKnown) continue;
        ReadContext::Scope ks(ctx, k);
        ctx.FailMessage("unknown field of " + std::string(type) + "; expected one of: " + list);
    }
}

bool HasComponent(const TemplateNode& n, std::string_view type) {
    for (auto& c : n.components)
        if (c.type && c.type->name == type) return true;
    for (auto& child : n.children)
        if (HasComponent(child, type)) return true;
    return false;
}

}  // namespace

std::vector<std::string> TextAsset::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) continue;
        const auto e = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(b, e - b + 1));
    }
    return out;
}

AssetDatabase::AssetDatabase(std::filesystem::path root, Registry& registry)
    : root_(std::move(root)), registry_(registry) {
    std::error_code ec;
    canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
}

AssetDatabase::~AssetDatabase() {
    if (tCurrent == this) tCurrent = nullptr;
}

AssetDatabase* AssetDatabase::current() { return tCurrent; }
void AssetDatabase::MakeCurrent() { tCurrent = this; }

std::string AssetDatabase::Normalise(std::string_view path) const {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.rfind("./", 0) == 0) p = p.substr(2);
    return std::filesystem::path(p).lexically_normal().generic_string();
}

Result<std::filesystem::path> AssetDatabase::Resolve(std::string_view path) const {
    const std::string rel = Normalise(path);
    const std::filesystem::path p(rel);
    const std::string display = Quote(path);
    if (rel.empty() || p.is_absolute() || rel.rfind("..", 0) == 0 || rel.find("/../") != std::string::npos)
        return Error{"expected a path inside the assets folder, got " + display};
    std::error_code ec;
    const auto full = std::filesystem::weakly_canonical(canonicalRoot_ / p, ec);
    if (ec) return Error{"expected an existing file under the assets folder, got " + display};
    // A link may still point outside the root.
    const auto relToRoot = full.lexically_relative(canonicalRoot_).generic_string();
    if (relToRoot.empty() || relToRoot.rfind("..", 0) == 0)
        return Error{"expected a path inside the assets folder, got " + display + " (it leads outside)"};
    return full;
}

std::string AssetDatabase::WhyNotLoadable(std::string_view path, const Error& error) const {
    const std::string key = Normalise(path);
    if (auto it = entries_.find(key); it != entries_.end() && !it->second.value) return kOwnErrors;
    // A fault of the reference itself (no such file, outside the folder, a cycle, a wrong
    // type): its one line, without the file name the reference already shows.
    const std::string& m = error.message;
    const auto firstLine = m.substr(0, m.find('\n'));
    if (auto p = firstLine.find(": /"); p != std::string::npos && firstLine.rfind(root_.filename().string(), 0) == 0) {
        const auto rest = firstLine.find(": ", p + 2);
        if (rest != std::string::npos) return firstLine.substr(rest + 2);
    }
    return firstLine;
}

void AssetDatabase::FailReference(ReadContext& ctx, std::string_view path, std::string_view what,
                                  std::string_view shown, const Error& error) {
    const std::string why = WhyNotLoadable(path, error);
    ctx.FailMessage("expected a path to " + std::string(what) + ", got " + std::string(shown) + " (" + why + ")");
    if (why == kOwnErrors && !loadingStack_.empty())
        followOns_.push_back({ctx.errors().back(), loadingStack_.back(), Normalise(path),
                              ctx.file() + ": " + (ctx.pointer().empty() ? "/" : ctx.pointer()), std::string(shown)});
}

Result<std::shared_ptr<void>> AssetDatabase::LoadUntyped(std::string_view path, std::type_index type) {
    return LoadFile(Normalise(path), type);
}

Result<std::shared_ptr<void>> AssetDatabase::LoadFile(const std::string& key, std::type_index expected) {
    if (key.size() > kMaxPathLength)
        return Error{"expected a path of at most " + std::to_string(kMaxPathLength) + " characters, got " + Quote(key)};
    const std::string display = Display(key);
    auto typeName = [&](std::type_index t) -> std::string {
        if (t == typeid(Template)) return "Template";
        if (t == typeid(Scene)) return "Scene";
        if (t == typeid(BuildSettings)) return "BuildSettings";
        if (t == typeid(TextAsset)) return "text";
        if (auto* a = registry_.FindAsset(t)) return a->name;
        return "asset";
    };

    if (auto it = entries_.find(key); it != entries_.end()) {
        Entry& e = it->second;
        if (!e.value) return Error{e.error};
        if (expected != typeid(void) && expected != e.type)
            return Error{display + ": /type: expected a " + typeName(expected) + " asset, got a " + typeName(e.type)};
        return e.value;
    }
    if (loading_.count(key)) return Error{display + ": /: expected no reference cycle, but it refers back to itself"};
    // Each file being loaded waits for the one it refers to: bound the chain like the nesting.
    if (loading_.size() >= kMaxReferenceChain)
        return Error{display + ": /: expected a chain of at most " + std::to_string(kMaxReferenceChain) +
                     " files referring to each other"};

    auto resolved = Resolve(key);
    if (!resolved) return Error{display + ": /: " + resolved.error().message};
    // A fault of the reference, not of a file: every reference to it says so (nothing is kept).
    if (std::error_code ec;
        std::filesystem::symlink_status(resolved.value(), ec).type() == std::filesystem::file_type::not_found)
        return Error{display + " does not exist"};

    loading_.insert(key);
    loadingStack_.push_back(key);
    Entry entry;
    std::vector<std::string> errors;
    const auto ext = resolved.value().extension().string();

    if (ext == ".txt") {
        auto read = ReadRegularFile(resolved.value(), kMaxAssetBytes);
        if (!read) {
            errors.push_back(display + ": /: " + read.error().message);
        } else if (auto bad = read.value().find('\0'); bad != std::string::npos) {
            errors.push_back(display + ": byte " + std::to_string(bad + 1) + ": expected text without NUL characters");
        } else {
            auto text = std::make_shared<TextAsset>();
            text->text = std::move(read.value());
            entry.type = typeid(TextAsset);
            entry.value = text;
        }
    } else if (ext == ".json") {
        bool mayHoldSecret = false;
        auto doc = ReadJson(resolved.value(), display, registry_, mayHoldSecret);
        if (!doc) {
            errors.push_back(doc.error().message);
        } else {
            const Json& j = doc.value();
            ReadContext ctx(display, errors, this, registry_);
            ctx.SetMaskValues(mayHoldSecret);
            std::vector<std::string> warnings;
            ctx.SetWarnings(&warnings);
            std::string type;
            if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
                ReadContext::Scope s(ctx, "type");
                ctx.Fail("a \"type\" naming the asset's type (Template, Scene, BuildSettings, " +
                             registry_.AssetList() + ")",
                         j.is_object() && j.contains("type") ? j["type"] : Json());
            } else {
                type = j["type"].get<std::string>();
            }
            if (type == "Template") {
                entry.type = typeid(Template);
                auto t = std::make_shared<Template>();
                t->file = display;
                RefuseUnknownKeys(j, {"type", "root"}, "Template", ctx);
                ReadContext::Scope s(ctx, "root");
                if (!j.contains("root"))
                    ctx.Fail("the template's root object", Json());
                else if (ParseNode(j["root"], t->root, ctx, false, 0)) {
                    t->root.templateRoot = true;
                    if (errors.empty()) ValidateTree({&t->root}, true, ctx);
                }
                if (errors.empty()) entry.value = t;
            } else if (type == "Scene") {
                entry.type = typeid(Scene);
                auto scene = std::make_shared<Scene>();
                scene->file = display;
                RefuseUnknownKeys(j, {"type", "objects"}, "Scene", ctx);
                ReadContext::Scope s(ctx, "objects");
                if (!j.contains("objects") || !j["objects"].is_array()) {
                    ctx.Fail("a list of the scene's root objects", j.contains("objects") ? j["objects"] : Json());
                } else {
                    scene->roots.resize(j["objects"].size());
                    for (std::size_t i = 0; i < scene->roots.size(); ++i) {
                        ReadContext::Scope is(ctx, i);
                        ParseNode(j["objects"][i], scene->roots[i], ctx, true, 0);
                    }
                    if (errors.empty()) {
                        std::vector<TemplateNode*> roots;
                        for (auto& r : scene->roots) roots.push_back(&r);
                        ValidateTree(roots, false, ctx);
                    }
                }
                if (errors.empty()) entry.value = scene;
            } else if (type == "BuildSettings") {
                entry.type = typeid(BuildSettings);
                auto b = std::make_shared<BuildSettings>();
                RefuseUnknownKeys(j, {"type", "scenes"}, "BuildSettings", ctx);
                ReadContext::Scope s(ctx, "scenes");
                if (!j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
                    ctx.Fail("a list of scene paths by build index", j.contains("scenes") ? j["scenes"] : Json());
                } else {
                    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
                        ReadContext::Scope is(ctx, i);
                        std::string path;
                        if (!ReadValue(j["scenes"][i], path, ctx)) continue;
                        auto scene = LoadFile(Normalise(path), typeid(Scene));
                        if (!scene) {
                            FailReference(ctx, path, "a loadable scene", Quote(path), scene.error());
                            continue;
                        }
                        b->scenes.push_back(Normalise(path));
                        const auto& sc = *std::static_pointer_cast<Scene>(scene.value());
                        for (auto& req : registry_.sceneRequirements()) {
                            if (req.buildIndex != static_cast<int>(i)) continue;
                            bool found = false;
                            for (auto& r : sc.roots) found = found || HasComponent(r, req.componentType);
                            if (!found)
                                ctx.FailMessage("expected the scene " + Quote(path) + " (build index " +
                                                std::to_string(i) + ") to contain a " + req.componentType +
                                                " component: " + req.why);
                        }
                    }
                }
                if (errors.empty()) entry.value = b;
            } else if (!type.empty()) {
                const AssetTypeInfo* info = registry_.FindAsset(type);
                if (!info) {
                    ReadContext::Scope s(ctx, "type");
                    ctx.Fail("a known asset type (Template, Scene, BuildSettings, " + registry_.AssetList() + ")",
                             j["type"]);
                } else {
                    entry.type = info->type;
                    auto value = info->make();
                    if (info->ReadObject(value.get(), j, ctx, {"type"})) entry.value = value;
                }
            }
            for (auto& w : warnings)
                if (warned_.insert(w).second) warnings_.push_back(std::move(w));
        }
    } else {
        errors.push_back(display + ": /: expected a .json or .txt asset");
    }
    loading_.erase(key);
    loadingStack_.pop_back();

    if (entry.value && expected != typeid(void) && expected != entry.type) {
        // Keep the loaded asset for whoever wants its real type; this reference is wrong.
        entries_[key] = entry;
        loadOrder_.push_back(key);
        return Error{display + ": /type: expected a " + typeName(expected) + " asset, got a " + typeName(entry.type)};
    }
    if (!entry.value) {
        if (errors.empty()) errors.push_back(display + ": /: expected a valid asset");
        entry.error = Join(errors);
        entry.value.reset();
    }
    entries_[key] = entry;
    loadOrder_.push_back(key);
    if (!entry.value) return Error{entry.error};
    return entry.value;
}

bool AssetDatabase::ParseNode(const Json& j, TemplateNode& node, ReadContext& ctx, bool sceneRoot, int depth) {
    if (depth > kMaxTreeDepth)
        return ctx.FailMessage("expected at most " + std::to_string(kMaxTreeDepth) + " levels of children");
    if (!j.is_object()) return ctx.Fail("an object node {\"name\", \"components\", \"children\", ...}", j);
    const std::size_t before = ctx.errorCount();
    node.file = ctx.file();

    if (j.contains("template")) {
        ReadContext::Scope s(ctx, "template");
        std::string path;
        if (ReadValue(j["template"], path, ctx)) {
            auto t = LoadFile(Normalise(path), typeid(Template));
            if (!t)
                FailReference(ctx, path, "a loadable template", Quote(path), t.error());
            else
                node = std::static_pointer_cast<Template>(t.value())->root;  // validated in its own file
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
            if (ReadValue(value, node.layer, ctx) && (node.layer < 0 || node.layer > 31))
                ctx.Fail("a layer from 0 to 31", value);
        } else if (key == "outlivesSceneLoads") {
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
                entry.type = registry_.FindComponent(cj["type"].get<std::string>());
                if (!entry.type) {
                    ReadContext::Scope ts(ctx, "type");
                    ctx.Fail("a known component type (" + registry_.ComponentList() + ")", cj["type"]);
                    continue;
                }
                if (cj.contains("enabled")) {
                    ReadContext::Scope es(ctx, "enabled");
                    ReadValue(cj["enabled"], entry.enabled, ctx);
                }
                entry.fields = cj;
                entry.pointer = ctx.pointer();
                entry.file = ctx.file();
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

void AssetDatabase::ValidateTree(std::vector<TemplateNode*> roots, bool isTemplate, ReadContext& ctx) {
    // Build the tree into a world that runs no handlers: every field, limit and reference is
    // checked exactly as a real build would check it.
    World scratch;
    scratch.SuppressHandlers();
    std::vector<const TemplateNode*> nodes(roots.begin(), roots.end());
    AssetDatabase* previous = tCurrent;
    tCurrent = this;
    const std::string file = ctx.file();
    const std::string pointer = ctx.pointer();
    const std::size_t before = ctx.errorCount();
    BuildTrees(scratch, nodes, nullptr, isTemplate, ctx);
    if (!isTemplate && ctx.errorCount() == before) {
        for (auto& [name, check] : registry_.sceneChecks()) {
            ctx.SetFile(file);
            ctx.SetPointer("/objects");
            check(scratch, ctx);
        }
    }
    ctx.SetFile(file);
    ctx.SetPointer(pointer);
    tCurrent = previous;
}

std::string AssetDatabase::PathOf(const void* asset) const {
    for (const auto& [path, entry] : entries_)
        if (asset && entry.value.get() == asset) return path;
    return {};
}

std::string AssetDatabase::FileOf(const void* asset) const {
    const std::string path = PathOf(asset);
    return path.empty() ? path : Display(path);
}

std::string AssetDatabase::Display(std::string_view key) const {
    const std::string rootName =
        (root_.filename().empty() ? root_.parent_path().filename() : root_.filename()).string();
    return PathText(key.empty() || key == "." ? rootName : rootName + "/" + std::string(key));
}

std::vector<std::string> AssetDatabase::LoadEverything() {
    namespace fs = std::filesystem;
    std::vector<std::string> keys;
    std::vector<std::string> walkErrors;
    // An explicit walk: every file-system call takes an error code, links to folders are not
    // followed (so a loop of links cannot trap the walk), and whatever cannot be read is
    // reported rather than skipped.
    std::vector<fs::path> folders{canonicalRoot_};
    while (!folders.empty()) {
        const fs::path folder = folders.back();
        folders.pop_back();
        const std::string rel = folder.lexically_relative(canonicalRoot_).generic_string();
        const std::string shown = Display(rel);
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec) {
            walkErrors.push_back(shown + ": /: expected a readable folder (" + ec.message() + ")");
            continue;
        }
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const fs::path path = it->path();
            const std::string key = path.lexically_relative(canonicalRoot_).generic_string();
            std::error_code sec;
            const fs::file_status own = fs::symlink_status(path, sec);
            if (sec) continue;
            if (own.type() == fs::file_type::directory) {
                folders.push_back(path);
                continue;
            }
            const auto ext = path.extension().string();
            if (own.type() == fs::file_type::symlink) {
                const fs::file_status target = fs::status(path, sec);
                if (sec) {
                    walkErrors.push_back(Display(key) + ": /: expected a file or a folder, got " +
                                         (sec == std::errc::too_many_symbolic_link_levels
                                              ? "a loop of symbolic links"
                                              : "a link to nothing (" + sec.message() + ")"));
                    continue;
                }
                if (target.type() == fs::file_type::directory) continue;  // links to folders are not followed
            }
            if (ext != ".json" && ext != ".txt") continue;
            keys.push_back(key);  // LoadFile refuses what is not a regular file
        }
        if (ec) walkErrors.push_back(shown + ": /: expected a readable folder (" + ec.message() + ")");
    }
    std::sort(keys.begin(), keys.end());
    // A file refused before it is read (outside the folder, say) keeps no entry: its error is here.
    std::map<std::string, std::string> refused;
    for (auto& key : keys)
        if (auto r = LoadFile(key, typeid(void)); !r && !entries_.count(key)) refused[key] = r.error().message;
    std::vector<std::string> errors = GroupFollowOns(keys, refused);
    std::sort(walkErrors.begin(), walkErrors.end());
    errors.insert(errors.end(), walkErrors.begin(), walkErrors.end());
    if (std::find(keys.begin(), keys.end(), "build.json") == keys.end())
        errors.push_back(Display("build.json") + ": /: expected the build settings (scenes by build index)");
    return errors;
}

std::vector<std::string> AssetDatabase::GroupFollowOns(const std::vector<std::string>& keys,
                                                       const std::map<std::string, std::string>& refused) const {
    std::map<std::string_view, const FollowOn*> followOnOf;        // by line
    std::multimap<std::string_view, const FollowOn*> referrersOf;  // by referred key, in order
    for (const FollowOn& f : followOns_) {
        followOnOf.emplace(f.line, &f);
        referrersOf.emplace(f.referred, &f);
    }
    const auto linesOf = [&](const std::string& key) {
        std::vector<std::string> lines;
        const auto it = entries_.find(key);
        const auto r = refused.find(key);
        if (r == refused.end() && (it == entries_.end() || it->second.value)) return lines;
        std::istringstream in(r != refused.end() ? r->second : it->second.error);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const auto hasOwnErrors = [&](const std::string& key) {
        for (const std::string& line : linesOf(key))
            if (!followOnOf.count(line)) return true;
        return false;
    };

    std::vector<std::string> out;
    std::set<std::string> shown;  // each line once
    for (const std::string& key : keys) {
        bool any = false;
        for (const std::string& line : linesOf(key))
            if (!followOnOf.count(line) && shown.insert(line).second) {
                out.push_back(line);
                any = true;
            }
        if (!any) continue;
        // What fails because this file does, then what fails because those do, as long as they
        // have no errors of their own (those are shown under their own).
        std::vector<std::string> failing{key};
        std::set<std::string> visited{key};
        for (std::size_t i = 0; i < failing.size(); ++i) {
            const auto [first, last] = referrersOf.equal_range(failing[i]);
            for (auto it = first; it != last; ++it) {
                const FollowOn& f = *it->second;
                if (!shown.insert(f.line).second) continue;
                out.push_back("  so " + f.where + " fails too (it refers to " + f.shown + ")");
                if (visited.insert(f.referrer).second && !hasOwnErrors(f.referrer)) failing.push_back(f.referrer);
            }
        }
    }
    // Whatever follows from a file outside the walk (none in a folder that loads at all).
    for (const std::string& key : keys)
        for (const std::string& line : linesOf(key))
            if (shown.insert(line).second) out.push_back(line);
    return out;
}

Result<std::shared_ptr<BuildSettings>> AssetDatabase::buildSettings() { return Load<BuildSettings>("build.json"); }

Result<std::shared_ptr<Scene>> AssetDatabase::SceneAt(int buildIndex) {
    auto b = buildSettings();
    if (!b) return b.error();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.value()->scenes.size()))
        return Error{"build.json: /scenes: expected a scene with build index " + std::to_string(buildIndex)};
    return Load<Scene>(b.value()->scenes[static_cast<std::size_t>(buildIndex)]);
}

World::SceneLoader AssetDatabase::MakeSceneLoader() {
    return [this](World& world, int buildIndex) -> Result<void> {
        auto scene = SceneAt(buildIndex);
        if (!scene) return scene.error();
        AssetDatabase* previous = tCurrent;
        tCurrent = this;
        BuildScene(world, *scene.value());
        tCurrent = previous ? previous : this;
        return Ok();
    };
}

}  // namespace engine::data
