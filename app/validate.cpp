#include "commands.h"
#include "engine/core/path_text.h"
#include "engine/data/asset_database.h"
#include "engine/navigation/navigation_mesh.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace app {

int Validate(const CommonOptions& options, bool bake) {
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::fprintf(stderr, "%s: expected an assets folder\n", engine::PathText(options.assetsDir).c_str());
        return kExitBadInput;
    }
    // Baking: every navigation mesh the checks build is written into the bakes folder (a good
    // bake already there is read and kept).
    const std::filesystem::path bakes = options.assetsDir / kBakesFolder;
    if (bake) engine::NavigationMesh::SetBakeFolders(bakes, {});
    engine::data::AssetDatabase db(options.assetsDir);
    db.MakeCurrent();
    const auto errors = db.LoadEverything();
    for (const auto& e : errors) std::printf("%s\n", e.c_str());
    // Data that loads but sets what nothing reads: the designer meant something that will not happen.
    const auto& warnings = db.warnings();
    for (const auto& w : warnings) std::printf("warning: %s\n", w.c_str());
    const std::string warned =
        warnings.empty() ? std::string()
                         : ", " + std::to_string(warnings.size()) + " warning" + (warnings.size() == 1 ? "" : "s");
    if (!errors.empty()) {
        // The faults, and apart from them what fails only because of them.
        const auto followOns = static_cast<std::size_t>(
            std::count_if(errors.begin(), errors.end(), engine::data::AssetDatabase::IsFollowOn));
        const std::size_t faults = errors.size() - followOns;
        std::printf("%zu error%s", faults, faults == 1 ? "" : "s");
        if (followOns > 0)
            std::printf(", and %zu that follow%s from %s", followOns, followOns == 1 ? "s" : "",
                        faults == 1 ? "it" : "them");
        std::printf("%s\n", warned.c_str());
        return kExitBadInput;
    }
    if (bake) {
        const auto used = engine::NavigationMesh::BakeFilesUsed();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(bakes, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("navigation-", 0) == 0 && std::find(used.begin(), used.end(), name) == used.end()) {
                std::filesystem::remove(entry.path(), ec);
                std::printf("%s: a stale bake, removed\n", entry.path().string().c_str());
            }
        }
        for (const auto& name : used) std::printf("%s: baked\n", (bakes / name).string().c_str());
    }
    std::printf("assets are valid%s\n", warned.c_str());
    return kExitOk;
}

int ListFields() {
    for (const auto& line : engine::data::Registry::Global().FieldReference()) std::printf("%s\n", line.c_str());
    return kExitOk;
}

}  // namespace app
