#pragma once
// How every message names a file: as it is when it is plain text, and otherwise quoted with its
// control characters, quotes and backslashes escaped (JSON's way), so that a file name holding a
// newline never splits a message's line and no name can pass for another.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// "assets/levels/level1.json" stays as it is; "a\nb.json" becomes "\"a\\nb.json\"".
std::string PathText(std::string_view path);
std::string PathText(const std::filesystem::path& path);
inline std::string PathText(const std::string& path) { return PathText(std::string_view(path)); }
inline std::string PathText(const char* path) { return PathText(std::string_view(path)); }

}  // namespace engine
