#include "commands.h"
#include "engine/core/path_text.h"
#include "engine/data/asset_database.h"

#include <cstdio>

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
    if (!errors.empty()) {
        std::printf("%zu error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return kExitBadInput;
    }
    std::printf("assets are valid\n");
    return kExitOk;
}

int ListFields() {
    for (const auto& line : engine::data::Registry::Global().FieldReference()) std::printf("%s\n", line.c_str());
    return kExitOk;
}

}  // namespace app
