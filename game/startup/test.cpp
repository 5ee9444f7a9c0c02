#include "game/startup/test.h"

#include "engine/core/world.h"

void Test::Restart() {
    if (BeforeRestart) BeforeRestart();
    (void)world().LoadScene(kStartupSceneIndex);
}

void Test::RegisterType(engine::data::Registry& r) { r.Component<Test>("Test"); }
