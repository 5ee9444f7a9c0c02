/*
 * Reads a text asset into one string, refusing one that holds a NUL byte, and splits that string
 * into trimmed lines on request.
 */
#include "engine/data/text_asset.h"

#include "engine/data/asset_reader.h"

#include <sstream>

namespace engine::data {

std::vector<std::string> TextAsset::Lines() const {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto b = line.find_first_not_of(" \t\r");
        // A line of only spaces, tabs or a carriage return counts as empty.
        if (b == std::string::npos) continue;
        const auto e = line.find_last_not_of(" \t\r");
        // Both ends are inclusive, hence the + 1: "  Bob\r" gives b = 2 and e = 4, so three
        // characters are kept.
        out.push_back(line.substr(b, e - b + 1));
    }
    return out;
}

namespace {

std::shared_ptr<void> ReadText(const AssetSource& source, ReadContext& ctx) {
    if (auto bad = source.text.find('\0'); bad != std::string_view::npos) {
        // A byte offset says more than a JSON pointer in a file that is not JSON.
        ctx.errors().push_back(ctx.file() + ": byte " + std::to_string(bad + 1) +
                               ": expected text without NUL characters");
        return nullptr;
    }
    auto text = std::make_shared<TextAsset>();
    text->text = std::string(source.text);
    return text;
}

}  // namespace

AssetReader TextReader() { return {"text", typeid(TextAsset), ".txt", ReadText}; }

}  // namespace engine::data
