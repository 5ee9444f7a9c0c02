/*
 * Declares the `replay` subcommand with its required file and --watch flag, and returns the action
 * that passes the parsed values to ReplayCommand.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareReplay(CommandLine& line) {
    auto replay = std::make_shared<ReplayOptions>();
    auto* command = line.program.add_subcommand(
        "replay", "Play a recorded match again headless and check it (exit 1 where it differs), or --watch it");
    options::AddPath(*command, "FILE", replay->file,
                     "A replay file (the data folder's replays/, simulate --save-replays)")
        ->required();
    command->add_flag("--watch", replay->watch,
                      "Show it in a window at normal speed (Space pauses, Left and Right skip 5 s)");

    // Refers to line.common, which must outlive the action, and shares ownership of the replay
    // options.
    return {command, [&common = line.common, replay] { return ReplayCommand(common, *replay); }};
}

}  // namespace app
