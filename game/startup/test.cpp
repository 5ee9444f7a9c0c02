/*
 * Looks up the game root afresh on each restart instead of keeping it, and without one logs a
 * warning naming this object.
 */
#include "game/startup/test.h"

#include "engine/core/log.h"
#include "game/match/game_root.h"

void Test::Restart() {
    GameRoot* root = GameRoot::Instance();
    if (!root) {
        engine::log::Warn("Test.Restart on '" + object().name() + "': there is no game root in this scene");
        return;
    }
    root->GoNextLevel();  // CurrentLevel + 1, then the start-up scene
}

void Test::RegisterType(engine::data::Registry& r) { r.Component<Test>("Test"); }
