#pragma once
// The designers' report page: one self-contained HTML file (no script, font or image from
// elsewhere; the charts are inline SVG drawn here) of a simulation's results:
//   - win rate per level, one line per series (a pilot profile or skill played), with its 95%
//     interval (Wilson's) as a band, and, for a tuning run, the target and its tolerance behind;
//   - the mean scores of the player's side and of the enemies per level;
//   - knock-outs per minute and the mean time to the first score per level;
//   - the player's place per level as small histograms;
//   - the summary table, exactly as the terminal prints it;
//   - for a tuning run, the search's trials per level and the run's own table.
// Lines differ by marker and dash as well as colour, every chart has axis labels with units and a
// legend, and each point's <title> gives its numbers on hover. Each point also carries data-chart,
// data-series, data-level and data-value attributes, so a test can read the numbers back. The
// page is well-formed XML, so any XML reader parses it.

#include "simulated_match.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ReportSeries {
    std::string name;  // "scripted pilot, skill 1"
    std::vector<MatchResult> results;
};

// The target of a tuning run for one level: the wanted win rate and the tolerance around it.
struct ReportTarget {
    int level = 0;
    double winRate = 0.0;
    double tolerance = 0.0;
};

// One try of a tuning run's search: a difficulty, the matches played at it and the wins.
struct ReportTrial {
    int level = 0;
    int index = 0;  // the try's place in its level's search, from 1
    float difficulty = 0.0f;
    int matches = 0;
    int wins = 0;
    bool chosen = false;  // the try whose difficulty the run proposes (or, for a miss, the nearest)
};

// What a tuning run adds to the page: the target band behind the win rate, the search's trials
// (a small chart per level, and a table) and the run's own table as the terminal printed it.
struct ReportTuning {
    std::vector<ReportTarget> targets;
    std::vector<ReportTrial> trials;
    std::string table;
};

struct ReportHeader {
    std::string title = "Simulation report";
    std::vector<std::pair<std::string, std::string>> facts;  // shown in order: ("seed", "7"), ...
};

// The page's text. Pure: the same arguments give the same page.
std::string HtmlReport(const ReportHeader& header, const std::vector<ReportSeries>& series,
                       const ReportTuning& tuning = {});

// The trials of a tuning run: per level, win rate over the difficulty tried, each try with its
// 95% interval and its order in the search, the target band behind; then every try as a table
// row. Empty without trials. Each try's marker carries data-chart="trials", data-level, data-try,
// data-difficulty and data-value (the win rate in %), as the level charts' points do.
std::string TrialsSection(const std::vector<ReportTrial>& trials, const std::vector<ReportTarget>& targets);

// Writes the page to `file` (through a temporary beside it, renamed into place). An error names the
// file and what failed.
std::optional<std::string> WriteHtmlReport(const std::filesystem::path& file, const std::string& page);

// The 95% Wilson score interval of `wins` out of `n` (n > 0), as {low, high} in 0..1.
std::pair<double, double> WilsonInterval(int wins, int n);

}  // namespace app
