#pragma once
// A fingerprint of the designer data: every regular file under the assets folder, by its path
// relative to the folder and its bytes, in path order. Two runs whose fingerprints differ played
// different data, so their results must not be put together (shards of a simulation, replays).

#include "engine/core/result.h"

#include <filesystem>
#include <string>

namespace app {

// 16 hexadecimal digits (a 64-bit FNV-1a over the paths and contents). An unreadable folder or
// file is an error naming it.
engine::Result<std::string> DesignerDataHash(const std::filesystem::path& assetsDir);

}  // namespace app
