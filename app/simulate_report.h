#pragma once
// What `simulate` prints: one line (or JSON object) per match, then a summary per level for
// designers. Texts depend only on the results, so equal results print byte-identical output.

#include "simulated_match.h"

#include <string>
#include <vector>

namespace app {

// "level 3  seed 42  win   place 1  score 5-3  knock-outs 8  (replay: --level 3 --replay 42)", or
// "... FAILED: why  (replay: ...)": the options that play the match again, to paste after
// `simulate`. Levels are counted from 0, as `play --level`.
std::string MatchLine(const MatchResult& r);
std::string MatchJson(const MatchResult& r);

struct LevelSummary {
    int level = 0;
    int matches = 0;
    int failed = 0;
    double winRate = 0.0;  // 0..1, of the matches that played out
    double meanPlace = 0.0;
    double meanPlayerSideScore = 0.0;
    double meanEnemyScore = 0.0;
    double knockOutsPerMinute = 0.0;
    double enemyScorePerMinute = 0.0;     // the knock-outs the bots' side scored
    double meanFirstScoreSeconds = -1.0;  // of the matches with a score; negative when none had one
};
// In level order.
std::vector<LevelSummary> Summarise(const std::vector<MatchResult>& results);
// `pilot` names who played ("casual", "skill 1", "idle"): the table's first line, the JSON's "pilot".
// The table: its pilot line, a row per level, then what each column means.
std::string SummaryTable(const std::vector<LevelSummary>& summary, const std::string& pilot);
std::string SummaryJson(const std::vector<LevelSummary>& summary, const std::string& pilot);

// The end of a run's output, after its per-match lines: the summary (the table after a blank
// line, or the JSON object) on standard output and the count of failed matches on standard
// error. Returns the run's exit code (1 when a match failed). The single run and the merge of its
// shards end alike through this.
int EndOfRun(const std::vector<MatchResult>& results, bool json, const std::string& pilot);

}  // namespace app
