#pragma once
// A text file under the assets folder read as one string (nick-name lists: one name per line).

#include <string>
#include <vector>

namespace engine::data {

struct TextAsset {
    std::string text;
    // Non-empty lines with surrounding white space (and a Windows line end) removed.
    std::vector<std::string> Lines() const;
};

}  // namespace engine::data
