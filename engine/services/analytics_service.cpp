/*
 * Queues analytics events in memory and appends them to one file as JSON lines. ReportEvent only
 * stamps and queues an event; SendNow turns the whole queue into one text, writes it and syncs it,
 * and empties the queue only after every step succeeded. The queue and the last error are shared
 * without a lock, so calls must not overlap across threads.
 */
#include "engine/services/analytics_service.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

AnalyticsService::AnalyticsService(std::filesystem::path dataDir) : file_(std::move(dataDir) / "analytics.jsonl") {}

void AnalyticsService::ReportEvent(std::string name, AnalyticsParams params) {
    buffer_.push_back({std::move(name), std::move(params), UtcNow()});
}

bool AnalyticsService::SendNow() {
    ++sendRequests_;
    // An empty queue counts as success and leaves the file untouched, though the request is still
    // counted.
    if (buffer_.empty()) return true;
    std::string text;
    for (const Event& e : buffer_) {
        nlohmann::json params = nlohmann::json::array();
        for (const auto& param : e.params)  // (not a structured binding: clang 14 cannot capture one)
            std::visit([&](const auto& v) { params.push_back(nlohmann::json::array({param.first, v})); }, param.second);
        text += nlohmann::json{{"event", e.name}, {"params", params}, {"time", e.time}}.dump() + "\n";
    }

    auto fail = [&](const std::string& what) {
        const std::string message =
            "analytics events could not be written to " + file_.string() + ": " + what + " (kept for the next send)";
        // The text includes the system's reason, so a repeated failure stays quiet while a
        // different one is logged.
        if (message != lastError_) log::Warn(message);
        lastError_ = message;
        return false;
    };
    std::error_code ec;
    // The result is ignored because a missing folder makes the open below fail, which reports the
    // reason.
    std::filesystem::create_directories(file_.parent_path(), ec);
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    // One write of whole lines: a reader never sees half an event unless the disk fills up.
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Taken before the cleanup calls, which may overwrite errno.
            const std::string err = std::strerror(errno);
            // Drop a torn tail so that the next send starts on a line boundary.
            if (written > 0) {
                const off_t end = ::lseek(fd, 0, SEEK_END);
                // If 300 of 500 bytes went out, the last 300 are cut off; this relies on no other
                // writer appending meanwhile.
                [[maybe_unused]] const int rc = end >= 0 ? ::ftruncate(fd, end - static_cast<off_t>(written)) : -1;
            }
            ::close(fd);
            return fail(err);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const std::string err = std::strerror(errno);
        ::close(fd);
        return fail(err);
    }
    ::close(fd);
    buffer_.clear();
    // Lets the same failure be logged again if it returns after a success.
    lastError_.clear();
    return true;
}

}  // namespace engine
