// The local analytics service: durable JSON Lines, events kept across a failed write.

#include "engine/services/analytics_service.h"
#include "engine/core/log.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(AnalyticsService, AFailedWriteIsWarnedOnceAndLosesNothing) {
    const fs::path base = testing_support::ScratchDir("analytics-service");
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path dataDir = base / "data";
    // A regular file at this path blocks the directory the service wants, so writes fail without
    // relying on permissions. The temporary stream closes at the end of the statement, before the
    // service exists.
    std::ofstream(dataDir) << "a file where the data folder should be";

    engine::AnalyticsService service(dataDir);
    engine::log::Capture log;
    service.ReportEvent("level_start", {{"level_number", 1}, {"level_random", false}});
    EXPECT_FALSE(service.SendNow());
    service.ReportEvent("level_finish", {{"result", std::string("Won")}});
    EXPECT_FALSE(service.SendNow());
    // One event kept from the first failed send plus the one reported after it: a count of 2 shows
    // that a failure neither drops nor duplicates what is buffered.
    EXPECT_EQ(service.bufferedCount(), 2u);
    std::size_t warnings = 0;
    for (const auto& line : log.lines()) warnings += line.find("analytics events could not be written") != line.npos;
    EXPECT_EQ(warnings, 1u);

    fs::remove(dataDir);  // the folder becomes writable: everything kept goes out, in order
    EXPECT_TRUE(service.SendNow());
    EXPECT_EQ(service.bufferedCount(), 0u);
    std::ifstream in(dataDir / "analytics.jsonl");
    std::vector<std::string> names;
    // Each line has to be a complete JSON document by itself, since parse throws on anything
    // malformed.
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_finish"}));
    fs::remove_all(base);
}
