/*
 * Turns match results into one HTML page with its style sheet and charts inline, and puts that
 * page on disk. HtmlReport gathers the levels of all series, condenses each series into Line
 * values with one Point per level, and hands these to LineChart, which returns SVG text;
 * PlaceHistograms works from the raw results instead. Everything is built by appending strings, so
 * elements must be closed in the order they were opened, and names, titles and tables go through
 * Escape on the way in. WriteHtmlReport is separate and takes the finished page.
 */
#include "html_report.h"

#include "html_report_parts.h"
#include "simulate_report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

namespace app {
namespace {

using report::Escape;
using report::Format;
using report::kColours;
using report::kDashes;
using report::kStyles;

// The order matters: LineChart casts a line's style modulo 4 to this type and picks the closing
// tag from the same number, with 0 a circle, 1 a rect and the rest polygons.
enum class Marker { Circle, Square, Triangle, Diamond };

// In SVG units. The margins leave a plot 436 wide and 214 high, and the wide right margin holds
// the legend.
constexpr double kWidth = 720, kHeight = 300, kLeft = 64, kRight = 220, kTop = 34, kBottom = 52;

// Returns an element that is still open: `attributes` must end the tag, either closing it at once
// as the legend does, or leaving room for a title and an end tag as the chart's points do. Each
// shape is placed around x, y, so the rect starts 4 to the left and 4 above.
std::string MarkerShape(Marker m, double x, double y, const std::string& attributes) {
    switch (m) {
        case Marker::Circle:
            return Format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4.5\" ", x, y) + attributes;
        case Marker::Square:
            return Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"8\" height=\"8\" ", x - 4, y - 4) + attributes;
        case Marker::Triangle:
            return Format("<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f\" ", x, y - 5.5, x - 5, y + 4, x + 5,
                          y + 4) +
                   attributes;
        case Marker::Diamond:
            return Format("<polygon points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f %.1f,%.1f\" ", x, y - 6, x + 5, y, x, y + 6,
                          x - 5, y) +
                   attributes;
    }
    // Reached only by a value outside the enum.
    return {};
}

// A "nice" upper end for an axis: 1, 2 or 5 times a power of ten, at least `value`.
double NiceMax(double value) {
    // Written as a negation so that NaN lands here as well as zero and negative values. The result
    // is then still above zero, which LineChart needs because it divides by the axis' top.
    if (!(value > 0)) return 1.0;
    // The power of ten at or below the value: 37 gives 10, and the steps 10 and 20 are too small,
    // so the axis ends at 50.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value) return step * power;
    // The step of 10 normally covers the value already; this is left for rounding in log10 and
    // pow.
    return 10.0 * power;
}

// One level's value on a line, in the units of the chart's axis; the band uses the same units, so
// both must be scaled before they are stored.
struct Point {
    int level = 0;
    double value = 0.0;
    std::optional<std::pair<double, double>> band;  // the interval drawn behind the line
    std::string title;                              // shown on hover
};
// The style number selects colour, dash and marker, each by remainder, so any number from 0 up is
// valid and looks repeat once the tables run out.
struct Line {
    std::string name;
    int style = 0;
    std::vector<Point> points;
};

// One line chart over the levels. `yMax` is the axis' top; values are drawn as given.
std::string LineChart(const std::string& id, const std::string& title, const std::string& yLabel, double yMax,
                      const std::vector<int>& levels, const std::vector<Line>& lines,
                      const std::vector<ReportTarget>& targets = {}, double targetScale = 1.0) {
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Levels are spaced by their position in the list, not by their number: levels 0, 5 and 9
    // stand at 64, 282 and 500. A single level goes to the middle, which also avoids dividing by
    // zero. A level that is not in the list would land right of the plot, so callers must check
    // first.
    const auto x = [&](int level) {
        const auto it = std::find(levels.begin(), levels.end(), level);
        const double i = double(it - levels.begin());
        return kLeft + (levels.size() > 1 ? i * plotW / double(levels.size() - 1) : plotW / 2);
    };
    // SVG's y grows downwards, so 0 is drawn at 248 and the axis' top at 34; 50 of 100 comes out
    // at 141. Values outside the axis are held at its edge. `yMax` must be above zero.
    const auto y = [&](double v) { return kTop + plotH - std::clamp(v / yMax, 0.0, 1.0) * plotH; };

    // The id goes in without escaping, so it has to be plain text, as the literals passed by
    // HtmlReport are.
    std::string svg = Format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"%s\" data-chart=\"%s\" viewBox=\"0 0 %.0f "
        "%.0f\" width=\"%.0f\" height=\"%.0f\" role=\"img\">",
        id.c_str(), id.c_str(), kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
    svg += "<title>" + Escape(title) + "</title>";
    svg += Format("<text x=\"%.0f\" y=\"20\" class=\"chart-title\">", kLeft) + Escape(title) + "</text>";
    // Grid and axes: five steps up the value axis, one tick per level.
    for (int i = 0; i <= 5; ++i) {
        // Labels are rounded to two decimals and printed without trailing zeros; the grid line
        // itself stays at the exact value.
        const double v = yMax * i / 5.0, py = y(v);
        svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>", kLeft, py,
                      kLeft + plotW, py);
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"end\">%g</text>", kLeft - 6, py + 4,
                      std::round(v * 100) / 100);
    }
    for (int level : levels)
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%d</text>", x(level),
                      kTop + plotH + 16, level);
    svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"axis\"/>", kLeft, kTop + plotH,
                  kLeft + plotW, kTop + plotH);
    svg += Format("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"axis\"/>", kLeft, kTop, kLeft,
                  kTop + plotH);
    svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">level (from 0)</text>",
                  kLeft + plotW / 2, kHeight - 10);
    svg += Format("<text x=\"14\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 14 %.1f)\">",
                  kTop + plotH / 2, kTop + plotH / 2) +
           Escape(yLabel) + "</text>";

    // The target band of a tuning run, behind everything.
    if (!targets.empty()) {
        // The upper edge is appended and the lower edge prepended, so the outline runs left to
        // right along the top and back along the bottom: for two levels, up 0, up 1, low 1, low 0.
        // This needs the targets in level order, otherwise the outline crosses itself.
        std::string upper, lower;
        for (const ReportTarget& t : targets) {
            // A target for a level without results has no place on the axis.
            if (std::find(levels.begin(), levels.end(), t.level) == levels.end()) continue;
            // Targets are fractions while the win rate axis is in percent, hence the scale: 0.6
            // with a tolerance of 0.05 spans 55 to 65 at a scale of 100.
            upper += Format("%.1f,%.1f ", x(t.level), y((t.winRate + t.tolerance) * targetScale));
            lower = Format("%.1f,%.1f ", x(t.level), y((t.winRate - t.tolerance) * targetScale)) + lower;
        }
        svg += "<polygon class=\"target\" points=\"" + upper + lower +
               "\"><title>target win rate and tolerance</title></polygon>";
    }
    // Intervals, then lines, then markers on top.
    for (const Line& line : lines) {
        const char* colour = kColours[line.style % kStyles];
        // The same there-and-back outline as for the targets, over the points that carry a band.
        std::string upper, lower;
        for (const Point& p : line.points)
            if (p.band) {
                upper += Format("%.1f,%.1f ", x(p.level), y(p.band->second));
                lower = Format("%.1f,%.1f ", x(p.level), y(p.band->first)) + lower;
            }
        // Lines without bands, such as scores and pace, get no polygon.
        if (!upper.empty())
            svg += Format("<polygon class=\"band\" fill=\"%s\" points=\"", colour) + upper + lower + "\"><title>" +
                   Escape(line.name) + ": 95% interval</title></polygon>";
        std::string path;
        for (const Point& p : line.points) path += Format("%.1f,%.1f ", x(p.level), y(p.value));
        svg += Format("<polyline class=\"line\" stroke=\"%s\" stroke-dasharray=\"%s\" points=\"", colour,
                      kDashes[line.style % kStyles]) +
               path + "\"/>";
    }
    // A second pass over the lines, so that no band or path of a later line covers an earlier
    // line's markers. The data-value attribute keeps the value as given, even where the drawn
    // position was held at the axis' edge.
    for (const Line& line : lines) {
        const char* colour = kColours[line.style % kStyles];
        for (const Point& p : line.points)
            svg += MarkerShape(
                static_cast<Marker>(line.style % 4), x(p.level), y(p.value),
                Format("class=\"point\" fill=\"%s\" data-chart=\"%s\" data-series=\"", colour, id.c_str()) +
                    Escape(line.name) + Format("\" data-level=\"%d\" data-value=\"%.6f\">", p.level, p.value) +
                    "<title>" + Escape(p.title) + "</title></" +
                    (line.style % 4 == 0   ? "circle"
                     : line.style % 4 == 1 ? "rect"
                                           : "polygon") +
                    ">");
    }
    // The legend, right of the plot: each line's marker, dash and name.
    double ly = kTop + 8;
    for (const Line& line : lines) {
        const char* colour = kColours[line.style % kStyles];
        const double lx = kLeft + plotW + 14;
        svg += Format(
            "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-dasharray=\"%s\" "
            "class=\"legend-line\"/>",
            lx, ly, lx + 26, ly, colour, kDashes[line.style % kStyles]);
        // The legend's markers have no title, so the attributes close the element themselves.
        svg += MarkerShape(static_cast<Marker>(line.style % 4), lx + 13, ly, Format("fill=\"%s\"/>", colour));
        svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"legend\">", lx + 32, ly + 4) + Escape(line.name) + "</text>";
        ly += 20;
    }
    // After the loop `ly` is already the next free row, so the target's entry follows the last
    // line.
    if (!targets.empty())
        svg += Format(
            "<rect x=\"%.1f\" y=\"%.1f\" width=\"26\" height=\"10\" class=\"target\"/>"
            "<text x=\"%.1f\" y=\"%.1f\" class=\"legend\">target</text>",
            kLeft + plotW + 14, ly - 5, kLeft + plotW + 46, ly + 4);
    return svg + "</svg>";
}

// The player's place in each level as small bar charts, one per level and series.
std::string PlaceHistograms(const std::vector<int>& levels, const std::vector<ReportSeries>& series) {
    constexpr double w = 170, h = 132, left = 26, bottom = 34, top = 22;
    std::string out = "<div class=\"multiples\">";
    // Series outside, levels inside, so one series' levels stand next to each other. A chart is
    // made for each pair, even when the series has no finished match on that level.
    for (std::size_t s = 0; s < series.size(); ++s)
        for (int level : levels) {
            std::map<int, int> count;
            int played = 0, most = 0, maxPlace = 3;  // at least the podium, for scale
            for (const MatchResult& r : series[s].results)
                if (r.level == level && r.failure.empty()) {
                    ++played;
                    // The increment returns the new count, so the tallest bar is known after this
                    // one pass. Failed matches are left out of both the bars and the total shown
                    // on hover.
                    most = std::max(most, ++count[r.place]);
                    maxPlace = std::max(maxPlace, r.place);
                }
            const char* colour = kColours[s % kStyles];
            std::string svg = Format(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" data-chart=\"place\" viewBox=\"0 0 %.0f %.0f\" "
                "width=\"%.0f\" height=\"%.0f\" role=\"img\">",
                w, h, w, h);
            const std::string caption =
                "level " + std::to_string(level) + (series.size() > 1 ? ", " + series[s].name : std::string());
            svg += "<title>player's place, " + Escape(caption) + "</title>";
            svg += Format("<text x=\"%.0f\" y=\"14\" class=\"small-title\">", left) + Escape(caption) + "</text>";
            // The bars share the width between the margins: with three places each gets 46 units,
            // less a gap of one on either side.
            const double barW = (w - left - 6) / maxPlace;
            for (int place = 1; place <= maxPlace; ++place) {
                const int n = count.count(place) ? count[place] : 0;
                // Heights are relative to the most frequent place, not to the matches played: with
                // 12 firsts and 3 seconds the bars are 76 and 19 high. When nothing was played
                // `most` is 0 and the bars stay flat instead of dividing by it.
                const double bh = most ? (h - top - bottom) * n / most : 0, bx = left + (place - 1) * barW;
                svg += Format(
                           "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" class=\"bar\" "
                           "data-chart=\"place\" data-series=\"",
                           bx + 1, h - bottom - bh, barW - 2, bh, colour) +
                       Escape(series[s].name) +
                       Format(
                           "\" data-level=\"%d\" data-place=\"%d\" data-value=\"%d\"><title>level %d, place %d: "
                           "%d of %d matches</title></rect>",
                           level, place, n, level, place, n, played);
                svg += Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%d</text>",
                              bx + barW / 2, h - bottom + 13, place);
            }
            svg +=
                Format("<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">place</text>", w / 2, h - 2);
            out += svg + "</svg>";
        }
    return out + "</div>";
}

// The drawing code sets these class names, so a rename has to be made on both sides. Series
// colours arrive as fill and stroke attributes, which any CSS rule overrides: a fill added to
// .point or .band would paint all series alike. The line class needs its fill of none, since SVG
// otherwise fills the area under a polyline.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; color: #1a1a1a; background: #ffffff; margin: 24px; max-width: 1400px; }
h1 { font-size: 22px; } h2 { font-size: 17px; margin-top: 28px; }
dl { display: grid; grid-template-columns: max-content auto; gap: 2px 16px; font-size: 14px; }
dt { font-weight: bold; } dd { margin: 0; }
.charts { display: flex; flex-wrap: wrap; gap: 12px; }
.multiples { display: flex; flex-wrap: wrap; gap: 6px; }
svg { background: #fafafa; border: 1px solid #dddddd; }
.chart-title { font-size: 14px; font-weight: bold; }
.small-title { font-size: 11px; font-weight: bold; }
.tick { font-size: 10px; fill: #444444; }
.label { font-size: 12px; fill: #222222; }
.legend { font-size: 11px; fill: #222222; }
.grid { stroke: #e4e4e4; stroke-width: 1; }
.axis { stroke: #555555; stroke-width: 1.2; }
.line { fill: none; stroke-width: 2.2; }
.legend-line { stroke-width: 2.2; }
.band { opacity: 0.18; stroke: none; }
.target { fill: #777777; opacity: 0.22; stroke: none; }
.point { stroke: #ffffff; stroke-width: 1; }
table.trials { border-collapse: collapse; font-size: 13px; }
table.trials th, table.trials td { border: 1px solid #dddddd; padding: 2px 8px; text-align: right; }
tr.chosen td { font-weight: bold; }
.trial-path { fill: none; stroke: #888888; stroke-width: 1; stroke-dasharray: 3 3; }
.whisker { stroke-width: 1.5; }
pre { background: #f4f4f4; padding: 10px; font-size: 13px; overflow-x: auto; }
)";

}  // namespace

// Works one character at a time, so the ampersand of a replacement is not escaped again. Both
// kinds of quote are replaced, which makes the result fit for attribute values as well as text.
// The bytes of UTF-8 characters beyond ASCII match no case and pass through unchanged.
std::string report::Escape(const std::string& text) {
    std::string out;
    for (char c : text) switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    return out;
}

// The Wilson score interval at 95%, as fractions. Unlike the plain normal interval it does not
// shrink to nothing at 0 or 100%: 8 wins of 10 give about 0.49 to 0.94, and 10 of 10 about 0.72 to
// 1. `wins` must lie between 0 and `n`.
std::pair<double, double> WilsonInterval(int wins, int n) {
    // Without matches nothing is known, so the interval is the whole range.
    if (n <= 0) return {0.0, 1.0};
    constexpr double z = 1.959963984540054;
    // `z2` is z squared already divided by n, not z squared alone.
    const double p = double(wins) / n, z2 = z * z / n;
    const double centre = (p + z2 / 2) / (1 + z2);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z2);
    // The limits catch rounding that would push an end just outside 0 to 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string HtmlReport(const ReportHeader& header, const std::vector<ReportSeries>& series,
                       const ReportTuning& tuning) {
    // The levels of all series together, so that every chart has the same axis even if a series
    // lacks some of them. Failed matches count here, so a level where all of them failed still
    // gets its tick and its place chart.
    std::vector<int> levels;
    for (const ReportSeries& s : series)
        for (const MatchResult& r : s.results)
            if (std::find(levels.begin(), levels.end(), r.level) == levels.end()) levels.push_back(r.level);
    // The charts place levels by position in this list, so it has to be in ascending order.
    std::sort(levels.begin(), levels.end());

    std::vector<Line> win, scores, knockOuts, firstScore;
    double scoreMax = 0, knockOutMax = 0, firstMax = 0;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const std::string& name = series[s].name;
        const int style = static_cast<int>(s);
        // One series needs no name before its two score lines.
        const std::string prefix = series.size() > 1 ? name + ": " : std::string();
        // Score lines come in pairs, so a series takes two styles there: series 0 has 0 and 1,
        // series 1 has 2 and 3. In the other charts a series uses its own number, so its colour on
        // the score chart can differ from the one it has elsewhere.
        Line w{name, style, {}}, player{prefix + "player's side", 2 * style, {}},
            enemies{prefix + "enemies", 2 * style + 1, {}}, ko{name, style, {}}, first{name, style, {}};
        // The summary supplies the rate, but the interval needs the counts behind it, so these are
        // gathered here from the matches that did not fail.
        std::map<int, std::pair<int, int>> wins;  // level: wins, played
        for (const MatchResult& r : series[s].results)
            if (r.failure.empty()) {
                wins[r.level].first += r.won;
                ++wins[r.level].second;
            }
        for (const LevelSummary& l : Summarise(series[s].results)) {
            // A level with no counted match yields 0 of 0, for which WilsonInterval returns the
            // full range.
            const auto [won, played] = wins[l.level];
            const auto band = WilsonInterval(won, played);
            // Rate and band are turned into percent here, to match the axis of 0 to 100.
            w.points.push_back({l.level, l.winRate * 100, std::pair{band.first * 100, band.second * 100},
                                Format("level %d: win rate %.1f%% (%d of %d; 95%% interval %.1f%%-%.1f%%)", l.level,
                                       l.winRate * 100, won, played, band.first * 100, band.second * 100)});
            player.points.push_back(
                {l.level,
                 l.meanPlayerSideScore,
                 {},
                 Format("level %d: the player's side scores %.2f on average", l.level, l.meanPlayerSideScore)});
            enemies.points.push_back(
                {l.level,
                 l.meanEnemyScore,
                 {},
                 Format("level %d: the enemies score %.2f on average", l.level, l.meanEnemyScore)});
            ko.points.push_back({l.level,
                                 l.knockOutsPerMinute,
                                 {},
                                 Format("level %d: %.2f knock-outs a minute", l.level, l.knockOutsPerMinute)});
            // A negative time gets no point, and the line then joins the levels on either side
            // directly.
            if (l.meanFirstScoreSeconds >= 0)
                first.points.push_back(
                    {l.level,
                     l.meanFirstScoreSeconds,
                     {},
                     Format("level %d: first score after %.2f s on average", l.level, l.meanFirstScoreSeconds)});
            // The maxima run over all series, as these share one chart, and over both kinds of
            // score. They start at 0, so a skipped negative time cannot lower `firstMax`.
            scoreMax = std::max({scoreMax, l.meanPlayerSideScore, l.meanEnemyScore});
            knockOutMax = std::max(knockOutMax, l.knockOutsPerMinute);
            firstMax = std::max(firstMax, l.meanFirstScoreSeconds);
        }
        win.push_back(std::move(w));
        scores.push_back(std::move(player));
        scores.push_back(std::move(enemies));
        knockOuts.push_back(std::move(ko));
        firstScore.push_back(std::move(first));
    }

    std::string page =
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head><meta charset=\"utf-8\"/>"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/><title>" +
        Escape(header.title) + "</title><style>" + kStyle + "</style></head><body>";
    page += "<h1>" + Escape(header.title) + "</h1><dl>";
    // The facts keep the order the caller gave them.
    for (const auto& [name, value] : header.facts)
        page += "<dt>" + Escape(name) + "</dt><dd>" + Escape(value) + "</dd>";
    page += "</dl>";
    // This axis is fixed at 100 rather than fitted, so charts from different reports can be
    // compared by eye. It is the one chart that receives the targets.
    page += "<h2>Win rate</h2><div class=\"charts\">" +
            LineChart("win-rate", "Win rate per level (band: 95% interval)", "win rate (%)", 100.0, levels, win,
                      tuning.targets, 100.0) +
            "</div>";
    page += "<h2>Scores</h2><div class=\"charts\">" +
            LineChart("scores", "Mean score per level", "points per match", NiceMax(scoreMax), levels, scores) +
            "</div>";
    // Knock-outs and first score have different units, so each chart has its own axis; if nothing
    // was recorded NiceMax still gives it a top of 1.
    page += "<h2>Pace</h2><div class=\"charts\">" +
            LineChart("knock-outs", "Knock-outs per minute", "knock-outs per minute", NiceMax(knockOutMax), levels,
                      knockOuts) +
            LineChart("first-score", "Time to the first score", "seconds after the countdown", NiceMax(firstMax),
                      levels, firstScore) +
            "</div>";
    page += "<h2>The player's place</h2>" + PlaceHistograms(levels, series);
    page += TrialsSection(tuning.trials, tuning.targets);
    if (!tuning.table.empty()) page += "<h2>Tuning</h2><pre>" + Escape(tuning.table) + "</pre>";
    // The tables come from the same Summarise call as the chart points, so the two agree. The pre
    // element keeps the spacing of the text as it is.
    for (const ReportSeries& s : series)
        page += "<h2>Table" + (series.size() > 1 ? ": " + Escape(s.name) : std::string()) + "</h2><pre>" +
                Escape(SummaryTable(Summarise(s.results), s.name)) + "</pre>";
    return page + "</body></html>\n";
}

// Returns nothing on success and the error text on failure. The page is first written beside the
// target and then renamed over it, so a failed write leaves an earlier report untouched and a
// reader does not meet a half-written page.
std::optional<std::string> WriteHtmlReport(const std::filesystem::path& file, const std::string& page) {
    // Staying in the target's directory keeps the rename within one file system; the process id
    // keeps two runs writing the same report apart.
    const std::filesystem::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << page;
        // Buffered output may not have reached the file yet; flushing first lets the check below
        // see a failure such as a full disk. A file that could not be opened is caught by the same
        // check.
        out.flush();
        if (!out) {
            // The failed write is what gets reported, so the outcome of the clean-up is dropped.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "\"" + file.string() + "\": cannot write the report";
        }
    }
    std::error_code error;
    // The overload with an error code is used so that a failure comes back as a value and does not
    // throw.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "\"" + file.string() + "\": cannot write the report (" + error.message() + ")";
    }
    return std::nullopt;
}

}  // namespace app
