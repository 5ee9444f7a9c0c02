#include "commands.h"
#include "engine/core/path_text.h"
#include "engine/data/asset_database.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace app {

int Validate(const CommonOptions& options) {
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::fprintf(stderr, "%s: expected an assets folder\n", engine::PathText(options.assetsDir).c_str());
        return kExitBadInput;
    }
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
    std::printf("assets are valid%s\n", warned.c_str());
    return kExitOk;
}

int ListFields() {
    for (const auto& line : engine::data::Registry::Global().FieldReference()) std::printf("%s\n", line.c_str());
    return kExitOk;
}

}  // namespace app
