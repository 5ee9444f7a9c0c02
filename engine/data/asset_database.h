#pragma once
// The asset database: loads designer data by path under the assets root, once per path, and
// keeps it for the life of the program. Paths are relative to the root ("levels/level1.json");
// a path that leaves the root (absolute, "..", or a link pointing outside) is refused.
//
// Every kind of asset is read by a reader of the registry (asset_reader.h): a JSON file
// (comments allowed) by the reader of the "type" it names (a settings-asset type, "Template",
// "Scene" or "BuildSettings"), any other file by the reader of its extension (".txt" loads as a
// TextAsset).
//
// Errors are lines "<file>: <json pointer>: expected ..."; a failed asset keeps its errors, so
// it is reported once however often it is referred to.

#include "engine/core/result.h"
#include "engine/data/build_settings.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/data/text_asset.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine::data {

class AssetDatabase {
  public:
    explicit AssetDatabase(std::filesystem::path root, Registry& registry = Registry::Global());
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::filesystem::path& root() const { return root_; }
    Registry& registry() const { return registry_; }

    template <class T>
    Result<std::shared_ptr<T>> Load(std::string_view path) {
        auto r = LoadUntyped(path, typeid(T));
        if (!r) return r.error();
        return std::static_pointer_cast<T>(r.value());
    }
    Result<std::shared_ptr<void>> LoadUntyped(std::string_view path, std::type_index type);

    // Every loaded asset of a settings-asset type, in load order.
    template <class T>
    std::vector<std::shared_ptr<T>> FindAll() const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& path : loadOrder_) {
            auto& e = entries_.at(path);
            if (e.value && e.type == std::type_index(typeid(T))) out.push_back(std::static_pointer_cast<T>(e.value));
        }
        return out;
    }

    // The path an asset was loaded from (a settings asset, template or text), or "" when it is
    // not one of this database's assets. For error lines about an asset found through another.
    std::string PathOf(const void* asset) const;
    // The same as error lines name it ("assets/levels/level1.json"), or "" when not one of ours.
    std::string FileOf(const void* asset) const;
    // How error lines name the file at `key` under the root (engine/core/path_text.h).
    std::string Display(std::string_view key) const;

    // Loads every JSON and text file under the root (what `validate` does) and returns every
    // error line found, in path order, each fault once. An error that only follows from another
    // file's errors (a reference to a file that failed) comes right under the errors it follows
    // from, as "  so <file>: <pointer> fails too (it refers to ...)": lines starting with two
    // spaces (IsFollowOn) are not faults of their own. Scenes of the build settings are checked
    // for the components the registry requires of them.
    std::vector<std::string> LoadEverything();
    static bool IsFollowOn(std::string_view line) { return line.rfind("  ", 0) == 0; }
    // The warnings found by the loads so far (a field that nothing reads set in a file), each
    // once, in the order found: "<file>: <json pointer>: read by nothing: remove it".
    const std::vector<std::string>& warnings() const { return warnings_; }

    // The build settings (assets/build.json) and the scene with a given build index.
    Result<std::shared_ptr<BuildSettings>> buildSettings();
    Result<std::shared_ptr<Scene>> SceneAt(int buildIndex);
    // A World::SceneLoader that builds scenes from this database.
    World::SceneLoader MakeSceneLoader();

    // Why a reference to `path` failed with `error`, for the referring file's one error line:
    // the reference's own fault (no such file, a wrong type, ...), or that the file has errors
    // of its own (reported against that file, not repeated here).
    std::string WhyNotLoadable(std::string_view path, const Error& error) const;
    // Records in `ctx` the one line of a reference to `path` that failed with `error`:
    // "<file>: <pointer>: expected a path to <what>, got <shown> (<why>)". When the referred
    // file's own errors are why, the line follows from them: LoadEverything shows it under them.
    void FailReference(ReadContext& ctx, std::string_view path, std::string_view what, std::string_view shown,
                       const Error& error);

    // A path as the database keys it: forward slashes, no "./", lexically normal.
    static std::string Normalise(std::string_view path);

    // Resolves a path under the root; refuses anything outside it.
    Result<std::filesystem::path> Resolve(std::string_view path) const;

    // The database used by code that finds settings assets on first use: one per world (a slot of
    // the current world's context, engine/core/world_context.h). Set by the program (and tests);
    // null when none is current or the current one is gone.
    static AssetDatabase* current();
    // Makes this database the current world's (or `world`'s) current database.
    void MakeCurrent();
    void MakeCurrentIn(World& world);

  private:
    struct Entry {
        std::type_index type{typeid(void)};
        std::shared_ptr<void> value;  // null when it failed
        std::string error;            // the asset's error lines, joined by '\n'
    };
    // Resolves, reads with the file's reader and stores; `key` is normalised.
    Result<std::shared_ptr<void>> LoadFile(const std::string& key, std::type_index expected);
    Entry Read(const std::filesystem::path& file, const std::string& display);
    const AssetReader* ReaderOf(const Json& document, ReadContext& ctx) const;  // by its "type"
    // A stored entry as the answer to a load expecting `expected` (void: any type).
    Result<std::shared_ptr<void>> Stored(const Entry& entry, const std::string& key, std::type_index expected) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    Registry& registry_;
    // A reference's error line that follows from the referred file's own errors.
    struct FollowOn {
        std::string line;      // as recorded in the referring file's errors
        std::string referrer;  // the key of the file that holds the reference
        std::string referred;  // the key of the file that failed
        std::string where;     // "<file>: <pointer>" of the reference
        std::string shown;     // the path as the line shows it
    };
    // The error lines of the failed files in `keys` (those `refused` before they were read keep
    // their error there), each follow-on under what it follows from.
    std::vector<std::string> GroupFollowOns(const std::vector<std::string>& keys,
                                            const std::map<std::string, std::string>& refused) const;

    std::map<std::string, Entry> entries_;
    std::vector<std::string> loadOrder_;
    std::set<std::string> loading_;          // detects reference cycles
    std::vector<std::string> loadingStack_;  // the files being loaded, innermost last
    std::vector<FollowOn> followOns_;
    std::vector<std::string> warnings_;
    std::set<std::string> warned_;  // warnings_, to show each once
    // Owns nothing: the worlds that hold this database as their current one hold it weakly, so
    // that it reads as none once the database is gone.
    std::shared_ptr<AssetDatabase> self_{this, [](AssetDatabase*) {}};
};

}  // namespace engine::data
