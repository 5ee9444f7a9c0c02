#pragma once
// The local analytics service. Events are reported with an ordered parameter map and buffered;
// SendNow appends every buffered event durably (written, flushed and fsync'ed) to
// `analytics.jsonl` in the data folder, one JSON object per line:
//
//   {"event":"level_start","params":[["level_number",3],["level_name","Level_3"],...],
//    "time":"2026-12-23T10:15:02Z"}
//
// Parameters are a list of [key, value] pairs so that their order survives any JSON reader.
// A failed write is logged once (per distinct failure) and the events stay buffered for the
// next send; the service never throws and never blocks the caller beyond the write itself.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<std::int32_t, bool, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsService {
  public:
    explicit AnalyticsService(std::filesystem::path dataDir);

    void ReportEvent(std::string name, AnalyticsParams params);
    // Returns true when every buffered event reached the disk.
    bool SendNow();

    std::size_t bufferedCount() const { return buffer_.size(); }
    std::size_t sendRequests() const { return sendRequests_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    struct Event {
        std::string name;
        AnalyticsParams params;
        std::string time;  // UTC, ISO 8601, when reported
    };
    std::filesystem::path file_;
    std::vector<Event> buffer_;
    std::size_t sendRequests_ = 0;
    std::string lastError_;
};

}  // namespace engine
