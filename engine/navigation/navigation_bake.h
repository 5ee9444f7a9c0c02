#pragma once
// Navigation bakes: a built navigation mesh kept in a file, so that a scene whose geometry and
// build settings have not changed loads its mesh instead of building it.
//
// File "navigation-<key as 16 hex digits>.bin", little-endian:
//   8 bytes   "GANAVBK1"
//   8 bytes   the key: a hash of the source geometry, the build settings and the mesh format
//   4 bytes   polygon count
//   4 bytes   0
//   8 bytes   size of the mesh data
//   8 bytes   hash of the mesh data
//   the mesh data (one tile as the navigation library lays it out)
// A file is used only when its key is the one asked for, its sizes and hash match and the tile's
// own counts and indices stay inside the data; anything else is refused with the reason.

#include "engine/core/result.h"
#include "engine/navigation/navigation_mesh.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::nav_bake {

std::uint64_t Key(const NavigationSource& source, const NavigationBuildSettings& settings);
std::string FileName(std::uint64_t key);

struct Bake {
    std::vector<unsigned char> data;
    int polygonCount = 0;
};
// The bake in `file` if it holds the mesh of `key`, whole and sound.
Result<Bake> Read(const std::filesystem::path& file, std::uint64_t key);
// Writes the bake into `folder` (made when missing) through a temporary file, so that a reader
// never sees half a file; returns the file written.
Result<std::filesystem::path> Write(const std::filesystem::path& folder, std::uint64_t key, int polygonCount,
                                    const std::vector<unsigned char>& data);
// Whether `data` is a tile whose counts and indices stay inside it (what the navigation library
// trusts without checking); `why` says what is wrong otherwise.
bool SoundTile(const std::vector<unsigned char>& data, std::string& why);

}  // namespace engine::nav_bake
