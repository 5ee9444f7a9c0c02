// The analytics events as the service receives them: names, parameter order and values, the
// debug line, and one dispatch request per event.

#include "engine/core/log.h"
#include "engine/core/services.h"
#include "game/analytics/events_manager.h"
#include "game/analytics/lvl_events.h"
#include "game/match/game_root.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Nimbo::Analytics::EventsManager;

namespace {

// Gives each test its own analytics service writing to its own folder, registered for as long as
// the test runs. Events are checked by reading back the file the service wrote.
class AnalyticsEvents : public testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder name, so tests running side by side do not read
        // each other's events.
        dir = testing_support::ScratchDir(std::string("analytics-") +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left its file here, and old lines would upset the
        // event counts.
        fs::remove_all(dir);
        service = std::make_unique<engine::AnalyticsService>(dir);
        scope = std::make_unique<engine::ServiceScope<engine::AnalyticsService>>(*service);
    }
    void TearDown() override {
        // The registration ends before the folder goes, so nothing can reach the service through
        // the registry while its files are being removed.
        scope.reset();
        fs::remove_all(dir);
    }
    // Each line of the file is one JSON object. A half-written line makes the parser throw, which
    // fails the test.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // The members are destroyed in reverse order, so the scope goes before the service it refers
    // to even if TearDown did not run.
    fs::path dir;
    std::unique_ptr<engine::AnalyticsService> service;
    std::unique_ptr<engine::ServiceScope<engine::AnalyticsService>> scope;
};

TEST_F(AnalyticsEvents, LevelEventsLogOneLineEachAndAreSentAtOnce) {
    engine::log::Capture log;
    EventsManager::Instance().SendLevelStart(0, "Level_0", 0, 1, false, "standart");
    EventsManager::Instance().SendLevelFinish(2, "Level_2", 2, 1, "Lost", 12, 0, false, "standart");
    // The debug line puts each value straight after its name, and booleans read "False" with a
    // capital, unlike in the JSON.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "SendEvent:  level_number0 level_nameLevel_0 level_count0 level_diffstandart level_loop1 "
                  "level_randomFalse",
                  "SendEvent:  level_number2 level_nameLevel_2 level_count2 level_diffstandart level_loop1 "
                  "level_randomFalse resultLost time12 progress0"}));
    // Two events make two requests with nothing left in the buffer: each event is sent on its own
    // and not collected.
    EXPECT_EQ(service->sendRequests(), 2u);
    EXPECT_EQ(service->bufferedCount(), 0u);
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    // The parameters are a list of pairs and not an object, so this comparison also fixes their
    // order.
    EXPECT_EQ(events[0]["params"], nlohmann::json::parse(R"([["level_number", 0], ["level_name", "Level_0"],
        ["level_count", 0], ["level_diff", "standart"], ["level_loop", 1], ["level_random", false]])"));
    EXPECT_TRUE(events[0]["time"].is_string());
}

TEST_F(AnalyticsEvents, AdvertisingEventsShareOneLayoutAndWriteNoLine) {
    engine::log::Capture log;
    auto& m = EventsManager::Instance();
    m.SendAdsAvaliable(EventsManager::AdsType::inter(), "end", EventsManager::Available::not_available(), false);
    m.SendAdsStart(EventsManager::AdsType::rewarded(), "end", true, "start");
    m.SendAdsWatch(EventsManager::AdsType::rewarded(), "end", true, "watched");
    EXPECT_TRUE(log.lines().empty());
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "video_ads_available");
    EXPECT_EQ(events[0]["params"], nlohmann::json::parse(R"([["ad_type", "interstitial"], ["placement", "end"],
        ["result", "not_available"], ["connection", false]])"));
    EXPECT_EQ(events[1]["event"], "video_ads_started");
    EXPECT_EQ(events[2]["event"], "video_ads_watch");
    // Third pair, second element: the value of "result".
    EXPECT_EQ(events[2]["params"][2][1], "watched");
    EXPECT_EQ(service->sendRequests(), 3u);
}

TEST_F(AnalyticsEvents, TheBridgeReportsResultProgressAndWholeSeconds) {
    testing_support::TestWorld w;
    engine::ServiceScope<engine::AnalyticsService> inWorld(*service);  // the bridge reports in its world
    auto settings = std::make_shared<GameSettings>();
    // The debug settings fix the level to be played, so the result does not depend on saved
    // progress.
    settings->DebugSettings = {.Enabled = true, .Level = 2, .Loop = true};
    settings->LevelSettings = std::make_shared<LevelsSetting>();
    settings->LevelSettings->_levels.push_back(std::make_shared<LevelData>());
    {
        engine::World::ConstructionScope building(w.world);
        w.Create("GameRoot").AddComponent<GameRoot>().GameSettings = settings;
        w.Create("Analytics").AddComponent<Nimbo::Analytics::LvlEvents>();
    }
    w.Step();  // the game root's start subscribes the bridge
    GameRoot& root = *GameRoot::Instance();
    // The lost round comes first, then the won one, on the same bridge; a timer not restarted by
    // the second start would report 63 s instead of 59.
    for (bool won : {false, true}) {
        root.SendLevelStarted();
        w.StepSeconds(won ? 59.9 : 3.5);
        root.SendLevelFinished(won, 2);
    }
    const auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    // Six parameters are shared with the start event, so the result, the time and the progress sit
    // at 6, 7 and 8.
    auto finish = [](const nlohmann::json& e) {
        return std::tuple(e["params"][6][1].get<std::string>(), e["params"][7][1].get<int>(),
                          e["params"][8][1].get<int>());
    };
    // The file holds start, finish, start, finish, so the finishes are 1 and 3. Seconds are cut
    // and not rounded: 3.5 gives 3 and 59.9 gives 59. Progress is 0 for a loss and 100 for a win.
    EXPECT_EQ(finish(events[1]), std::tuple("Lost", 3, 0));
    EXPECT_EQ(finish(events[3]), std::tuple("Won", 59, 100));
    EXPECT_EQ(events[3]["params"][1][1], "Level_2");
}

}  // namespace
