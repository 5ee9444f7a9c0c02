#pragma once
// Reading a whole outside file (designer data, the preferences file) without trusting what it is.
//
// Only a regular file is read: a folder, a FIFO, a device or a socket is refused without
// waiting (the file is opened non-blocking and inspected through the open descriptor, so a file
// swapped for a FIFO after a check cannot block either), and so is a file larger than
// `maxBytes`. A symlink is followed; a loop of links is refused. Errors say what was expected
// ("a regular file, got a FIFO") and never throw.

#include "engine/core/result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// "a FIFO", "a folder", "a character device", ... for the file type of `status`; used in error
// lines about files that are not regular.
std::string DescribeFileType(std::filesystem::file_type type);

}  // namespace engine
