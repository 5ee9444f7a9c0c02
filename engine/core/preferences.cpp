#include "engine/core/preferences.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        log::Warn("preferences file " + file_.string() +
                  " cannot be read (expected a JSON object of integers); starting empty");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer())
            values_[key] = value.get<int>();
        else
            log::Warn("preferences file " + file_.string() + ": /" + key + " is not an integer; ignored");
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
    const std::filesystem::path tmp = file_.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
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
