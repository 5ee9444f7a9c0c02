#include "engine/data/asset_database.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/data/json_reader.h"
#include "engine/data/template.h"

#include <algorithm>
#include <sstream>

namespace engine::data {
namespace {

// The slot of a world's context that names its current database.
struct CurrentDatabase {
    std::weak_ptr<AssetDatabase> db;
};

AssetDatabase* CurrentIn(WorldContext& context) { return context.Slot<CurrentDatabase>().db.lock().get(); }

constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kMaxReferenceChain = 64;

// Designer files are small; anything larger is a mistake (or not designer data at all).
constexpr std::size_t kMaxAssetBytes = 16u * 1024u * 1024u;

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root, Registry& registry)
    : root_(std::move(root)), registry_(registry) {
    std::error_code ec;
    canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase* AssetDatabase::current() { return CurrentIn(CurrentContext()); }
void AssetDatabase::MakeCurrent() { CurrentContext().Slot<CurrentDatabase>().db = self_; }
void AssetDatabase::MakeCurrentIn(World& world) { world.context().Slot<CurrentDatabase>().db = self_; }

std::string AssetDatabase::Normalise(std::string_view path) {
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
    if (auto it = entries_.find(key); it != entries_.end() && !it->second.value)
        return "it has errors of its own, reported for that file";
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

Result<std::shared_ptr<void>> AssetDatabase::LoadUntyped(std::string_view path, std::type_index type) {
    return LoadFile(Normalise(path), type);
}

std::string AssetDatabase::Display(const std::string& key) const {
    return (root_.filename().empty() ? root_.parent_path().filename() : root_.filename()).string() + "/" + key;
}

Result<std::shared_ptr<void>> AssetDatabase::Stored(const Entry& e, const std::string& key,
                                                    std::type_index expected) const {
    if (!e.value) return Error{e.error};
    if (expected == typeid(void) || expected == e.type) return e.value;
    // The asset stays for whoever wants its real type; this reference is wrong.
    auto typeName = [&](std::type_index t) -> std::string {
        const AssetReader* reader = registry_.FindReader(t);
        return reader ? reader->name : "asset";
    };
    return Error{Display(key) + ": /type: expected a " + typeName(expected) + " asset, got a " + typeName(e.type)};
}

Result<std::shared_ptr<void>> AssetDatabase::LoadFile(const std::string& key, std::type_index expected) {
    if (key.size() > kMaxPathLength)
        return Error{"expected a path of at most " + std::to_string(kMaxPathLength) + " characters, got " + Quote(key)};
    if (auto it = entries_.find(key); it != entries_.end()) return Stored(it->second, key, expected);
    const std::string display = Display(key);
    if (loading_.count(key)) return Error{display + ": /: expected no reference cycle, but it refers back to itself"};
    // Each file being loaded waits for the one it refers to: bound the chain like the nesting.
    if (loading_.size() >= kMaxReferenceChain)
        return Error{display + ": /: expected a chain of at most " + std::to_string(kMaxReferenceChain) +
                     " files referring to each other"};
    auto resolved = Resolve(key);
    if (!resolved) return Error{display + ": /: " + resolved.error().message};

    loading_.insert(key);
    Entry entry = Read(resolved.value(), display);
    loading_.erase(key);
    entries_[key] = entry;
    loadOrder_.push_back(key);
    return Stored(entry, key, expected);
}

AssetDatabase::Entry AssetDatabase::Read(const std::filesystem::path& file, const std::string& display) {
    std::vector<std::string> errors;
    Entry entry;
    const std::string ext = file.extension().string();
    const bool isJson = ext == ".json";
    const AssetReader* reader = isJson ? nullptr : registry_.FindReaderForExtension(ext);
    if (!isJson && !reader) {
        entry.error = display + ": /: expected a .json or " + registry_.ExtensionList() + " asset";
        return entry;
    }
    auto text = ReadRegularFile(file, kMaxAssetBytes);
    if (!text) {
        entry.error = display + ": /: " + text.error().message;
        return entry;
    }
    ReadContext ctx(display, errors, this, registry_);
    Json doc;
    if (isJson) {
        // Files that may hold a secret have the parser's quotes of their text, and their values
        // in every error line, hidden.
        const bool mayHoldSecret = registry_.MayHoldSecret(text.value());
        ctx.SetMaskValues(mayHoldSecret);
        auto parsed = ParseDesignerJson(text.value(), display, mayHoldSecret);
        if (!parsed) {
            entry.error = parsed.error().message;
            return entry;
        }
        doc = std::move(parsed).value();
        reader = ReaderOf(doc, ctx);
    }
    if (reader) {
        entry.type = reader->type;
        auto value = reader->read({text.value(), isJson ? &doc : nullptr}, ctx);
        if (errors.empty()) entry.value = std::move(value);
    }
    if (!entry.value) {
        if (errors.empty()) errors.push_back(display + ": /: expected a valid asset");
        entry.error = Join(errors);
    }
    return entry;
}

const AssetReader* AssetDatabase::ReaderOf(const Json& j, ReadContext& ctx) const {
    ReadContext::Scope s(ctx, "type");
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.Fail("a \"type\" naming the asset's type (" + registry_.JsonTypeList() + ")",
                 j.is_object() && j.contains("type") ? j["type"] : Json());
        return nullptr;
    }
    const AssetReader* reader = registry_.FindReader(j["type"].get<std::string>());
    if (!reader) ctx.Fail("a known asset type (" + registry_.JsonTypeList() + ")", j["type"]);
    return reader;
}

std::string AssetDatabase::PathOf(const void* asset) const {
    for (const auto& [path, entry] : entries_)
        if (asset && entry.value.get() == asset) return path;
    return {};
}

std::vector<std::string> AssetDatabase::LoadEverything() {
    namespace fs = std::filesystem;
    const std::string rootName =
        root_.filename().empty() ? root_.parent_path().filename().string() : root_.filename().string();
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
        const std::string shown = rootName + (rel == "." ? "" : "/" + rel);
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
                    walkErrors.push_back(rootName + "/" + key + ": /: expected a file or a folder, got " +
                                         (sec == std::errc::too_many_symbolic_link_levels
                                              ? "a loop of symbolic links"
                                              : "a link to nothing (" + sec.message() + ")"));
                    continue;
                }
                if (target.type() == fs::file_type::directory) continue;  // links to folders are not followed
            }
            if (ext != ".json" && !registry_.FindReaderForExtension(ext)) continue;
            keys.push_back(key);  // LoadFile refuses what is not a regular file
        }
        if (ec) walkErrors.push_back(shown + ": /: expected a readable folder (" + ec.message() + ")");
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> errors;
    for (auto& key : keys) {
        auto r = LoadFile(key, typeid(void));
        if (!r) {
            std::istringstream lines(r.error().message);
            for (std::string line; std::getline(lines, line);)
                if (std::find(errors.begin(), errors.end(), line) == errors.end()) errors.push_back(line);
        }
    }
    std::sort(walkErrors.begin(), walkErrors.end());
    errors.insert(errors.end(), walkErrors.begin(), walkErrors.end());
    if (std::find(keys.begin(), keys.end(), "build.json") == keys.end())
        errors.push_back(rootName + "/build.json: /: expected the build settings (scenes by build index)");
    return errors;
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
        // The scene is built with this database current in its world; a world that had another
        // current database keeps it.
        AssetDatabase* previous = CurrentIn(world.context());
        MakeCurrentIn(world);
        BuildScene(world, *scene.value());
        if (previous) previous->MakeCurrentIn(world);
        return Ok();
    };
}

}  // namespace engine::data
