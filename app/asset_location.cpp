#include "asset_location.h"

#include <system_error>

namespace app {

std::filesystem::path AssetsBesideProgram() {
    std::error_code error;
    // The executable itself, links resolved (Linux); a program started through a link to it
    // still finds the assets beside the real file.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::current_path(error) : self.parent_path();
    return (folder / GA_ASSETS_FROM_PROGRAM).lexically_normal();
}

}  // namespace app
