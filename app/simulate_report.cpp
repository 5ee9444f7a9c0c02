/*
 * Turns match results into the text and JSON that a simulation prints. Each match becomes one line
 * by itself, while Summarise folds the whole list into one record per level, which the table and
 * JSON writers then format. EndOfRun joins these steps and derives the exit code. Two conventions
 * run through the code: a non-empty failure string marks a failed match, and a negative
 * first-score time means that nobody scored.
 */
#include "simulate_report.h"

#include "commands.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>

namespace app {
namespace {

// Output beyond 255 characters is cut off by snprintf. Text of unknown length, such as a failure
// reason or the pilot's name, is therefore joined with + by the callers instead of being passed
// through here.
std::string Format(const char* format, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Two decimals, so that the JSON text does not depend on how doubles print.
double Round2(double v) {
    // Adds half a unit away from zero and lets the cast truncate: 1.239 gives 123.9 + 0.5 = 124.4,
    // then 124, then 1.24; -1.239 gives -1.24 in the same way. The scaled value has to fit a long
    // long.
    return static_cast<double>(static_cast<long long>(v * 100.0 + (v < 0 ? -0.5 : 0.5))) / 100.0;
}

// What each column of the summary table means, printed under it.
constexpr const char* kSummaryLegend =
    "\n"
    "failed            matches that broke a rule of the game or never ended (left out of the other columns)\n"
    "win rate          matches the player won: first place with at least one point\n"
    "mean place        the player's place at the end, 1 = first\n"
    "player side       mean score of the player and the allies together\n"
    "enemies           mean score of the enemies together\n"
    "knock-outs/min    knock-outs (of either side) per minute of play\n"
    "enemies' k-o/min  knock-outs scored by the enemies per minute of play\n"
    "first score (s)   mean seconds from the countdown's end to the match's first point (-: nobody scored)\n";

}  // namespace

std::string MatchLine(const MatchResult& r) {
    // %llu needs exactly this type, whereas a 64-bit seed type may be unsigned long on some
    // platforms.
    const auto seed = static_cast<unsigned long long>(r.seed);
    const std::string head = Format("level %d  seed %llu  ", r.level, seed);
    const std::string replay = Format("  (replay: --level %d --replay %llu)", r.level, seed);
    if (!r.failure.empty()) return head + "FAILED: " + r.failure + replay;
    return head +
           Format("%-4s  place %d  score %d-%d  knock-outs %d", r.won ? "win" : "loss", r.place, r.playerSideScore,
                  r.enemyScore, r.knockOuts) +
           replay;
}

std::string MatchJson(const MatchResult& r) {
    // ordered_json prints keys in the order they are added; the plain json type would sort them by
    // name.
    nlohmann::ordered_json j;
    j["level"] = r.level;
    j["seed"] = r.seed;
    // A failed match ends here with level, seed and error, so readers must not expect the score
    // fields.
    if (!r.failure.empty()) {
        j["error"] = r.failure;
        return j.dump();
    }
    j["result"] = r.won ? "win" : "loss";
    j["place"] = r.place;
    j["score"] = {{"player_side", r.playerSideScore}, {"enemies", r.enemyScore}};
    j["knock_outs"] = r.knockOuts;
    j["seconds"] = Round2(r.seconds);
    if (r.firstScoreSeconds >= 0.0) j["first_score_seconds"] = Round2(r.firstScoreSeconds);
    return j.dump();
}

// Works in two passes: the first adds up totals per level, the second divides them. The std::map
// gives the level order, whatever order the results come in.
std::vector<LevelSummary> Summarise(const std::vector<MatchResult>& results) {
    struct Sums {
        // There are separate divisors: played leaves out failed matches, and scored counts the
        // played matches in which somebody scored.
        int matches = 0, failed = 0, played = 0, wins = 0, scored = 0;
        double place = 0, player = 0, enemies = 0, knockOuts = 0, minutes = 0, firstScore = 0;
    };
    std::map<int, Sums> byLevel;
    for (const MatchResult& r : results) {
        Sums& s = byLevel[r.level];
        ++s.matches;
        if (!r.failure.empty()) {
            ++s.failed;
            continue;
        }
        ++s.played;
        s.wins += r.won;
        s.place += r.place;
        s.player += r.playerSideScore;
        s.enemies += r.enemyScore;
        s.knockOuts += r.knockOuts;
        s.minutes += r.seconds / 60.0;
        if (r.firstScoreSeconds >= 0.0) {
            ++s.scored;
            s.firstScore += r.firstScoreSeconds;
        }
    }
    std::vector<LevelSummary> out;
    for (const auto& [level, s] : byLevel) {
        LevelSummary l;
        l.level = level;
        l.matches = s.matches;
        l.failed = s.failed;
        // When every match of a level failed, the averages keep their defaults, which avoids
        // dividing by zero.
        if (s.played > 0) {
            const double n = s.played;
            l.winRate = s.wins / n;
            l.meanPlace = s.place / n;
            l.meanPlayerSideScore = s.player / n;
            l.meanEnemyScore = s.enemies / n;
            // Divides total knock-outs by total minutes, so long matches weigh more. With 6 in one
            // minute and 2 in three minutes the rate is 8 / 4 = 2, not the mean of the two rates.
            l.knockOutsPerMinute = s.minutes > 0.0 ? s.knockOuts / s.minutes : 0.0;
            l.enemyScorePerMinute = s.minutes > 0.0 ? s.enemies / s.minutes : 0.0;
        }
        if (s.scored > 0) l.meanFirstScoreSeconds = s.firstScore / s.scored;
        out.push_back(l);
    }
    return out;
}

std::string SummaryTable(const std::vector<LevelSummary>& summary, const std::string& pilot) {
    std::string out = "pilot: " + pilot + "\n";
    out +=
        "level  matches  failed  win rate  mean place  player side  enemies  knock-outs/min  enemies' k-o/min  "
        "first score (s)\n";
    for (const LevelSummary& l : summary) {
        // The field widths repeat those of the heading, so a renamed column needs its width
        // changed here too. The win rate takes 7 characters plus the percent sign to fill 8.
        out += Format("%5d  %7d  %6d  %7.1f%%  %10.2f  %11.2f  %7.2f  %14.2f  %16.2f  ", l.level, l.matches, l.failed,
                      l.winRate * 100.0, l.meanPlace, l.meanPlayerSideScore, l.meanEnemyScore, l.knockOutsPerMinute,
                      l.enemyScorePerMinute);
        out += l.meanFirstScoreSeconds >= 0.0 ? Format("%15.2f\n", l.meanFirstScoreSeconds) : Format("%15s\n", "-");
    }
    return out + kSummaryLegend;
}

std::string SummaryJson(const std::vector<LevelSummary>& summary, const std::string& pilot) {
    // Made an array explicitly, so that an empty summary prints as [] and not as null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelSummary& l : summary) {
        nlohmann::ordered_json j;
        j["level"] = l.level;
        j["matches"] = l.matches;
        j["failed"] = l.failed;
        // A fraction with two decimals, coarser than the table: 0.625 is written as 0.63 here and
        // as 62.5% there.
        j["win_rate"] = Round2(l.winRate);
        j["mean_place"] = Round2(l.meanPlace);
        j["mean_score"] = {{"player_side", Round2(l.meanPlayerSideScore)}, {"enemies", Round2(l.meanEnemyScore)}};
        j["knock_outs_per_minute"] = Round2(l.knockOutsPerMinute);
        j["enemy_knock_outs_per_minute"] = Round2(l.enemyScorePerMinute);
        if (l.meanFirstScoreSeconds >= 0.0) j["mean_first_score_seconds"] = Round2(l.meanFirstScoreSeconds);
        levels.push_back(j);
    }
    nlohmann::ordered_json j;
    j["pilot"] = pilot;
    j["summary"] = levels;
    return j.dump();
}

int EndOfRun(const std::vector<MatchResult>& results, bool json, const std::string& pilot) {
    const auto summary = Summarise(results);
    // The text goes in as an argument because the table contains percent signs. The temporary
    // strings behind c_str() live until the printf call is complete.
    std::printf("%s",
                json ? (SummaryJson(summary, pilot) + "\n").c_str() : ("\n" + SummaryTable(summary, pilot)).c_str());
    std::size_t failed = 0;
    for (const MatchResult& r : results) failed += !r.failure.empty();
    // Goes to standard error so that standard output stays pure JSON lines under --json.
    if (failed > 0) std::fprintf(stderr, "simulate: %zu of %zu matches failed\n", failed, results.size());
    return failed > 0 ? kExitRuntime : kExitOk;
}

}  // namespace app
