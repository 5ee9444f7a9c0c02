#include "game/startup/register_startup_types.h"

#include "engine/ui/canvas_requirement.h"
#include "game/ads/ads_events.h"
#include "game/startup/home_screen.h"
#include "game/startup/loading_screen_logic.h"
#include "game/startup/settings_menu.h"
#include "game/startup/test.h"

void RegisterStartupTypes(engine::data::Registry& r) {
    HomeScreen::RegisterType(r);
    LoadingScreenLogic::RegisterType(r);
    Test::RegisterType(r);
    SettingsMenu::RegisterType(r);
    r.RequireInScene(0, "LoadingScreenLogic", "it loads the game scene");
    // The ad controller keeps its object across scene loads; beside the loading screen it would
    // keep the loading screen too, and the next visit to the start-up scene would find the old
    // one (its load already done) and never load the game again.
    r.AddSceneCheck("ad controller apart from the loading screen", [](engine::World& built,
                                                                      engine::data::ReadContext& ctx) {
        for (const auto* loading : built.FindObjectsOfType<LoadingScreenLogic>(/*includeInactive=*/true))
            if (loading->object().GetComponent<Nimbo::Analytics::AdsEvents>())
                ctx.FailMessage("expected the AdsEvents on \"" + engine::ui::ObjectPath(loading->object()) +
                                "\" on an object of its own, not beside the LoadingScreenLogic (it keeps its object "
                                "across scene loads, so the loading screen would outlive its scene)");
    });
}
