/*
 * Turns the measured levels of a tune run into a fixed-width text table, with a flag telling
 * whether one of them missed, and into an HTML page. The page takes the table as finished text, so
 * the table has to be made first. Both functions only read the TunedLevel records.
 */
#include "tune_report.h"

#include "html_report_parts.h"

namespace app {

TuneTable MakeTuneTable(const std::string& profile, bool check, const std::vector<TunedLevel>& levels,
                        std::optional<double> idleAtMost) {
    using report::Format;
    TuneTable table;
    table.text = Format("profile: %s (%s)\n", profile.c_str(), check ? "the levels as they are" : "tuned");
    table.text += "level  target   tol  difficulty  win rate  error  matches  enemies' k-o/min  idle wins  outcome\n";
    for (const TunedLevel& r : levels) {
        const TuneTry& b = r.result.best;
        std::string idle = "-";
        bool idleMissed = false;
        if (r.idleChecked) {
            idle = Format("%.1f%%", r.idle.rate() * 100.0);
            // The 1e-9 keeps rounding from failing a rate that equals the bound: at a bound of
            // 0.1, 2 idle wins in 20 pass and 3 in 20 miss. Without a bound there is no idle miss.
            idleMissed = idleAtMost && r.idle.rate() > *idleAtMost + 1e-9;
        }
        // An idle miss replaces the search's outcome in this column, even Reached; `missed` below
        // is set by either.
        const char* outcome = idleMissed ? "idle wins too often" : OutcomeName(r.result.outcome);
        table.missed = table.missed || idleMissed || r.result.outcome != TuneOutcome::Reached;
        // A negative difficulty prints as "-", while 0 is a real value and prints as 0.000.
        const std::string difficulty = b.difficulty < 0.0f ? "-" : Format("%.3f", static_cast<double>(b.difficulty));
        table.text += Format("%5d  %5.1f%%  %4.1f  %10s  %7.1f%%  %5.1f  %7d  %16.2f  %9s  %s\n", r.level,
                             r.target * 100.0, r.tolerance * 100.0, difficulty.c_str(), b.rate() * 100.0,
                             b.error() * 100.0, r.result.matches, r.enemyPerMinute, idle.c_str(), outcome);
    }
    return table;
}

std::string TunePage(const ReportHeader& header, const std::string& profile, bool check,
                     const std::vector<TunedLevel>& levels, const std::string& table) {
    ReportSeries before{check ? profile + ", as they are" : "before: " + profile, {}};
    ReportSeries after{"after: " + profile, {}};
    ReportTuning tuning;
    tuning.table = table;
    for (const TunedLevel& l : levels) {
        tuning.targets.push_back({l.level, l.target, l.tolerance});
        before.results.insert(before.results.end(), l.before.begin(), l.before.end());
        const auto& tries = l.result.tries;
        bool marked = false;
        for (std::size_t i = 0; i < tries.size(); ++i) {
            // The proposed try is the first one equal to the best (a copy of it).
            const bool chosen = !marked && tries[i].difficulty == l.result.best.difficulty &&
                                tries[i].matches == l.result.best.matches && tries[i].wins == l.result.best.wins;
            // Later tries with the same numbers stay unmarked, so a level's matches enter `after`
            // at most once.
            marked = marked || chosen;
            tuning.trials.push_back(
                {l.level, static_cast<int>(i) + 1, tries[i].difficulty, tries[i].matches, tries[i].wins, chosen});
            // tryMatches runs parallel to tries but may be shorter; a chosen try without kept
            // matches adds nothing to the series.
            if (chosen && !check && i < l.tryMatches.size())
                after.results.insert(after.results.end(), l.tryMatches[i].begin(), l.tryMatches[i].end());
        }
    }
    std::vector<ReportSeries> series{std::move(before)};
    if (!check) series.push_back(std::move(after));
    return HtmlReport(header, series, tuning);
}

}  // namespace app
