#pragma once
// A scratch folder of one test process: the temporary folder's "ga-<name>-<process id>", so that
// two test runs on one machine (two checkouts, two presets at once) never share one.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

inline std::filesystem::path ScratchDir(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           ("ga-" + std::string(name) + "-" + std::to_string(static_cast<long>(::getpid())));
}

}  // namespace testing_support
