#include "engine/core/preferences.h"

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/path_text.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// A preferences file holds a handful of integers; anything larger is not ours.
constexpr std::size_t kMaxPreferencesBytes = 64u * 1024u;

// A temporary no writer renames within this time is one whose writer died (a write takes
// milliseconds; the process id in a name may have been reused by another process since).
constexpr auto kStaleAfter = std::chrono::minutes(1);

// The random part mkostemp puts in place of "XXXXXX".
bool IsRandomPart(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The writer's process id in a temporary's name after "<file>." ("<pid>.XXXXXX"): 0 for an
// older temporary without one ("XXXXXX"), -1 for a name that is no temporary of ours.
long WriterOf(std::string_view rest) {
    if (IsRandomPart(rest)) return 0;
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 9 || !IsRandomPart(rest.substr(dot + 1))) return -1;
    long pid = 0;
    for (char c : rest.substr(0, dot)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid > 0 ? pid : -1;
}

bool ProcessIsGone(long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

void Preferences::RemoveStaleTemporaries() const {
    namespace fs = std::filesystem;
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    const std::string prefix = file_.filename().string() + ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;  // no folder yet: nothing was ever written
    const auto now = fs::file_time_type::clock::now();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const long writer = WriterOf(std::string_view(name).substr(prefix.size()));
        if (writer < 0) continue;
        std::error_code sec;
        if (!it->is_regular_file(sec) || sec) continue;  // a temporary is a regular file (never a link)
        const auto written = fs::last_write_time(it->path(), sec);
        const bool old = !sec && now - written > kStaleAfter;
        // A younger temporary with this process's id is one of its own writes in flight.
        if (old || (writer > 0 && writer != static_cast<long>(::getpid()) && ProcessIsGone(writer)))
            fs::remove(it->path(), sec);
    }
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    RemoveStaleTemporaries();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;  // also a link to nothing: nothing stored yet
    // Only a regular file is read, without waiting (a FIFO) or reading without end (a device).
    auto text = ReadRegularFile(file_, kMaxPreferencesBytes);
    if (!text) {
        log::Warn("preferences file " + PathText(file_) + " cannot be read (" + text.error().message +
                  "); starting empty");
        return;
    }
    auto doc = nlohmann::json::parse(text.value(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        log::Warn("preferences file " + PathText(file_) +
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
        else {
            log::Warn("preferences file " + PathText(file_) + ": /" + key +
                      ": expected a whole number from -2147483648 to 2147483647; ignored");
            others_[key] = value.dump();
        }
    }
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Preferences::HoldsOther(std::string_view key) const { return others_.find(key) != others_.end(); }

bool Preferences::SetInt(std::string_view key, int value) { return SetInts({{key, value}}); }

bool Preferences::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    for (const auto& [key, value] : values) {
        if (auto it = others_.find(key); it != others_.end()) others_.erase(it);
        values_[std::string(key)] = value;
    }
    return Write();
}

void Preferences::DeleteKey(std::string_view key) {
    const auto other = others_.find(key);
    const auto it = values_.find(key);
    if (other == others_.end() && it == values_.end()) return;
    if (other != others_.end()) others_.erase(other);
    if (it != values_.end()) values_.erase(it);
    Write();
}

bool Preferences::Write() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    // Values this store does not read go back as they were read (they parsed then, so they parse now).
    for (auto& [k, text] : others_) doc[k] = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    const std::string text = doc.dump(2) + "\n";

    auto fail = [&](const std::string& what) {
        const std::string message = "preferences file " + PathText(file_) + " could not be written: " + what;
        if (message != lastWriteError_) log::Warn(message);
        lastWriteError_ = message;
        return false;
    };

    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // A temporary of its own for every write: two processes writing at once each rename a
    // complete file into place, and the last rename wins whole.
    std::string tmpName = file_.string() + "." + std::to_string(::getpid()) + ".XXXXXX";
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

int ReadCheckedInt(Preferences& p, std::string_view key, int low, int high, int fallback, std::string_view expected) {
    if (p.HoldsOther(key)) {  // already warned about when the file was read
        (void)p.SetInt(key, fallback);
        return fallback;
    }
    if (!p.HasKey(key)) return fallback;
    const int v = p.GetInt(key);
    if (v >= low && v <= high) return v;
    log::Warn("preferences file " + PathText(p.file()) + ": /" + std::string(key) + ": expected " +
              std::string(expected) + ", got " + std::to_string(v) + "; using " + std::to_string(fallback));
    (void)p.SetInt(key, fallback);
    return fallback;
}

std::filesystem::path Preferences::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "grapple-arena";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "grapple-arena";
    return std::filesystem::current_path() / "grapple-arena-data";
}

}  // namespace engine
