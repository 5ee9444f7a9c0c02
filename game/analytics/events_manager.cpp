/*
 * Turns level and advertising happenings into named events with ordered parameters and passes them
 * to the analytics service registered at that moment. Each sender builds its list with LevelParams
 * or AdsParams and ends in Send, which reports the event and asks for dispatch. Level events are
 * written to the log before that, so their log line appears even when no service is there to take
 * the event.
 */
#include "game/analytics/events_manager.h"

#include "engine/core/log.h"
#include "engine/core/services.h"

namespace Nimbo::Analytics {

EventsManager& EventsManager::Instance() {
    // It keeps no state of its own (events go to the current world's analytics service), so worlds
    // may share it; the first use creates it, safely from any thread.
    static EventsManager instance;
    return instance;
}

// The local static is built on the first call and lives until the program ends, so callers may
// keep the reference. The three functions below work the same way.
const std::string& EventsManager::AdsType::inter() {
    static const std::string v = "interstitial";
    return v;
}
const std::string& EventsManager::AdsType::rewarded() {
    static const std::string v = "rewarded";
    return v;
}
const std::string& EventsManager::Available::success() {
    static const std::string v = "success";
    return v;
}
const std::string& EventsManager::Available::not_available() {
    static const std::string v = "not_available";
    return v;
}

namespace {
// level_diff stands before level_loop here but last in the senders' parameter lists. The three
// integers share one type, so swapping them would compile and show up only in the reported data.
engine::AnalyticsParams LevelParams(std::int32_t level_number, const std::string& level_name, std::int32_t level_count,
                                    const std::string& level_diff, std::int32_t level_loop, bool level_random) {
    return {{"level_number", level_number}, {"level_name", level_name}, {"level_count", level_count},
            {"level_diff", level_diff},     {"level_loop", level_loop}, {"level_random", level_random}};
}
// The advertising events share these four keys in this order, so only the event name tells them
// apart.
engine::AnalyticsParams AdsParams(const std::string& ad_type, const std::string& placement, const std::string& result,
                                  bool connection) {
    return {{"ad_type", ad_type}, {"placement", placement}, {"result", result}, {"connection", connection}};
}
}  // namespace

void EventsManager::SendLevelStart(std::int32_t level_number, const std::string& level_name, std::int32_t level_count,
                                   std::int32_t level_loop, bool level_random, const std::string& level_diff) {
    auto params = LevelParams(level_number, level_name, level_count, level_diff, level_loop, level_random);
    // Has to come before the move into Send, after which params can no longer be relied on to hold
    // the entries.
    DebugLogEventsData(params);
    Send("level_start", std::move(params));
}

void EventsManager::SendLevelFinish(std::int32_t level_number, const std::string& level_name, std::int32_t level_count,
                                    std::int32_t level_loop, const std::string& level_result, std::int32_t time,
                                    std::int32_t progress, bool level_random, const std::string& level_diff) {
    auto params = LevelParams(level_number, level_name, level_count, level_diff, level_loop, level_random);
    // These three follow the six shared entries and are added before logging, so the log line and
    // the event agree.
    params.emplace_back("result", level_result);
    params.emplace_back("time", time);
    params.emplace_back("progress", progress);
    DebugLogEventsData(params);
    Send("level_finish", std::move(params));
}

void EventsManager::SendAdsAvaliable(const std::string& ad_type, const std::string& placement,
                                     const std::string& available, bool connection) {
    Send("video_ads_available", AdsParams(ad_type, placement, available, connection));
}

// Here connection comes before result; AdsParams takes them the other way round.
void EventsManager::SendAdsStart(const std::string& ad_type, const std::string& placement, bool connection,
                                 const std::string& result) {
    Send("video_ads_started", AdsParams(ad_type, placement, result, connection));
}

void EventsManager::SendAdsWatch(const std::string& ad_type, const std::string& placement, bool connection,
                                 const std::string& result) {
    Send("video_ads_watch", AdsParams(ad_type, placement, result, connection));
}

// Key and value are joined without a separator: level_number 3 and level_random false give "
// level_number3 level_randomFalse".
void EventsManager::DebugLogEventsData(const engine::AnalyticsParams& eventData) {
    std::string text;
    for (const auto& [key, value] : eventData) {
        text += ' ';
        text += key;
        // A further value type would need its own branch, since std::get throws when the variant
        // holds something other than a string.
        if (auto* i = std::get_if<std::int32_t>(&value))
            text += std::to_string(*i);
        else if (auto* b = std::get_if<bool>(&value))
            text += *b ? "True" : "False";
        else
            text += std::get<std::string>(value);
    }
    engine::log::Info("SendEvent: " + text);
}

void EventsManager::Send(std::string name, engine::AnalyticsParams params) {
    // Looked up for each event rather than kept, so a service registered later is used from the
    // next event on.
    auto* service = engine::Services::Find<engine::AnalyticsService>();
    if (!service) return;  // no service in this run: the event goes nowhere, as without a network
    service->ReportEvent(std::move(name), std::move(params));
    service->SendNow();
}

}  // namespace Nimbo::Analytics
