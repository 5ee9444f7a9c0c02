#include "asset_location.h"

#include <system_error>

namespace app {

namespace {
std::filesystem::path ProgramFolder() {
    std::error_code error;
    // The executable itself, links resolved (Linux); a program started through a link to it
    // still finds the assets beside the real file.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : self.parent_path();
}
}  // namespace

std::filesystem::path AssetsBesideProgram() { return (ProgramFolder() / GA_ASSETS_FROM_PROGRAM).lexically_normal(); }

std::filesystem::path FontBesideProgram() {
    return (ProgramFolder() / GA_FONTS_FROM_PROGRAM / GA_FONT_FILE_NAME).lexically_normal();
}

}  // namespace app
