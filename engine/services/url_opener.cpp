/*
 * Decides whether a text is a plain http or https address in one pass from left to right: scheme,
 * host, optional port, then the rest. Each stage leaves the index where the next one begins.
 */
#include "engine/services/url_opener.h"

namespace engine {
namespace {

constexpr std::size_t kMaxAddressLength = 2000;

bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsPathCharacter(char c) {
    // Where char is signed, bytes above 127 are negative and fall under the first test; where it
    // is unsigned, the second catches them.
    if (c <= ' ' || c >= 127) return false;  // controls, space and beyond ASCII
    switch (c) {
        case '"':
        case '\'':
        case '<':
        case '>':
        case '\\':
        case '`':
        case '{':
        case '}':
        case '|':
        case '^':
            return false;
        default:
            return true;
    }
}

}  // namespace

bool IsWebAddress(std::string_view text) {
    if (text.size() > kMaxAddressLength) return false;
    std::string_view rest;
    if (text.starts_with("https://"))
        rest = text.substr(8);
    else if (text.starts_with("http://"))
        rest = text.substr(7);
    else
        return false;
    std::size_t i = 0;
    while (i < rest.size() && IsHostCharacter(rest[i])) ++i;
    // A host that is a name, not "." or "-" alone, starting with a letter or digit.
    if (i == 0 || rest[0] == '.' || rest[0] == '-') return false;
    if (i < rest.size() && rest[i] == ':') {
        const std::size_t portStart = ++i;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i;
        if (i == portStart || i - portStart > 5) return false;
    }
    if (i == rest.size()) return true;
    if (rest[i] != '/' && rest[i] != '?' && rest[i] != '#') return false;
    for (; i < rest.size(); ++i)
        if (!IsPathCharacter(rest[i])) return false;
    return true;
}

}  // namespace engine
