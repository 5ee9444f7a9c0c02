#pragma once
// EventsManager: builds the game's analytics events (a name and an ordered parameter map),
// writes level events to the information log, hands each event to the analytics service and
// asks it to dispatch at once. One process-wide instance without state, created on first use.

#include "engine/services/analytics_service.h"

#include <cstdint>
#include <string>

namespace Nimbo::Analytics {

class EventsManager {
  public:
    static EventsManager& Instance();

    // Values for the advertising events' "ad_type" and "result".
    struct AdsType {
        static const std::string& inter();
        static const std::string& rewarded();
    };
    struct Available {
        static const std::string& success();
        static const std::string& not_available();
    };

    void SendLevelStart(std::int32_t level_number, const std::string& level_name, std::int32_t level_count,
                        std::int32_t level_loop, bool level_random, const std::string& level_diff);
    void SendLevelFinish(std::int32_t level_number, const std::string& level_name, std::int32_t level_count,
                         std::int32_t level_loop, const std::string& level_result, std::int32_t time,
                         std::int32_t progress, bool level_random, const std::string& level_diff);
    void SendAdsAvaliable(const std::string& ad_type, const std::string& placement, const std::string& available,
                          bool connection);
    void SendAdsStart(const std::string& ad_type, const std::string& placement, bool connection,
                      const std::string& result);
    void SendAdsWatch(const std::string& ad_type, const std::string& placement, bool connection,
                      const std::string& result);

    // Writes "SendEvent: " + for each entry " " + key + value, as one information-log line.
    void DebugLogEventsData(const engine::AnalyticsParams& eventData);

  private:
    EventsManager() = default;
    // Reports to the analytics service registered with engine::Services (dropped when there is
    // none) and asks it to send at once.
    void Send(std::string name, engine::AnalyticsParams params);
};

}  // namespace Nimbo::Analytics
