/*
 * Decides in one pass whether a name can be shown as it is, and only otherwise builds the quoted
 * form in a second pass.
 */
#include "engine/core/path_text.h"

#include <cstdio>

namespace engine {

std::string PathText(std::string_view path) {
    // An empty name is not plain, so it shows as a pair of quotes instead of vanishing from the
    // message.
    bool plain = !path.empty();
    for (char c : path) {
        // Unsigned, so bytes of 0x80 and above (UTF-8 text) do not compare as control characters.
        const auto u = static_cast<unsigned char>(c);
        plain = plain && u >= 0x20 && u != 0x7F && c != '"' && c != '\\';
    }
    if (plain) return std::string(path);
    std::string out = "\"";
    for (char c : path) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", u);
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string PathText(const std::filesystem::path& path) { return PathText(std::string_view(path.string())); }

}  // namespace engine
