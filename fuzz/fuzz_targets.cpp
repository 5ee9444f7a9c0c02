#include "fuzz_targets.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/render/font_atlas.h"
#include "game/match/nick_names.h"
#include "register_types.h"
#include "replay_format.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <typeindex>

namespace ga_fuzz {
namespace {

namespace fs = std::filesystem;

// A folder of this process's own for the files an input becomes.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        auto d = fs::temp_directory_path() / ("ga-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes a file of the input; a path the folder cannot take (a file where a folder should be)
// is skipped, as a designer's file system would refuse it.
void WriteFile(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec || fs::is_directory(path, ec)) return;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Every type registered and the log silent (a finding is a crash, not a line).
void Prepare() {
    static const bool done = [] {
        engine::log::SetSilent(true);
        RegisterAllTypes(engine::data::Registry::Global());
        return true;
    }();
    (void)done;
}

// A path of the folder target: letters, digits, '_', '-', '.', '/'; no way out of the folder.
std::string SafePath(std::string_view raw) {
    std::string p;
    for (char c : raw.substr(0, 48))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.') p += c;
    while (p.find("..") != std::string::npos) p.erase(p.find(".."), 2);
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    while (!p.empty() && p.back() == '/') p.pop_back();
    if (p.empty()) p = "build.json";
    const auto ext = fs::path(p).extension();
    if (ext != ".json" && ext != ".txt") p += ".json";
    return p;
}

}  // namespace

int Asset(const std::uint8_t* data, std::size_t size) {
    Prepare();
    static const fs::path root = [] {
        const fs::path r = Scratch() / "asset" / "assets";
        fs::remove_all(r.parent_path());
        fs::create_directories(r);
        fs::copy(GA_ASSETS_DIR, r, fs::copy_options::recursive);
        return r;
    }();
    WriteFile(root / "fuzz" / "input.json", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::data::AssetDatabase db(root);
    db.MakeCurrent();
    auto loaded = db.LoadUntyped("fuzz/input.json", typeid(void));
    // A template that passed every check must also build and run: a few frames of it in a world
    // of its own (no scene, no services: what a bare test world offers).
    if (auto t = db.Load<engine::data::Template>("fuzz/input.json")) {
        engine::World world;
        engine::data::Instantiate(world, *t.value());
        for (int frame = 0; frame < 3; ++frame) world.Tick(0.02f);
        world.Quit();
    }
    (void)loaded;
    return 0;
}

int AssetFolder(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const fs::path root = Scratch() / "folder" / "assets";
    fs::remove_all(root.parent_path());
    fs::create_directories(root);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kMark = "=== ";
    constexpr int kMaxFiles = 8;
    if (text.rfind(kMark, 0) != 0) {
        WriteFile(root / "build.json", text);
    } else {
        std::size_t at = 0;
        for (int files = 0; files < kMaxFiles && at < text.size(); ++files) {
            const std::size_t lineEnd = text.find('\n', at);
            if (lineEnd == std::string_view::npos) break;
            const std::string path = SafePath(text.substr(at + kMark.size(), lineEnd - at - kMark.size()));
            std::size_t next = text.find("\n=== ", lineEnd);
            const std::size_t end = next == std::string_view::npos ? text.size() : next;
            WriteFile(root / path, text.substr(lineEnd + 1, end - lineEnd - 1));
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
    }
    engine::data::AssetDatabase db(root);
    db.MakeCurrent();
    (void)db.LoadEverything();
    return 0;
}

int Preferences(const std::uint8_t* data, std::size_t size) {
    Prepare();
    const fs::path file = Scratch() / "preferences" / "preferences.json";
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Preferences prefs(file);
    (void)prefs.GetInt("Level");
    (void)prefs.GetInt("accepted");
    return 0;
}

int NickNames(const std::uint8_t* data, std::size_t size) {
    Prepare();
    static const fs::path root = Scratch() / "nick-names" / "assets";
    WriteFile(root / "names.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::data::AssetDatabase db(root);
    auto names = db.Load<engine::data::TextAsset>("names.txt");
    if (!names) return 0;
    const auto list = SplitNickNames(names.value()->text);
    (void)HasVisibleNickName(list);
    for (const std::string& name : list) {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < name.size();) {
            const std::size_t before = i;
            sum += engine::render::FontAtlas::DecodeUtf8(name, i);
            if (i <= before) __builtin_trap();  // the decoder must always move on
        }
        (void)sum;
    }
    return 0;
}

int Replay(const std::uint8_t* data, std::size_t size) {
    const auto replay = app::ParseReplay(std::span<const std::uint8_t>(data, size), "fuzz.replay");
    if (!replay) return 0;
    const app::Replay& r = replay.value();
    (void)r.seconds();
    (void)r.BestCatch();
    (void)r.playerScore(0);
    for (const app::ReplayFrame& f : r.frames)
        if (f.firstPointer + f.pointerCount > r.pointers.size() || f.firstKey + f.keyCount > r.keys.size())
            __builtin_trap();  // every frame's events lie inside the pools
    return 0;
}

Target FindTarget(std::string_view name) {
    if (name == "asset") return Asset;
    if (name == "asset_folder") return AssetFolder;
    if (name == "preferences") return Preferences;
    if (name == "nick_names") return NickNames;
    if (name == "replay") return Replay;
    return nullptr;
}

}  // namespace ga_fuzz
