#include "engine/core/preferences.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// A preferences file holds a handful of integers; anything larger is not ours.
constexpr std::size_t kMaxPreferencesBytes = 64u * 1024u;

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // also a link to nothing: nothing stored yet
    // Only a regular file is read, without waiting (a FIFO) or reading without end (a device).
    auto text = ReadRegularFile(file_, kMaxPreferencesBytes);
    if (!text) {
        log::Warn("preferences file " + file_.string() + " cannot be read (" + text.error().message +
                  "); starting empty");
        return;
    }
    auto doc = nlohmann::json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Warn("preferences file " + file_.string() +
                  " cannot be read (expected a JSON object of integers); starting empty");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        // Stored values are 32-bit: a larger one must not wrap into some other value.
        if (value.is_number_integer() &&
            (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                        : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                              value.get<std::int64_t>() <= std::numeric_limits<int>::max()))
            values_[key] = static_cast<int>(value.get<std::int64_t>());
        else
            log::Warn("preferences file " + file_.string() + ": /" + key +
                      ": expected a whole number from -2147483648 to 2147483647; ignored");
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Preferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    return Write();
}

void Preferences::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        Write();
    }
}

bool Preferences::Write() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    const std::string text = doc.dump(2) + "\n";

    auto fail = [&](const std::string& what) {
        const std::string message = "preferences file " + file_.string() + " could not be written: " + what;
        if (message != lastWriteError_) log::Warn(message);
        lastWriteError_ = message;
        return false;
    };

    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // A temporary of its own for every write: two processes writing at once each rename a
    // complete file into place, and the last rename wins whole.
    std::string tmpName = file_.string() + ".XXXXXX";
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    const std::filesystem::path tmp = tmpName;
    ::fchmod(fd, 0644);  // mkostemp creates the file for its owner only
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string err = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail(err);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string err = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), file_.c_str()) != 0) {
        const std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return fail(err);
    }
    // Make the rename itself durable.
    if (file_.has_parent_path()) {
        const int dfd = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    lastWriteError_.clear();
    return true;
}

std::filesystem::path Preferences::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "grapple-arena";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "grapple-arena";
    return std::filesystem::current_path() / "grapple-arena-data";
}

}  // namespace engine
