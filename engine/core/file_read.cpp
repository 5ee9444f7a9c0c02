/*
 * Reads a whole file through a single descriptor, so the type and size checks apply to the very
 * file whose bytes are then read. ReadRegularFile opens, inspects with fstat, then fills a string
 * in a loop that tolerates a size change in between. Each refusal closes the descriptor if one was
 * opened and returns an Error whose text is built by the small naming helpers.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::filesystem::file_type TypeOfMode(mode_t mode) {
    using std::filesystem::file_type;
    if (S_ISREG(mode)) return file_type::regular;
    if (S_ISDIR(mode)) return file_type::directory;
    if (S_ISFIFO(mode)) return file_type::fifo;
    if (S_ISCHR(mode)) return file_type::character;
    if (S_ISBLK(mode)) return file_type::block;
    if (S_ISSOCK(mode)) return file_type::socket;
    return file_type::unknown;
}

// Picks the largest unit that divides the size exactly, so no rounding hides the true limit:
// 2097152 gives "2 MiB", 2048 gives "2 KiB", and 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string DescribeFileType(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::regular:
            return "a regular file";
        case file_type::directory:
            return "a folder";
        case file_type::symlink:
            return "a symbolic link";
        case file_type::block:
            return "a block device";
        case file_type::character:
            return "a character device";
        case file_type::fifo:
            return "a FIFO";
        case file_type::socket:
            return "a socket";
        case file_type::not_found:
            return "nothing (no such file)";
        default:
            return "a file of unknown type";
    }
}

Result<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is copied first because building the message may call functions that overwrite it.
        const int err = errno;
        if (err == ELOOP) return Error{"expected a regular file, got a loop of symbolic links"};
        if (err == ENOENT) return Error{"expected an existing file"};
        return Error{std::string("expected a readable file (") + std::strerror(err) + ")"};
    }
    // Zeroed so that the mode is defined even when fstat fails; a zero mode matches no test in
    // TypeOfMode and is reported as unknown.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const auto type = TypeOfMode(st.st_mode);
        ::close(fd);
        return Error{"expected a regular file, got " + DescribeFileType(type)};
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return Error{"expected a file of at most " + SizeText(maxBytes) + ", got " +
                     std::to_string(static_cast<long long>(st.st_size)) + " bytes"};
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Read until end of file, never past maxBytes (the file may grow while we read).
    while (true) {
        // A full buffer does not prove end of file, so it grows until read returns 0. The cap is
        // one byte above the limit: filling that byte proves the file is too large. With a limit
        // of 10000 and a 3000-byte file, the buffer grows to 6000, the next read returns 0 and the
        // text is cut back to 3000.
        if (got == text.size()) {
            if (text.size() >= maxBytes + 1) break;
            text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0) {
            // A signal interrupted the call before it moved data, so the same read is tried again.
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Error{std::string("expected a readable file (") + std::strerror(err) + ")"};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) return Error{"expected a file of at most " + SizeText(maxBytes) + ", got more"};
    text.resize(got);
    return text;
}

}  // namespace engine
