#pragma once
// What a `tune` run measured per level, its table for the terminal and its report page.

#include "html_report.h"
#include "simulated_match.h"
#include "tune_search.h"

#include <optional>
#include <string>
#include <vector>

namespace app {

struct TunedLevel {
    int level = 0;
    double target = 0.0, tolerance = 0.0;
    TuneResult result;
    bool idleChecked = false;
    TuneTry idle;
    double enemyPerMinute = 0.0;  // the bots' side's knock-outs per minute, at the difficulty found
    // Kept only for the report page: the matches of each try (in the order of result.tries) and
    // of the level as its file has it (for --check: the one try).
    std::vector<std::vector<MatchResult>> tryMatches;
    std::vector<MatchResult> before;
};

struct TuneTable {
    std::string text;     // as the terminal prints it
    bool missed = false;  // a level missed its target, was unreachable, or the idle player won too often
};
// `idleAtMost`: the target's bound on the idle player's wins, if it has one.
TuneTable MakeTuneTable(const std::string& profile, bool check, const std::vector<TunedLevel>& levels,
                        std::optional<double> idleAtMost);

// The page: for a search, the profile's win rate before (the level files as they were) and after
// (the difficulty found) over the target band; for --check, the levels as they are. Then the
// search's tries and the terminal's table.
std::string TunePage(const ReportHeader& header, const std::string& profile, bool check,
                     const std::vector<TunedLevel>& levels, const std::string& table);

}  // namespace app
