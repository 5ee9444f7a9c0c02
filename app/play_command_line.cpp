/*
 * Declares the `play` subcommand and binds its flags to one shared PlayOptions, which parsing
 * fills and the returned action reads. Parsing has to finish before that action runs, because the
 * action counts --seed and then hands the filled options to Play. The text of --window is split
 * and range-checked by a local helper, whose errors are turned into the parser's validation
 * errors.
 */
#include "command_line.h"

#include <string>
#include <utility>

namespace app {
namespace {

// --window WxH: a width of 160 to 8192 and a height of 120 to 8192 pixels.
engine::Result<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    // The first lowercase x splits the text: "1280x720" gives "1280" and "720". A second x stays
    // in the height part.
    const auto x = text.find('x');
    if (x == std::string::npos) return engine::Error{"expected WxH (e.g. 1280x720), got \"" + text + "\""};
    auto width = options::ParseWholeNumber(std::string_view(text).substr(0, x), 160, 8192);
    if (!width) return engine::Error{"width: " + width.error().message};
    auto height = options::ParseWholeNumber(std::string_view(text).substr(x + 1), 120, 8192);
    if (!height) return engine::Error{"height: " + height.error().message};
    return std::pair<int, int>{int(width.value()), int(height.value())};
}

}  // namespace

DeclaredCommand DeclarePlay(CommandLine& line) {
    // Shared, because the --window callback and the returned action outlive this function, and the
    // flags below are bound to fields inside this object.
    auto play = std::make_shared<PlayOptions>();
    auto* command = line.program.add_subcommand(
        "play", "Open a window and play from the start-up scene (mouse, touch or keyboard); the default command");
    command->add_flag("--offscreen", play->offscreen, "Draw offscreen (no display needed), 1/60 s per frame");
    options::AddWholeNumber(*command, "--frames", play->frames, 1, kMaxWholeOption,
                            "Stop after this many frames (default: when the window closes)")
        ->type_name("N");
    options::AddWholeNumber(*command, "--level", play->level, 0, 1000000,
                            "Start at this level (0 = the first), stored as if reached (default: the stored level)")
        ->type_name("N");
    command->add_flag("--fullscreen", play->fullscreen, "Start fullscreen (F11 or Alt+Enter toggles)");
    command->add_flag("--mute", play->mute, "Start muted (M toggles the sound)");
    // Two fields come from one text, so a callback fills them. It assigns them after both numbers
    // have passed, so a bad size leaves the defaults in place.
    command
        ->add_option_function<std::string>(
            "--window",
            [play](const std::string& text) {
                auto size = ParseWindowSize(text);
                if (!size) throw CLI::ValidationError("--window", size.error().message);
                play->width = size.value().first;
                play->height = size.value().second;
            },
            "Window size in pixels, 160x120 to 8192x8192")
        ->type_name("WxH")
        ->default_str(std::to_string(play->width) + "x" + std::to_string(play->height));
    AddSafeAreaOption(*command, play->safeArea);

    // `line` is captured by reference and must outlive the action. The seed test stands inside it
    // because the counts exist only after parsing.
    return {command,
            [&line, command, play] {
                // Each launch plays a fresh match unless a seed is asked for (to play one match again).
                play->seedGiven = line.program.count("--seed") > 0 || command->count("--seed") > 0;
                return Play(line.common, *play);
            },
            {},
            /*isDefault=*/true};
}

}  // namespace app
