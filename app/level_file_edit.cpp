/*
 * Sets the difficulty by searching the raw text with regular expressions and splicing in the
 * number, without parsing the JSON. Three places are tried in order: an existing number or null,
 * the spot after the type member, and the spot before it. If none matches, the result is an error.
 */
#include "level_file_edit.h"

#include <cstdio>
#include <regex>

namespace app {

engine::Result<std::string> WithDifficulty(const std::string& text, float difficulty) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", static_cast<double>(difficulty));
    std::smatch m;
    static const std::regex existing(R"re(("Difficulty"\s*:\s*)(-?[0-9][0-9.eE+-]*|null))re");
    if (std::regex_search(text, m, existing)) {
        const auto at = static_cast<std::size_t>(m.position(2));
        return text.substr(0, at) + number + text.substr(at + static_cast<std::size_t>(m.length(2)));
    }
    static const std::regex type(R"re("type"\s*:\s*"LevelData"\s*,)re");
    if (std::regex_search(text, m, type)) {
        const auto at = static_cast<std::size_t>(m.position(0) + m.length(0));
        return text.substr(0, at) + "\n  \"Difficulty\": " + number + "," + text.substr(at);
    }
    // With no comma after it, the type member may be the last, so the new member goes in front and
    // brings its own comma.
    static const std::regex lastType(R"re("type"\s*:\s*"LevelData")re");
    if (std::regex_search(text, m, lastType)) {
        const auto at = static_cast<std::size_t>(m.position(0));
        return text.substr(0, at) + "\"Difficulty\": " + number + ", " + text.substr(at);
    }
    return engine::Error{"expected a \"type\": \"LevelData\" member to place \"Difficulty\" beside"};
}

}  // namespace app
