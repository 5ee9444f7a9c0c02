#include "game/startup/register_startup_types.h"

#include "game/startup/loading_screen_logic.h"
#include "game/startup/test.h"

void RegisterStartupTypes(engine::data::Registry& r) {
    LoadingScreenLogic::RegisterType(r);
    Test::RegisterType(r);
    r.RequireInScene(0, "LoadingScreenLogic", "it loads the game scene");
}
