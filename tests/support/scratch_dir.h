#pragma once
// A scratch folder of one test process: the temporary folder's "ga-<name>-<process id>", so that
// two test runs on one machine (two checkouts, two presets at once) never share one. Every path
// handed out is removed (with what is in it) when the process that asked for it exits normally,
// so test runs leave nothing behind even where a test stops half-way; a process forked from it
// (a death test's child) removes nothing of its parent's.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testing_support {

namespace scratch_detail {

struct Handed {
    std::mutex mutex;
    std::vector<std::filesystem::path> paths;
    pid_t owner = ::getpid();
    ~Handed() {
        if (::getpid() != owner) return;
        for (const auto& p : paths) {
            std::error_code ignored;
            std::filesystem::remove_all(p, ignored);
        }
    }
};

inline Handed& handed() {
    static Handed h;
    return h;
}

}  // namespace scratch_detail

// `name` is one folder name: a "/" in it (a parameterised test's name) becomes "-".
inline std::filesystem::path ScratchDir(std::string_view name) {
    std::string leaf = "ga-" + std::string(name) + "-" + std::to_string(static_cast<long>(::getpid()));
    std::replace(leaf.begin(), leaf.end(), '/', '-');
    auto path = std::filesystem::temp_directory_path() / leaf;
    auto& h = scratch_detail::handed();
    const std::lock_guard<std::mutex> lock(h.mutex);
    if (std::find(h.paths.begin(), h.paths.end(), path) == h.paths.end()) h.paths.push_back(path);
    return path;
}

}  // namespace testing_support
