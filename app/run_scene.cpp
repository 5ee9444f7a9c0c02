#include "commands.h"
#include "scene_setup.h"

namespace app {

int RunScene(const CommonOptions& options, const RunSceneOptions& run) {
    SceneSetup setup(options);
    engine::World world;
    if (const int code = setup.Build(world, run.scene); code != kExitOk) return code;
    for (int i = 0; i < run.frames && !world.quitRequested(); ++i) world.Tick(run.dt);
    world.Quit();
    return kExitOk;
}

}  // namespace app
