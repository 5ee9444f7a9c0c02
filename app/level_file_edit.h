#pragma once
// Edits a level file's text in place, so that a designer's comments and layout survive `tune`:
// only the number of its "Difficulty" member changes, or the member is added after "type".

#include "engine/core/result.h"

#include <string>

namespace app {

// `text` with "Difficulty" set to `difficulty` (three decimals).
engine::Result<std::string> WithDifficulty(const std::string& text, float difficulty);

}  // namespace app
