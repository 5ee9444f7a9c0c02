// The shipped player template, and the data errors a designer can make in one.

#include "engine/animation/animator.h"
#include "engine/data/asset_database.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_controller.h"
#include "game/player/player_hooked_state.h"
#include "game/player/player_init_state.h"
#include "game/player/player_input_state.h"
#include "game/player/player_respawn_state.h"
#include "player_world.h"
#include "register_types.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Compares addresses, not just presence: a reference to a component on some other object would be
// set as well, yet would drive the wrong character.
TEST(PlayerTemplate, WiresItsOwnStatesHookBodyAndCrown) {
    testing_support::PlayerWorld w;
    PlayerController& p = w.SpawnPlayer();
    engine::SceneObject& self = p.object();
    EXPECT_EQ(self.tag(), "Player");
    EXPECT_EQ(&p.PlayerInputState->object(), &self);
    EXPECT_EQ(&p.PlayerAttackState->object(), &self);
    EXPECT_EQ(&p.PlayerHookedState->object(), &self);
    EXPECT_EQ(&p.PlayerInitState->object(), &self);
    EXPECT_EQ(&p.PlayerRespawnState->object(), &self);
    // Ends the test early if either is unset, since the checks below dereference both.
    ASSERT_TRUE(p.RootGO && p.HookController);
    EXPECT_EQ(p.RootGO->placement().parent(), &self.placement()) << "the body is a child, never the root";
    // The hook and the attack state refer to each other, and the hooked state must share that same
    // hook, or a capture would act on a different one from the throw.
    EXPECT_EQ(p.HookController->_playerAttackState.get(), p.PlayerAttackState.get());
    EXPECT_EQ(p.HookController->ParentTag, "Player");
    EXPECT_EQ(p.PlayerAttackState->HookController.get(), p.HookController.get());
    EXPECT_EQ(p.PlayerHookedState->HookController.get(), p.HookController.get());
    EXPECT_TRUE(p.HookController->RopeRenderer);
    EXPECT_EQ(p.PlayerAttackState->CrownGO->tag(), "Crown");
    EXPECT_FALSE(p.PlayerAttackState->CrownGO->activeSelf());
    // Being under the body, the crown disappears with it when the body is hidden, whatever its own
    // active flag says.
    EXPECT_TRUE(p.PlayerAttackState->CrownGO->placement().IsChildOf(p.RootGO->placement()));
    EXPECT_FALSE(p.PlayerAttackState->HookAnimator->enabled()) << "the hook's animator runs only in flight";

    // The body's animator knows every trigger and state the player's states use.
    const auto& controller = *p.PlayerInputState->playerAnimator->controller;
    // Triggers and states are looked up by string, so a misspelt name in the data compiles and can
    // only be caught by a lookup like this.
    for (const char* trigger : {"Idle", "Walk", "Hook", "HookIdle", "HookEnd", "TakeHook"})
        EXPECT_TRUE(controller.FindTrigger(trigger)) << trigger;
    EXPECT_TRUE(controller.FindState("IdleState"));
    // Both states use one animator, so the controller checked above serves the hooked state too.
    EXPECT_EQ(p.PlayerHookedState->_animator.get(), p.PlayerInputState->playerAnimator.get());
}

// A state-component reference that names another object of the template.
struct BadReference {
    // One word with several uses: the JSON key, the component type in the expected message, the
    // test name and part of the scratch directory's name.
    const char* field;
};
void PrintTo(const BadReference& c, std::ostream* os) { *os << c.field; }

class PlayerTemplateErrors : public testing::TestWithParam<BadReference> {
  protected:
    void SetUp() override {
        // The component types must be registered before a database reads templates that name them.
        RegisterAllTypes(engine::data::Registry::Global());
        // A directory for each field keeps the cases from touching each other's files. The last
        // part has to be "assets", because the expected message starts with it.
        root = testing_support::ScratchDir(std::string("player-template-") + GetParam().field) / "assets";
        // Clears what a run that never reached TearDown may have left behind.
        fs::remove_all(root.parent_path());
        fs::create_directories(root / "templates");
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    fs::path root;
};

TEST_P(PlayerTemplateErrors, AStateComponentOnAnotherObjectIsRefusedNamingTheField) {
    const std::string field = GetParam().field;
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the database reads it.
    std::ofstream(root / "templates/player.json") << R"({ "type": "Template", "root": {
      "name": "Player", "tag": "Player",
      "components": [ { "type": "PlayerController", ")"
                                                  << field << R"(": "States" } ],
      "children": [ { "name": "States", "components": [
        { "type": "PlayerInputState" }, { "type": "PlayerAttackState" }, { "type": "PlayerHookedState" },
        { "type": "PlayerInitState" }, { "type": "PlayerRespawnState" } ] } ] } })";
    engine::data::AssetDatabase db(root);
    const auto errors = db.LoadEverything();
    // The path leads to the first component of the root, then to the field. The message ends with
    // the components found on "States", in the order the template lists them.
    const std::string expected = "assets/templates/player.json: /root/components/0/" + field +
                                 ": expected this object itself (\".\" in a template), with a " + field +
                                 ", got \"States\" (a PlayerInputState, a PlayerAttackState, a PlayerHookedState, a "
                                 "PlayerInitState and a PlayerRespawnState)";
    // Looks for the whole message among all errors, so further errors from the same template do
    // not matter, but any change of wording does.
    EXPECT_NE(std::find(errors.begin(), errors.end(), expected), errors.end()) << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Fields, PlayerTemplateErrors,
                         testing::Values(BadReference{"PlayerInputState"}, BadReference{"PlayerAttackState"},
                                         BadReference{"PlayerHookedState"}, BadReference{"PlayerInitState"},
                                         BadReference{"PlayerRespawnState"}),
                         [](const auto& info) { return std::string(info.param.field); });

}  // namespace
