/*
 * Declares the run-scene subcommand, binding its options to a RunSceneOptions that RunScene
 * receives when the command is run.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareRunScene(CommandLine& line) {
    // Shared with the returned callback, because parsing fills the options after this function has
    // returned. The common options are captured by reference, so `line` must outlive the callback.
    auto run = std::make_shared<RunSceneOptions>();
    auto* runScene = line.program.add_subcommand("run-scene", "Load a scene headless and step frames");
    options::AddText(*runScene, "PATH", run->scene, "Scene path under the assets folder")->required();
    options::AddWholeNumber(*runScene, "--frames", run->frames, 0, kMaxWholeOption, "Frames to step")
        ->type_name("N")
        ->default_str(std::to_string(run->frames));
    options::AddNumber(*runScene, "--dt", run->dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    AddScreenPassFlags(*runScene, run->pass);

    return {runScene, [&common = line.common, run] { return RunScene(common, *run); }};
}

}  // namespace app
