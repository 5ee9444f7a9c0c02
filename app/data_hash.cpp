/*
 * Lists the regular files under a folder, sorts their relative names, then mixes each file's name,
 * bytes and length into one running 64-bit value. A folder that cannot be listed or a file that
 * cannot be opened gives an error instead.
 */
#include "data_hash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace app {
namespace {

constexpr std::uint64_t kOffset = 14695981039346656037ull, kPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // Plain char may be signed; without the cast a byte from 0x80 up would be sign-extended
        // and change the high bits too.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= kPrime;
    }
}

}  // namespace

engine::Result<std::string> DesignerDataHash(const std::filesystem::path& assetsDir) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<std::string> files;
    // The assets folder may be a link (the build tree links it); links below it are followed too.
    for (fs::recursive_directory_iterator it(assetsDir, fs::directory_options::follow_directory_symlink, error), end;
         !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), assetsDir, error).generic_string());
    if (error) return engine::Error{"\"" + assetsDir.string() + "\": cannot read the folder (" + error.message() + ")"};
    // The iterator's order is unspecified, so unsorted names could give different hashes for the
    // same data.
    std::sort(files.begin(), files.end());

    std::uint64_t hash = kOffset;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        Mix(hash, name.c_str(), name.size() + 1);  // the terminating zero keeps "ab"+"c" apart from "a"+"bc"
        std::ifstream in(assetsDir / name, std::ios::binary);
        if (!in) return engine::Error{"\"" + (assetsDir / name).string() + "\": cannot read the file"};
        std::uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read normally comes up short and fails the stream; gcount still tells how
            // many bytes arrived, so the tail is mixed in before the loop ends.
            const auto got = static_cast<std::size_t>(in.gcount());
            Mix(hash, buffer.data(), got);
            size += got;
        }
        const std::string length = std::to_string(size);  // as text: the same on every machine
        Mix(hash, length.c_str(), length.size() + 1);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text);
}

}  // namespace app
