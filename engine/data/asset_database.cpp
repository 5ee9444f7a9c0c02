/*
 * Turns paths under one root folder into shared, typed assets and keeps the outcome of each read,
 * a value or its error text, under the normalised path. A load goes through LoadFile, Resolve and
 * Read to a registered reader, and references inside the file come back to LoadFile while the
 * outer file is still marked as loading. A reference that fails because its target is faulty is
 * noted by FailReference, so that LoadEverything can report the cause first and its consequences
 * under it. The scene loader draws on the same store and makes the database current in the world
 * while it builds.
 */
#include "engine/data/asset_database.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/path_text.h"
#include "engine/data/json_reader.h"
#include "engine/data/template.h"

#include <algorithm>
#include <sstream>

namespace engine::data {
namespace {

// The slot of a world's context that names its current database.
struct CurrentDatabase {
    // Weak, so a context does not keep its database alive; once the database is gone, CurrentIn
    // gives null.
    std::weak_ptr<AssetDatabase> db;
};

AssetDatabase* CurrentIn(WorldContext& context) { return context.Slot<CurrentDatabase>().db.lock().get(); }

// Why a reference failed when the referred file has errors of its own.
constexpr const char* kOwnErrors = "it has errors of its own, reported for that file";

constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kMaxReferenceChain = 64;

// Designer files are small; anything larger is a mistake (or not designer data at all).
constexpr std::size_t kMaxAssetBytes = 16u * 1024u * 1024u;

// Puts a newline between lines and none at the end; GroupFollowOns splits the text at those
// newlines to get the single errors back.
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
    // Links in the root are resolved once here, because Resolve compares fully resolved paths with
    // it. With an unresolved root, a file inside the folder could look as if it lay outside. root_
    // keeps the spelling given, which Display uses for names in messages.
    canonicalRoot_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) canonicalRoot_ = root_;
}

AssetDatabase::~AssetDatabase() = default;

AssetDatabase* AssetDatabase::current() { return CurrentIn(CurrentContext()); }
void AssetDatabase::MakeCurrent() { CurrentContext().Slot<CurrentDatabase>().db = self_; }
void AssetDatabase::MakeCurrentIn(World& world) { world.context().Slot<CurrentDatabase>().db = self_; }

// Gives the different spellings of a path one key, so they share one entry:
// ".\scenes/../ui//a.json" becomes "./scenes/../ui//a.json", loses its "./", and ends as
// "ui/a.json". Letter case is kept.
std::string AssetDatabase::Normalise(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    while (p.rfind("./", 0) == 0) p = p.substr(2);
    return std::filesystem::path(p).lexically_normal().generic_string();
}

// Checks the path twice: first its text, which refuses absolute paths and those climbing out with
// "..", then the real location after links are followed. Neither check covers the other, since a
// link named "ui" looks harmless as text.
Result<std::filesystem::path> AssetDatabase::Resolve(std::string_view path) const {
    const std::string rel = Normalise(path);
    const std::filesystem::path p(rel);
    const std::string display = Quote(path);
    if (rel.empty() || p.is_absolute() || rel.rfind("..", 0) == 0 || rel.find("/../") != std::string::npos)
        return Error{"expected a path inside the assets folder, got " + display};
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file passes here
    // and LoadFile tests for it afterwards.
    const auto full = std::filesystem::weakly_canonical(canonicalRoot_ / p, ec);
    if (ec) return Error{"expected an existing file under the assets folder, got " + display};
    // A link may still point outside the root.
    const auto relToRoot = full.lexically_relative(canonicalRoot_).generic_string();
    // The relative path is empty when none can be formed, for example between two drives, and that
    // counts as outside too.
    if (relToRoot.empty() || relToRoot.rfind("..", 0) == 0)
        return Error{"expected a path inside the assets folder, got " + display + " (it leads outside)"};
    return full;
}

// Gives the reason in one line, for use inside the message of the file that holds the reference.
// An entry without a value means the target was read and found faulty, so its errors are not
// repeated.
std::string AssetDatabase::WhyNotLoadable(std::string_view path, const Error& error) const {
    const std::string key = Normalise(path);
    if (auto it = entries_.find(key); it != entries_.end() && !it->second.value) return kOwnErrors;
    // A fault of the reference itself (no such file, outside the folder, a cycle, a wrong
    // type): its one line, without the file name the reference already shows.
    const std::string& m = error.message;
    const auto firstLine = m.substr(0, m.find('\n'));
    // With a root named "assets", "assets/a.json: /type: expected a X asset" is cut after the
    // second ": " and leaves "expected a X asset". A line with no ": /" in it, such as
    // "assets/a.json does not exist", is returned whole.
    if (auto p = firstLine.find(": /"); p != std::string::npos && firstLine.rfind(root_.filename().string(), 0) == 0) {
        const auto rest = firstLine.find(": ", p + 2);
        if (rest != std::string::npos) return firstLine.substr(rest + 2);
    }
    return firstLine;
}

void AssetDatabase::FailReference(ReadContext& ctx, std::string_view path, std::string_view what,
                                  std::string_view shown, const Error& error) {
    const std::string why = WhyNotLoadable(path, error);
    // The line must be added before the follow-on is recorded: errors().back() is taken as this
    // failure's line, and GroupFollowOns later recognises it by its exact text.
    ctx.FailMessage("expected a path to " + std::string(what) + ", got " + std::string(shown) + " (" + why + ")");
    if (why == kOwnErrors && !loadingStack_.empty())
        followOns_.push_back({ctx.errors().back(), loadingStack_.back(), Normalise(path),
                              ctx.file() + ": " + (ctx.pointer().empty() ? "/" : ctx.pointer()), std::string(shown)});
}

Result<std::shared_ptr<void>> AssetDatabase::LoadUntyped(std::string_view path, std::type_index type) {
    // LoadFile uses its key as it comes, both for the entries and for the cycle check, so the path
    // has to be normalised first.
    return LoadFile(Normalise(path), type);
}

Result<std::shared_ptr<void>> AssetDatabase::Stored(const Entry& e, const std::string& key,
                                                    std::type_index expected) const {
    if (!e.value) return Error{e.error};
    // typeid(void) asks for an asset of whatever type the file holds; LoadEverything uses it.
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
    // Looked up before the cycle test: a finished file has an entry, good or bad, while one still
    // being read has none. A file that failed in Read therefore returns its stored error and is
    // not read again.
    if (auto it = entries_.find(key); it != entries_.end()) return Stored(it->second, key, expected);
    const std::string display = Display(key);
    // If a refers to b and b back to a, the inner request for a finds it in loading_ and fails.
    // That becomes an error of b, and a's reference to b then fails because b has errors of its
    // own.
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

    // Marked as loading for exactly the time of Read, since the reader may load other files from
    // inside it. The set answers the cycle test and gives the chain length; the stack tells
    // FailReference which file is being read.
    loading_.insert(key);
    loadingStack_.push_back(key);
    Entry entry = Read(resolved.value(), display);
    loading_.erase(key);
    loadingStack_.pop_back();
    entries_[key] = entry;
    // Added after Read returns, so files first loaded while this one was being read stand before
    // it in the order.
    loadOrder_.push_back(key);
    return Stored(entry, key, expected);
}

// Ends with either a value or an error text in the entry. A .json file names its reader in its
// "type" member, other files get theirs from the extension. Faults found before a reader runs
// return early with their own message.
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
    std::vector<std::string> warnings;
    ctx.SetWarnings(&warnings);
    Json doc;
    if (isJson) {
        // Files that may hold a secret have the parser's quotes of their text, and their values
        // in every error line, hidden.
        const bool mayHoldSecret = registry_.MayHoldSecret(text.value());
        // Set before anything else can report through ctx, so that ReaderOf and the reader both
        // work with masking already decided.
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
        // One reported error is enough to drop the value, even when the reader returned something;
        // a half-valid asset is not handed out.
        if (errors.empty()) entry.value = std::move(value);
    }
    // A warning text is kept once for the whole database, however many files produce it.
    for (auto& w : warnings)
        if (warned_.insert(w).second) warnings_.push_back(std::move(w));
    if (!entry.value) {
        // A reader may return null without saying why; this line keeps the stored error from being
        // empty, which would make the file vanish from the report.
        if (errors.empty()) errors.push_back(display + ": /: expected a valid asset");
        entry.error = Join(errors);
    }
    return entry;
}

const AssetReader* AssetDatabase::ReaderOf(const Json& j, ReadContext& ctx) const {
    // While this scope lives, errors are reported at the "type" member instead of the top of the
    // document.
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
    // Failed entries hold a null value, so without the test of asset a null pointer would match
    // the first of them. The search goes through the entries one by one.
    for (const auto& [path, entry] : entries_)
        if (asset && entry.value.get() == asset) return path;
    return {};
}

std::string AssetDatabase::FileOf(const void* asset) const {
    const std::string path = PathOf(asset);
    // An unknown asset gives an empty string; Display would turn the empty key into the name of
    // the root folder.
    return path.empty() ? path : Display(path);
}

std::string AssetDatabase::Display(std::string_view key) const {
    // A root written with a trailing slash has an empty filename: "data/assets/" takes "assets"
    // from its parent path, so the key "ui/a.json" is shown as "assets/ui/a.json". The key "." is
    // what the walk gets for the root itself.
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
            // Relative to the resolved root and with forward slashes, which is the form Normalise
            // produces, so files found by the walk and files reached by reference share their
            // entries.
            const std::string key = path.lexically_relative(canonicalRoot_).generic_string();
            std::error_code sec;
            // symlink_status describes the link itself, not its target, so a link to a folder is
            // not taken for a folder and queued.
            const fs::file_status own = fs::symlink_status(path, sec);
            if (sec) continue;
            if (own.type() == fs::file_type::directory) {
                folders.push_back(path);
                continue;
            }
            const auto ext = path.extension().string();
            // Links are examined before the extension filter, so a broken one is reported whatever
            // its name ends in.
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
            if (ext != ".json" && !registry_.FindReaderForExtension(ext)) continue;
            keys.push_back(key);  // LoadFile refuses what is not a regular file
        }
        // A failed increment turns the iterator into the end iterator, so the loop stops as if the
        // folder were finished and only ec tells the difference. Files found before that are still
        // loaded.
        if (ec) walkErrors.push_back(shown + ": /: expected a readable folder (" + ec.message() + ")");
    }
    // Directory order is unspecified; sorting gives the same load order and the same report on
    // each platform.
    std::sort(keys.begin(), keys.end());
    // A file refused before it is read (outside the folder, say) keeps no entry: its error is here.
    std::map<std::string, std::string> refused;
    for (auto& key : keys)
        if (auto r = LoadFile(key, typeid(void)); !r && !entries_.count(key)) refused[key] = r.error().message;
    std::vector<std::string> errors = GroupFollowOns(keys, refused);
    std::sort(walkErrors.begin(), walkErrors.end());
    errors.insert(errors.end(), walkErrors.begin(), walkErrors.end());
    // Tests only that the file was found. One that is present but faulty has its errors in the
    // report already.
    if (std::find(keys.begin(), keys.end(), "build.json") == keys.end())
        errors.push_back(Display("build.json") + ": /: expected the build settings (scenes by build index)");
    return errors;
}

std::vector<std::string> AssetDatabase::GroupFollowOns(const std::vector<std::string>& keys,
                                                       const std::map<std::string, std::string>& refused) const {
    // The keys are views into the strings of followOns_, which does not change while this function
    // runs. Equal keys of the multimap keep their insertion order, so consequences appear in the
    // order they were recorded.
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
        // A file that loaded well gives no lines. A refused file has no entry, so its text comes
        // from the map passed in.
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
    // Say b refers to a, c refers to b, and only a has a fault. Key a prints its error, then "so
    // ... fails too" for b, and then for c. When b and c get their own turn, their lines are all
    // follow-ons and they are skipped.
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
        // Walked by index because the body appends to failing, which may move its elements and
        // would invalidate an iterator.
        for (std::size_t i = 0; i < failing.size(); ++i) {
            const auto [first, last] = referrersOf.equal_range(failing[i]);
            for (auto it = first; it != last; ++it) {
                const FollowOn& f = *it->second;
                // The original line is marked as shown although the shorter text is printed, which
                // keeps the last loop from printing the failure a second time.
                if (!shown.insert(f.line).second) continue;
                out.push_back("  so " + f.where + " fails too (it refers to " + f.shown + ")");
                // visited stops a file from being queued twice. A file with errors of its own is
                // named here but not followed further; what depends on it is listed under its own
                // errors.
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
    // The lower bound is tested first, so the cast to an unsigned index below cannot turn -1 into
    // a huge number.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.value()->scenes.size()))
        return Error{"build.json: /scenes: expected a scene with build index " + std::to_string(buildIndex)};
    return Load<Scene>(b.value()->scenes[static_cast<std::size_t>(buildIndex)]);
}

World::SceneLoader AssetDatabase::MakeSceneLoader() {
    // Captures a plain pointer, so the database must outlive the world's use of this loader. A
    // scene that cannot be loaded returns its error before the world's current database is
    // touched.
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
