#pragma once
// Reading designer JSON (comments allowed) into a value the codecs can walk safely.
//
// Refused, each as one error line naming the file and where in it:
//   syntax errors                      "<file>: line L, column C: expected valid JSON (...)"
//   numbers beyond the double range    "<file>: <pointer>: expected a number within ..., got 1e400"
//   nesting deeper than kMaxJsonDepth  "<file>: <pointer>: expected at most 192 levels of nesting"
//   a key written twice in one object  "<file>: <pointer>: expected each key once in an object"
//   NUL characters in a string or key  "<file>: <pointer>: expected a string without NUL characters"
// The first fault ends the read (one fault, one report). Because nesting is bounded here,
// everything that walks a value later (Describe, dump, destruction) stays shallow.
//
// `maskExcerpt`: the parser's quote of the text around a syntax error is replaced by its length
// (files that may hold a secret).

#include "engine/core/result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::data {

using Json = nlohmann::json;

// Room for the deepest template the loader takes (64 levels of children, two levels of JSON
// each, with the components' own fields inside), so that a tree too deep is refused by the
// loader's own message rather than by this one.
inline constexpr int kMaxJsonDepth = 192;

Result<Json> ParseDesignerJson(std::string_view text, const std::string& display, bool maskExcerpt = false);

}  // namespace engine::data
