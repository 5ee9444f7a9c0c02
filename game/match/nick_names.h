#pragma once
// The bots' nick-name list: a text asset with one name per line.
//
// Lines are split at line feeds. A carriage return ending a line (a file saved with Windows
// line ends) is not part of the name, and the empty piece after a final line feed is not a
// name. Other lines are taken as they are, blank ones included. A list without any name that
// has a visible character is refused when the game's data is loaded.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitNickNames(std::string_view text);

// True when at least one name has a character other than white space.
bool HasVisibleNickName(const std::vector<std::string>& names);
