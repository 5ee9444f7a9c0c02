// The search's trials on the report page of a tuning run: one small chart per level (win rate
// over the difficulty tried) and a table of every try.

#include "html_report.h"
#include "html_report_parts.h"

#include <algorithm>
#include <map>

namespace app {
namespace {

using report::Escape;
using report::Format;

// Chart size and margins in SVG units. They leave a plot of 230 - 36 - 20 = 174 by 180 - 22 - 38 =
// 120, with the percent labels in the left margin and the difficulty labels below.
constexpr double kW = 230, kH = 180, kLeft = 36, kRight = 20, kTop = 22, kBottom = 38;

// Builds one level's chart back to front: grid and labels, target band, search path, then the
// markers, since SVG paints later elements over earlier ones. `trials` must not be empty and must
// be in search order, because the path joins the tries as they come. A null `target` leaves the
// band out.
std::string LevelTrials(int level, const std::vector<const ReportTrial*>& trials, const ReportTarget* target) {
    // The difficulty axis spans the tries with a margin, inside the field's range 0..1.
    float lo = 1.0f, hi = 0.0f;
    for (const ReportTrial* t : trials) {
        lo = std::min(lo, t->difficulty);
        hi = std::max(hi, t->difficulty);
    }
    // The margin is a tenth of the spread but at least 0.02, so a single try still gets an axis
    // with some width. Tries at 0.2 and 0.6 give a pad of 0.04 and an axis from 0.16 to 0.64; one
    // try at 0.5 gives 0.48 to 0.52.
    const double pad = std::max(0.02, 0.1 * (hi - lo));
    const double xMin = std::max(0.0, lo - pad), xMax = std::min(1.0, hi + pad);
    const double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    const auto x = [&](double d) { return kLeft + (xMax > xMin ? (d - xMin) / (xMax - xMin) : 0.5) * plotW; };
    // SVG's y grows downwards, so the percentage is subtracted from the plot's bottom edge: 0%
    // lands at 142, 50% at 82 and 100% at 22. Values outside 0 to 100 are held at the edges.
    const auto y = [&](double percent) { return kTop + plotH - std::clamp(percent / 100.0, 0.0, 1.0) * plotH; };

    std::string svg = Format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" data-chart=\"trials\" data-level=\"%d\" viewBox=\"0 0 %.0f %.0f\" "
        "width=\"%.0f\" height=\"%.0f\" role=\"img\">",
        level, kW, kH, kW, kH);
    svg += Format("<title>the search's tries on level %d</title>", level);
    svg += Format("<text x=\"%.0f\" y=\"14\" class=\"small-title\">level %d</text>", kLeft, level);
    for (double v : {0.0, 50.0, 100.0}) {
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>", kLeft, y(v),
                      kLeft + plotW, y(v));
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"end\">%.0f%%</text>", kLeft - 4,
                      y(v) + 3, v);
    }
    for (double d : {xMin, (xMin + xMax) / 2, xMax})
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%.3g</text>", x(d),
                      kTop + plotH + 13, d);
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">difficulty (0 to 1)</text>",
                  kLeft + plotW / 2, kH - 6);
    // The rectangle starts at the band's upper rate, and its height is the distance down to the
    // lower one. Both ends go through y(), which cuts the band at the plot's edges: a target of
    // 0.9 with tolerance 0.15 runs from 100% (y 22) to 75% (y 52), so it is 30 high.
    if (target)
        svg += Format(
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"target\"><title>target %.1f%% "
            "&#177; %.1f</title></rect>",
            kLeft, y((target->winRate + target->tolerance) * 100), plotW,
            y((target->winRate - target->tolerance) * 100) - y((target->winRate + target->tolerance) * 100),
            target->winRate * 100, target->tolerance * 100);

    // The search's path in the order it went, then each try with its interval and number.
    std::string path;
    // The points are gathered in a string and joined to the tag without Format, whose buffer would
    // cut a long path at 511 characters.
    for (const ReportTrial* t : trials)
        path += Format("%.1f,%.1f ", x(t->difficulty), y(t->matches ? 100.0 * t->wins / t->matches : 0.0));
    svg += "<polyline class=\"trial-path\" points=\"" + path + "\"/>";
    for (const ReportTrial* t : trials) {
        const double rate = t->matches ? 100.0 * t->wins / t->matches : 0.0;
        const auto [low, high] = WilsonInterval(t->wins, t->matches);
        const char* colour = report::kColours[t->chosen ? 1 : 0];
        const double px = x(t->difficulty), py = y(rate);
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" class=\"whisker\"/>", px,
                      y(low * 100), px, y(high * 100), colour);
        const std::string title =
            Format("level %d, try %d: difficulty %.3f, win rate %.1f%% (%d of %d; 95%% interval %.1f%%-%.1f%%)%s",
                   level, t->index, static_cast<double>(t->difficulty), rate, t->wins, t->matches, low * 100,
                   high * 100, t->chosen ? ", chosen" : "");
        // Shared tail of the opening tag for both marker shapes. It ends inside an open title
        // element, so each shape below must add the title's text and close both elements.
        const std::string data = Format(
            "class=\"point\" fill=\"%s\" data-chart=\"trials\" data-level=\"%d\" data-try=\"%d\" "
            "data-difficulty=\"%.3f\" data-value=\"%.6f\" data-chosen=\"%d\"><title>",
            colour, level, t->index, static_cast<double>(t->difficulty), rate, t->chosen ? 1 : 0);
        // The chosen try is a diamond, the others circles: told apart without colour.
        if (t->chosen)
            svg += Format("<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" ", px, py - 7, px + 6, py, px,
                          py + 7, px - 6, py) +
                   data + Escape(title) + "</title></polygon>";
        else
            svg += Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" ", px, py) + data + Escape(title) +
                   "</title></circle>";
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%d</text>", px + 9, py - 6,
                      t->index);
    }
    return svg + "</svg>";
}

}  // namespace

std::string TrialsSection(const std::vector<ReportTrial>& trials, const std::vector<ReportTarget>& targets) {
    if (trials.empty()) return {};
    // The map puts the levels in ascending order and keeps each level's tries in the order given.
    // It holds pointers into `trials`, which outlives it here.
    std::map<int, std::vector<const ReportTrial*>> byLevel;
    for (const ReportTrial& t : trials) byLevel[t.level].push_back(&t);
    std::string out =
        "<h2>Tries per level</h2><p>Per level, each difficulty the run played, in order (numbered), with its 95% "
        "interval; "
        "the diamond is the one proposed, the grey band the target.</p><div class=\"multiples\">";
    for (const auto& [level, tries] : byLevel) {
        const int shown = level;  // a copy: clang 14 lets no lambda capture a structured binding
        const auto target =
            std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.level == shown; });
        // The first target listed for the level is used; a level without one gets a chart with no
        // band.
        out += LevelTrials(level, tries, target == targets.end() ? nullptr : &*target);
    }
    out +=
        "</div><table class=\"trials\"><tr><th>level</th><th>try</th><th>difficulty</th><th>matches</th>"
        "<th>wins</th><th>win rate</th><th>95% interval</th><th></th></tr>";
    // The same grouping feeds the table, so its rows follow the order of the charts and of the
    // tries within them.
    for (const auto& [level, tries] : byLevel)
        for (const ReportTrial* t : tries) {
            const auto [low, high] = WilsonInterval(t->wins, t->matches);
            out += Format(
                "<tr%s><td>%d</td><td>%d</td><td>%.3f</td><td>%d</td><td>%d</td><td>%.1f%%</td><td>%.1f%%-%.1f%%</td>"
                "<td>%s</td></tr>",
                t->chosen ? " class=\"chosen\"" : "", level, t->index, static_cast<double>(t->difficulty), t->matches,
                t->wins, t->matches ? 100.0 * t->wins / t->matches : 0.0, low * 100, high * 100,
                t->chosen ? "chosen" : "");
        }
    return out + "</table>";
}

}  // namespace app
