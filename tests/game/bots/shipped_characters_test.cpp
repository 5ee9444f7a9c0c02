// The shipped enemy and ally templates, and an enemy catching the shipped player end to end: the
// hook head's capture of the player, the pull-in, the knock-out and the player's respawn.

#include "bot_arena.h"
#include "engine/data/asset_database.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/player_controller.h"
#include "register_types.h"

#include <cmath>

namespace {

using bots_test::Bot;
using bots_test::BotArena;
using bots_test::States;

// The types must be registered before a database loads a template that uses them. The
// function-local static runs the registration on the first call and not again, however many
// fixtures are built in this process.
const std::filesystem::path& RegisteredAssets() {
    static const std::filesystem::path root = [] {
        RegisterAllTypes(engine::data::Registry::Global());
        return std::filesystem::path(GA_ASSETS_DIR);
    }();
    return root;
}

// Adds the real asset database to the bot arena, so the tests run on the templates as they are on
// disk instead of bots assembled in code.
class ShippedCharacters : public testing::Test, public BotArena {
  protected:
    // The path argument is evaluated before db is constructed, which puts type registration ahead
    // of the database. MakeCurrent then lets code that asks for the current database find this
    // one.
    ShippedCharacters() : db(RegisteredAssets()) { db.MakeCurrent(); }

    engine::SceneObject& Spawn(const char* path, glm::vec3 at, float yaw = 0.0f) {
        auto t = db.Load<engine::data::Template>(path);
        EXPECT_TRUE(t.ok()) << t.error().message;
        return engine::data::Instantiate(tw.world, *t.value(), at,
                                         glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    }
    // Fills the arena's Bot record from a template instance. Missing components leave null
    // pointers here instead of stopping, so a test can report the missing part with its own
    // assertion.
    Bot& SpawnBot(const char* path, glm::vec3 at, const std::string& nick) {
        engine::SceneObject& o = Spawn(path, at);
        Bot b;
        b.root = &o;
        b.controller = o.GetComponent<BotController>();
        b.move = o.GetComponent<BotMoveState>();
        b.attack = o.GetComponent<BotAttackState>();
        b.hooked = o.GetComponent<BotHookedState>();
        b.agent = o.GetComponent<engine::NavigationAgent>();
        b.animator = o.GetComponent<engine::Animator>();
        b.head = b.attack ? b.attack->HookController.get() : nullptr;
        b.body = b.controller ? b.controller->RootGO.get() : nullptr;
        b.crown = b.attack ? b.attack->CrownGO.get() : nullptr;
        // The same record is shared by the scoreboard and the controller, so a point scored
        // through either is visible in both and in the test.
        b.record = std::make_shared<CharacterData>();
        b.record->NickName = nick;
        board->CurrentData.push_back(b.record);
        if (b.controller) {
            // The spawn point and the data are set before the test starts the match, so the bot
            // already has its home and its name when its states begin to run.
            b.controller->SpawnPoint = at;
            b.controller->SetData(b.record);
        }
        bots.push_back(b);
        return bots.back();
    }

    engine::data::AssetDatabase db;
};

struct SideCase {
    const char* name;
    const char* path;
    const char* tag;
    bool ally;
};

class ShippedBot : public ShippedCharacters, public testing::WithParamInterface<SideCase> {};

TEST_P(ShippedBot, IsWiredForItsSideAndWanders) {
    const SideCase& c = GetParam();
    const glm::vec3 at(0, 0, c.ally ? -9.0f : 9.0f);
    Bot& bot = SpawnBot(c.path, at, "Wanderer");
    ASSERT_NE(bot.controller, nullptr);
    EXPECT_EQ(bot.root->tag(), c.tag);
    EXPECT_EQ(bot.controller->IsAlliace, c.ally);
    // These compare addresses, not just presence: each reference in the template must resolve to
    // the component on this very instance, otherwise the controller would drive another object's
    // states.
    EXPECT_EQ(bot.controller->BotMoveState.get(), bot.move);
    EXPECT_EQ(bot.controller->BotAttackState.get(), bot.attack);
    EXPECT_EQ(bot.controller->BotHookedState.get(), bot.hooked);
    EXPECT_EQ(bot.controller->BotInitState.get(), bot.root->GetComponent<BotInitState>());
    EXPECT_EQ(bot.controller->BotRespawnState.get(), bot.root->GetComponent<BotRespawnState>());
    ASSERT_NE(bot.head, nullptr);
    // The head and the bot's states refer to each other, so the link is checked from both ends:
    // head to attack state, and hooked state back to the head.
    EXPECT_EQ(bot.head->_botAttackState.get(), bot.attack);
    EXPECT_EQ(bot.hooked->HookController.get(), bot.head);
    ASSERT_NE(bot.body, nullptr);
    EXPECT_EQ(bot.body->placement().parent(), &bot.root->placement());
    ASSERT_NE(bot.crown, nullptr);
    EXPECT_EQ(bot.crown->tag(), "Crown");
    EXPECT_FALSE(bot.crown->activeSelf());
    ASSERT_NE(bot.hooked->Circle.get(), nullptr);
    EXPECT_TRUE(bot.hooked->Circle->activeSelf());
    EXPECT_EQ(bot.controller->NickNameController->NickNameLabel->text(), "Wanderer");
    EXPECT_FALSE(bot.attack->HookFlyEffect->activeSelf());

    StartMatch();
    tw.StepSeconds(8.0);
    // Either state is fine, since after eight seconds the bot may be between throws or in the
    // middle of one.
    EXPECT_TRUE(bot.state() == States::BotMove || bot.state() == States::BotAttack);
    EXPECT_GT(bots_test::Horizontal(bot.position(), at), 1.0f) << "it wandered";
    EXPECT_TRUE((c.ally ? alliesArea : enemyArea)->bounds().Contains(bot.position()));
}

INSTANTIATE_TEST_SUITE_P(Sides, ShippedBot,
                         testing::Values(SideCase{"Enemy", "templates/enemy.json", "Enemy", false},
                                         SideCase{"Ally", "templates/ally.json", "Allies", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one catch through both state machines. The player goes from input to hooked, respawn and
// input again, while the enemy throws, scores and returns to moving. Each wait has its own time
// limit, so a stuck step fails where it sticks.
TEST_F(ShippedCharacters, AnEnemyCatchesThePlayerPullsItInAndThePlayerRespawns) {
    using PlayerStates = PlayerController::PlayerStates;
    engine::SceneObject& playerObject = Spawn("templates/player.json", {0, 0, -12});
    auto* player = playerObject.GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto playerRecord = std::make_shared<CharacterData>();
    playerRecord->NickName = "Player";
    playerRecord->IsPlayer = true;
    player->SpawnPoint = {0, 0, -12};
    player->CharacterData = playerRecord;
    Bot& enemy = SpawnBot("templates/enemy.json", {0, 0, 8}, "Hunter");
    board->CurrentData.push_back(playerRecord);  // the player registers last
    // Reads the state machine afresh on each call, so the waits below see the current state and
    // not a copy taken here.
    auto state = [&] { return player->playerStateMachine->currentState(); };

    StartMatch();
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotAttack; }, 30.0));
    ASSERT_EQ(state(), PlayerStates::PlayerInput);
    // The player starts 20 units away, so the test brings it to the throw once the heading is
    // known. Headings are degrees from +z towards +x, hence sine for x and cosine for z: a heading
    // of 90 puts the player 4 units along +x from the enemy.
    const float h = glm::radians(enemy.attack->lastHeading());
    playerObject.placement().SetPosition(enemy.position() + 4.0f * glm::vec3(std::sin(h), 0, std::cos(h)));

    ASSERT_TRUE(StepUntil([&] { return state() == PlayerStates::PlayerHooked; }, 2.0));
    EXPECT_TRUE(player->IsHooked);
    // While hooked, the player is a child of the enemy's head and is carried along as the head
    // returns.
    EXPECT_EQ(playerObject.placement().parent(), &enemy.head->placement());
    EXPECT_FALSE(player->HookController->enabled()) << "its own head is off";

    ASSERT_TRUE(StepUntil([&] { return state() == PlayerStates::PlayerRespawn; }, 2.0));
    EXPECT_EQ(enemy.record->Score, 1);
    EXPECT_EQ(playerRecord->Score, 0);
    EXPECT_FALSE(player->RootGO->activeSelf());
    EXPECT_EQ(playerObject.placement().parent(), nullptr) << "a bot thrower detaches its victim";
    EXPECT_TRUE(enemy.crown->activeSelf());
    EXPECT_EQ(enemy.state(), States::BotMove);

    // The wait is the configured delay plus one second of slack, so it follows the setting if that
    // is changed.
    ASSERT_TRUE(StepUntil([&] { return state() == PlayerStates::PlayerInput; }, settings->RespawnDelay + 1.0));
    EXPECT_TRUE(player->RootGO->activeSelf());
    EXPECT_FALSE(player->IsHooked);
    EXPECT_LE(bots_test::Horizontal(playerObject.placement().position(), player->SpawnPoint), 0.1f);
}

}  // namespace
