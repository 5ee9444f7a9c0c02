/*
 * Cuts the nick-name text into lines and tells whether a list holds a visible name.
 */
#include "game/match/nick_names.h"

#include <algorithm>
#include <cctype>

std::vector<std::string> SplitNickNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t begin = 0;
    // The last piece sets begin to size + 1, which ends the loop: a three-character text "A\nB"
    // ends its pieces at 1 and 3, then begin is 4.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        const bool last = end == text.size();
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!(last && line.empty())) names.emplace_back(line);
        begin = end + 1;
    }
    return names;
}

bool HasVisibleNickName(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        // Taken as unsigned char because std::isspace is undefined for negative values, which
        // bytes outside ASCII can have as plain char.
        return std::any_of(name.begin(), name.end(), [](unsigned char c) { return !std::isspace(c); });
    });
}
