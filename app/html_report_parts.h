#pragma once
// Pieces the report page's parts share (html_report.cpp draws the level charts,
// html_report_trials.cpp a tuning run's trials): text for XML, number formatting and the series
// styles. Internal to the report page.

#include <cstdio>
#include <string>

namespace app::report {

// Told apart without colour: each series has its own marker and dash as well. The colours are a
// palette that stays distinct for the common kinds of colour blindness.
inline constexpr const char* kColours[] = {"#0072b2", "#e69f00", "#009e73", "#cc79a7", "#56b4e9", "#d55e00"};
inline constexpr const char* kDashes[] = {"", "7 4", "2 3", "9 3 2 3", "4 2", "12 4"};
inline constexpr int kStyles = 6;

std::string Format(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// `text` as XML character data or an attribute's value.
std::string Escape(const std::string& text);

}  // namespace app::report
