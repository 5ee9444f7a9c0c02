// `tune`: per level, the Difficulty whose measured win rate meets a target curve; `tune --check`
// measures the levels as they are against it. See commands.h and README.

#include "commands.h"
#include "data_hash.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "game/settings/difficulty_target.h"
#include "game/settings/settings.h"
#include "level_file_edit.h"
#include "pilot_profile.h"
#include "simulated_match.h"
#include "tune_report.h"
#include "tune_search.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace app {
namespace {

// "[#####.......] level 3 of 20, try 2, 140 matches" on standard error, redrawn in place.
void DrawProgress(int done, int total, int level, int tries, int matches) {
    constexpr int kWidth = 24;
    // Whole cells, rounded down: 3 of 20 levels done fill 3 * 24 / 20 = 3 of 24. A total of zero
    // draws a full bar.
    const int filled = total ? done * kWidth / total : kWidth;
    std::fprintf(stderr, "\r\033[K[%s%s] level %d (%d of %d), try %d, %d matches",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), level, done + 1, total, tries,
                 matches);
    std::fflush(stderr);
}

// Binary mode keeps the bytes and line ends as they are in the file. A file that cannot be opened
// reads as empty text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Inputs are checked first, so that bad ones end the run before a match is played. Then each level
// is measured or searched into a TunedLevel, and the table, the report page and the level files
// are made from those, in that order.
int Tune(const CommonOptions& options, const TuneOptions& tune) {
    // The target curve, read as designer data from its own folder.
    const std::filesystem::path targetFile = std::filesystem::absolute(tune.target);
    // The database is rooted at the target's own folder, so the bare file name is its asset path.
    // Made absolute first, because a plain "target.json" has no parent folder to use as the root.
    engine::data::AssetDatabase targetDb(targetFile.parent_path());
    const auto loaded = targetDb.Load<DifficultyTarget>(targetFile.filename().string());
    if (!loaded) {
        std::fprintf(stderr, "tune: --target: %s\n", loaded.error().message.c_str());
        return kExitBadInput;
    }
    const DifficultyTarget& target = *loaded.value();
    const auto figures = FiguresForProfile(target.Profile);
    if (!figures) return kExitBadInput;  // the asset's check refuses other names

    // The levels, from the designer data (checked in full, like every run).
    engine::data::AssetDatabase db(options.assetsDir);
    if (const auto errors = db.LoadEverything(); !errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return kExitBadInput;
    }
    const auto settings = db.FindAll<GameSettings>();
    if (settings.empty() || !settings.front()->LevelSettings) {
        std::fprintf(stderr, "%s: expected a GameSettings asset with LevelSettings\n",
                     options.assetsDir.string().c_str());
        return kExitBadInput;
    }
    const LevelsSetting& levels = *settings.front()->LevelSettings;
    // The loop below indexes target.Levels by level number, so the two counts have to agree.
    if (static_cast<int>(target.Levels.size()) != levels.Count()) {
        std::fprintf(stderr, "tune: %s: /Levels: expected one target per level (%d), got %zu\n",
                     tune.target.string().c_str(), levels.Count(), target.Levels.size());
        return kExitBadInput;
    }
    if (tune.level && *tune.level >= levels.Count()) {
        std::fprintf(stderr, "tune: --level: expected a level from 0 to %d, got %d\n", levels.Count() - 1, *tune.level);
        return kExitBadInput;
    }

    // The limits come from the field's registration, so the search and the check of the level
    // files share one range.
    const engine::data::FieldInfo* difficultyField =
        engine::data::Registry::Global().FindAsset(typeid(LevelData))->FindField("Difficulty");
    GA_ASSERT(difficultyField && difficultyField->range, "a level's Difficulty is registered with its range");
    const engine::data::Range difficultyRange = *difficultyField->range;

    MatchSetup setup;
    setup.common = options;
    setup.common.offline = true;
    setup.pilot = PilotKind::Scripted;
    setup.pilotFigures = *figures;
    setup.pilotName = target.Profile;
    // hardware_concurrency may answer 0 when it cannot tell, hence the lower limit of 1.
    const int jobs = tune.jobs > 0 ? tune.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The redrawn bar is for a terminal only; in a redirected log it would leave control codes.
    const bool progress = ::isatty(::fileno(stderr)) != 0;
    const bool keep = !tune.report.empty();  // every match's result, for the page
    std::error_code tempError;
    const auto temporary = std::filesystem::temp_directory_path(tempError);
    if (tempError) {
        std::fprintf(stderr, "tune: no folder for the matches' device data (TMPDIR): %s\n",
                     tempError.message().c_str());
        return kExitBadInput;
    }
    // The process number keeps two runs at the same time out of each other's device folders.
    const auto dataRoot = temporary / ("ga-tune-" + std::to_string(::getpid()));

    const int first = tune.level ? *tune.level : 0;
    // Both ends are included: --level 3 makes first and last 3, and without it 20 levels run from
    // 0 to 19.
    const int last = tune.level ? *tune.level : levels.Count() - 1;
    std::vector<TunedLevel> reports;
    int failedMatches = 0;
    // Silences the log for all the matches of all levels. Failed matches are still reported, since
    // `play` prints them to standard error directly.
    engine::log::SetSilent(true);
    for (int level = first; level <= last; ++level) {
        TunedLevel report;
        report.level = level;
        report.target = target.Levels[static_cast<std::size_t>(level)].WinRate;
        report.tolerance = target.ToleranceOf(static_cast<std::size_t>(level));
        // Seeds form two steps, run to level and level to match. So a level tuned alone plays the
        // same matches as in a full run, and match k of a level has the same seed at whatever
        // difficulty it is tried.
        const std::uint64_t levelSeed = MatchSeed(options.seed, static_cast<std::uint64_t>(level));
        // Per difficulty tried: the bots' side's knock-outs and the minutes played.
        std::map<float, std::pair<double, double>> enemyScore;
        int tries = 0, matches = 0;
        std::vector<MatchResult> played;  // of the try under way, kept for the report page
        // Plays matches `from` to `from + count - 1` of this level and returns the number won. The
        // setup is taken by value, so a difficulty set here does not leak into later calls. With
        // `override` false the level keeps the file's own Difficulty, and `difficulty` only labels
        // the scores.
        auto play = [&](MatchSetup s, float difficulty, bool override, int from, int count) {
            if (override) s.difficulty = difficulty;
            std::vector<MatchPlan> plan;
            for (int k = from; k < from + count; ++k)
                plan.push_back({level, MatchSeed(levelSeed, static_cast<std::uint64_t>(k))});
            int wins = 0;
            // PlayMatches calls this back on the calling thread, so the counters need no lock.
            auto results = PlayMatches(s, plan, jobs, dataRoot, [&](std::size_t, const MatchResult& r) {
                if (!r.failure.empty()) {
                    ++failedMatches;
                    std::fprintf(stderr, "\r\033[Ktune: level %d seed %llu: %s\n", level,
                                 static_cast<unsigned long long>(r.seed), r.failure.c_str());
                }
                wins += r.won;
                // Idle matches stay out of the score per minute and, below, out of the page's
                // matches: both describe the scripted pilot.
                if (s.pilot == PilotKind::Scripted) {
                    // A difficulty seen for the first time starts at zero score and zero minutes;
                    // further rounds at the same value add to it.
                    auto& [score, minutes] = enemyScore[difficulty];
                    score += r.enemyScore;
                    minutes += r.seconds / 60.0;
                }
                ++matches;
                if (progress) DrawProgress(level - first, last - first + 1, level, tries + 1, matches);
            });
            if (keep && s.pilot == PilotKind::Scripted)
                played.insert(played.end(), std::make_move_iterator(results.begin()),
                              std::make_move_iterator(results.end()));
            return wins;
        };
        // Closes a try: its matches move into the report and `played` is left empty for the next
        // one. Without this, a try would also hold the matches of those before it.
        auto keepTry = [&] {
            if (keep) report.tryMatches.push_back(std::exchange(played, {}));
        };

        const LevelData& data = *levels[level];
        TuneSettings search;
        search.target = report.target;
        search.tolerance = report.tolerance;
        // A round never exceeds the limit for a whole try: rounds of 50 with at most 30 matches
        // become rounds of 30.
        search.roundMatches = std::min(tune.roundMatches, tune.maxMatches);
        search.maxMatches = tune.maxMatches;
        // Only ever a Difficulty the level files accept: the search keeps inside the field's range.
        search.min = static_cast<float>(difficultyRange.min);
        search.max = static_cast<float>(difficultyRange.max);
        // A level without a Difficulty starts from 0.5, and a value outside the range from its
        // nearest end.
        search.start = std::clamp(data.Difficulty.value_or(0.5f), search.min, search.max);
        // -1 marks a level without a Difficulty. It is not played as one: where `current` is
        // passed on, `override` is false.
        const float current = data.Difficulty.value_or(-1.0f);
        if (tune.check) {
            // The level as it is: one try, the designer data untouched.
            const TuneTry t = Measure([&](float d, int from, int count) { return play(setup, d, false, from, count); },
                                      current, search);
            if (keep) {
                keepTry();
                // A check has a single try, and it is the level as it stands, so it serves as the
                // page's "before" too.
                report.before = report.tryMatches.front();
            }
            report.result.tries = {t};
            report.result.best = t;
            report.result.matches = t.matches;
            // With a target of 0.60, a tolerance of 0.05 and z times the error at 0.04, the
            // allowance is 0.09: a rate of 0.68 is off by 0.08 and counts as reached, 0.70 is off
            // by 0.10 and is missed.
            const double off = std::abs(t.rate() - report.target);
            // Measured on fewer matches than a search would play: a miss is a rate clearly outside
            // the tolerance, beyond the measurement's own error.
            report.result.outcome =
                off <= report.tolerance + search.z * t.error() ? TuneOutcome::Reached : TuneOutcome::Missed;
        } else {
            report.result =
                TuneLevel([&](float d, int from, int count) { return play(setup, d, true, from, count); }, search,
                          [&](const TuneTry&) {
                              // Counts the finished try, so that the bar, which shows tries + 1,
                              // names the one under way.
                              ++tries;
                              keepTry();
                          });
            // The page's "before": the first try when it played the file's own value, else the
            // level as it is, measured alike.
            if (keep) {
                // Exact equality is wanted: only a try at the very same value played the level as
                // the file has it.
                if (data.Difficulty && report.result.tries.front().difficulty == *data.Difficulty) {
                    report.before = report.tryMatches.front();
                } else {
                    // The measured rate is not used. The call is made for the matches it leaves in
                    // `played`, which the next statement moves into the report.
                    Measure([&](float d, int from, int count) { return play(setup, d, false, from, count); }, current,
                            search);
                    report.before = std::exchange(played, {});
                }
            }
        }
        // The key is the float the matches were filed under, so exact lookup works. A score of 30
        // over 20 minutes gives 1.5 per minute; with no time played, the report keeps its default.
        if (const auto it = enemyScore.find(report.result.best.difficulty);
            it != enemyScore.end() && it->second.second > 0.0)
            report.enemyPerMinute = it->second.first / it->second.second;

        // The idle measurement runs only when the target sets a limit, and from the level the
        // target names.
        if (target.IdleWinRateAtMost && level >= target.IdleFromLevel) {
            MatchSetup idle = setup;
            idle.pilot = PilotKind::Idle;
            TuneSettings idleSearch = search;
            idleSearch.target = *target.IdleWinRateAtMost;
            idleSearch.tolerance = 0.0;
            // Round and limit are the same number, so one round can fill the whole measurement. At
            // least one match is played, even when idleMatches is 0.
            idleSearch.maxMatches = idleSearch.roundMatches = std::max(1, std::min(tune.idleMatches, tune.maxMatches));
            // A check measures the level as it is, a search the value just found. The function
            // below uses this `d` and ignores the one it is handed.
            const float d = tune.check ? current : report.result.best.difficulty;
            report.idle = Measure([&](float, int from, int count) { return play(idle, d, !tune.check, from, count); },
                                  d, idleSearch);
            report.idleChecked = true;
        }
        reports.push_back(report);
    }
    engine::log::SetSilent(false);
    // Wipes the last bar, so that the table starts on a clean line.
    if (progress) std::fprintf(stderr, "\r\033[K");
    std::error_code ec;
    std::filesystem::remove_all(dataRoot, ec);

    // The table, per level, and the page.
    const TuneTable table = MakeTuneTable(target.Profile, tune.check, reports, target.IdleWinRateAtMost);
    std::fputs(table.text.c_str(), stdout);
    // Failed matches turn the exit code to kExitRuntime even when the table shows no level off its
    // target.
    bool missed = table.missed || failedMatches > 0;
    if (failedMatches > 0) std::fprintf(stderr, "tune: %d matches failed\n", failedMatches);

    if (!tune.report.empty()) {
        ReportHeader page;
        page.title = tune.check ? "Difficulty check report" : "Tuning report";
        // If the data cannot be hashed, the page shows the error text in that row and is still
        // written.
        const auto dataHash = DesignerDataHash(options.assetsDir);
        char when[32] = "";
        const std::time_t now = std::time(nullptr);
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
        page.facts = {{"game version", GA_VERSION},
                      {"designer data", dataHash ? *dataHash : dataHash.error().message},
                      {"target", tune.target.string()},
                      {"profile", target.Profile},
                      {"seed", std::to_string(options.seed)},
                      {"most matches per try", std::to_string(tune.maxMatches)},
                      {"matches per round", std::to_string(std::min(tune.roundMatches, tune.maxMatches))},
                      {"run", tune.check ? "check: the levels as they are" : "search"},
                      {"date", when}};
        // Written before the level files: when the page fails, the run ends here with no level
        // file changed.
        if (auto error =
                WriteHtmlReport(tune.report, TunePage(page, target.Profile, tune.check, reports, table.text))) {
            std::fprintf(stderr, "tune: --report: %s\n", error->c_str());
            return kExitRuntime;
        }
    }

    // The proposed change: the level files with their Difficulty, into --out or over the originals.
    // Not after failed matches: their rates say nothing about the levels (every match failing
    // reads as a level never won), and a value found from them would replace the designers' own.
    if (!tune.check && failedMatches > 0) {
        // The rates were still printed and reported above; only the change to the levels is
        // withheld.
        std::fprintf(stderr, "tune: no level file %s, since matches failed\n", tune.write ? "rewritten" : "proposed");
    } else if (!tune.check) {
        int changed = 0;
        for (const TunedLevel& r : reports) {
            const auto& data = levels[r.level];
            const float found = r.result.best.difficulty;
            // Differences below 0.0005 count as no change: 0.4203 found for 0.4200 leaves the file
            // alone, 0.4210 is written. A level without a Difficulty is not skipped here.
            if (data->Difficulty && std::abs(*data->Difficulty - found) < 5e-4f) continue;
            const std::string path = db.PathOf(data.get());
            const auto source = db.Resolve(path);
            if (!source) continue;
            // Edits the file's text instead of writing the loaded asset out again; `found` is the
            // only value handed in.
            const auto edited = WithDifficulty(ReadText(*source), found);
            if (!edited) {
                std::fprintf(stderr, "tune: %s: %s\n", path.c_str(), edited.error().message.c_str());
                // One file that cannot be edited does not hold up the other levels, but the exit
                // code tells of it.
                missed = true;
                continue;
            }
            // Under --out the file keeps its path within the assets, so a proposal has the same
            // folder layout as the originals.
            const std::filesystem::path destination = tune.write ? *source : tune.out / path;
            std::filesystem::create_directories(destination.parent_path(), ec);
            // Written beside its place first, then moved over it: a cut-short write loses nothing.
            const std::filesystem::path temporary = destination.string() + ".tune-tmp";
            {
                // The inner block closes the stream before the rename below, so the file is
                // complete when it takes its place.
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out << *edited;
                // Flushing brings out a write error, such as a full disk, while the original is
                // still untouched.
                if (!out.flush()) {
                    std::fprintf(stderr, "tune: %s: could not be written\n", temporary.string().c_str());
                    return kExitRuntime;
                }
            }
            // The temporary file lies in the same folder, so the move stays within one file system
            // and replaces the old file in a single step.
            std::filesystem::rename(temporary, destination, ec);
            if (ec) {
                std::fprintf(stderr, "tune: %s: %s\n", destination.string().c_str(), ec.message().c_str());
                return kExitRuntime;
            }
            ++changed;
        }
        std::printf("%d level file%s %s%s\n", changed, changed == 1 ? "" : "s",
                    tune.write ? "rewritten in " : "proposed in ",
                    (tune.write ? options.assetsDir : tune.out).string().c_str());
    }
    // A missed target, a failed match or an uneditable file gives kExitRuntime, so a script can
    // act on the exit code alone.
    return missed ? kExitRuntime : kExitOk;
}

}  // namespace app
