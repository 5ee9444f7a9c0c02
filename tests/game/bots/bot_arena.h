/*
 * Sets up a whole match in code, so a bot test can start from a known scene without loading files.
 * The BotArena constructor creates the floor, navigation mesh and game root; AddBot then assembles
 * a bot, links its components and returns a Bot with pointers to its parts. A test raises the
 * start flag with StartMatch, advances frames with StepUntil and reads the results through Bot and
 * the two geometry helpers. Settings, animator data and effect templates are shared objects, so a
 * change made through the arena's members concerns every bot in it.
 */
#pragma once
// A small match for the bot tests, built by hand on a headless world: a 40 x 40 floor with its
// navigation mesh, the game root (settings, the two wandering areas, the move-point registry, the
// leaderboard) and bots assembled like the shipped templates (controller, five state components,
// capsule, navigation agent, animator, body with crown, hook with head and rope, Circle, effects).
// The animators know every trigger the bots set and take no transitions, so a set trigger stays
// set for the test to see.

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/data/template.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/line_renderer.h"
#include "game/bots/bot_attack_state.h"
#include "game/bots/bot_controller.h"
#include "game/bots/bot_hooked_state.h"
#include "game/bots/bot_init_state.h"
#include "game/bots/bot_move_state.h"
#include "game/bots/bot_respawn_state.h"
#include "game/character/nick_name_controller.h"
#include "game/hook/hook_controller.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/enemy_move_points_controller.h"
#include "game/match/game_root.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

namespace bots_test {

using States = BotController::BotStates;
using Triggers = BotController::BotTriggers;

// The parts of one bot a test looks at.
struct Bot {
    // These plain pointers own nothing; the objects belong to the arena's world. Copying a Bot is
    // therefore cheap, but it must not be used after the arena is gone.
    engine::SceneObject* root = nullptr;
    BotController* controller = nullptr;
    BotMoveState* move = nullptr;
    BotAttackState* attack = nullptr;
    BotHookedState* hooked = nullptr;
    engine::NavigationAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    HookController* head = nullptr;  // on the Hook object
    engine::render::LineRenderer* rope = nullptr;
    engine::SceneObject* body = nullptr;
    engine::SceneObject* crown = nullptr;
    engine::SceneObject* circle = nullptr;
    engine::SceneObject* spawnEffect = nullptr;
    engine::SceneObject* flyEffect = nullptr;
    // The same record that AddBot puts in the leaderboard's CurrentData and hands to the
    // controller, so a test can follow the bot's score here.
    std::shared_ptr<CharacterData> record;

    States state() const {
        // The machine may not exist yet right after AddBot, so the null check lets a test ask for
        // the state before the first frame.
        const auto* machine = controller->stateMachine();
        return machine ? machine->currentState() : States::Default;  // Default until its start
    }
    glm::vec3 position() const { return root->placement().position(); }
};

class BotArena {
  public:
    testing_support::TestWorld tw;
    std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
    std::shared_ptr<engine::AnimatorController> animations = std::make_shared<engine::AnimatorController>();
    std::shared_ptr<engine::data::Template> impactEffect = std::make_shared<engine::data::Template>();
    std::shared_ptr<engine::data::Template> deathEffect = std::make_shared<engine::data::Template>();
    GameRoot* root = nullptr;
    LeaderBoardController* board = nullptr;
    EnemyMovePointsController* points = nullptr;
    engine::BoxCollider* enemyArea = nullptr;
    engine::BoxCollider* alliesArea = nullptr;
    // A deque because AddBot returns a reference to the last element: adding at the end of a deque
    // leaves earlier references valid, while a vector could move its elements and break them.
    std::deque<Bot> bots;

    // An obstacle cut out of the navigation mesh: its centre at floor level and its size.
    struct Obstacle {
        glm::vec3 base;
        glm::vec3 size;
    };

    // Areas: enemies in the half z > 0, allies in z < 0, tall enough that height never matters.
    explicit BotArena(std::initializer_list<Obstacle> obstacles = {}) {
        settings->LevelSettings = std::make_shared<LevelsSetting>();
        // One empty level, so that the list of levels has an entry to pick.
        settings->LevelSettings->_levels.push_back(std::make_shared<LevelData>());
        settings->RespawnDelay = 2.0f;
        settings->ImpactEffect = impactEffect;
        settings->DeathEffect = deathEffect;
        // The two templates have no other content, so the names are what tells their instances
        // apart.
        impactEffect->root.name = "ImpactEffect";
        deathEffect->root.name = "DeathEffect";
        animations->defaultState = "IdleState";
        animations->states = {{"IdleState", 1.0f, true}};
        animations->triggers = {"Walk", "Idle", "Hook", "HookIdle", "HookEnd", "TakeHook"};

        auto& floor = tw.Create("Floor");
        // The box is 1 high and centred at -0.5, which puts its top at height 0, the level on
        // which bots and obstacles are placed.
        floor.placement().SetPosition({0, -0.5f, 0});
        auto& floorBox = floor.AddComponent<engine::BoxCollider>();
        floorBox.size = {40, 1, 40};
        floorBox.navigationRole = engine::NavigationRole::Floor;
        for (const Obstacle& o : obstacles) {
            auto& crate = tw.Create("Obstacle");
            // Lifts the box by half its height so that it stands on its base: a base at height 0
            // and a height of 2 give a centre at 1.
            crate.placement().SetPosition(o.base + glm::vec3(0, o.size.y * 0.5f, 0));
            auto& box = crate.AddComponent<engine::BoxCollider>();
            box.size = o.size;
            box.navigationRole = engine::NavigationRole::Obstacle;
        }
        // Built once, after the floor and obstacles exist. An obstacle a test adds later is not
        // cut out of this mesh.
        const auto built = tw.world.System<engine::NavigationWorld>().BuildFromScene();
        // GoogleTest's fatal ASSERT checks cannot be used in a constructor, so this one records a
        // failure and goes on.
        EXPECT_TRUE(built.ok());

        // Held open to the end of the constructor, so the game root's references are filled in
        // while it is still under construction.
        engine::World::ConstructionScope building(tw.world);
        auto& rootObject = tw.Create("GameRoot");
        root = &rootObject.AddComponent<GameRoot>();
        root->GameSettings = settings;
        // Centre 9.5 and depth 19 give z from 0 to 19, and x runs from -19 to 19, one unit inside
        // the floor's edge. The allies' area mirrors it from -19 to 0, so the two meet at z = 0.
        // Heights go from -10 to 10.
        enemyArea = &Area("EnemyArea", {0, 0, 9.5f}, {38, 20, 19});
        alliesArea = &Area("AlliesArea", {0, 0, -9.5f}, {38, 20, 19});
        root->EnemyBoxCollider = engine::HandleTo(*enemyArea);
        root->AlliesBoxCollider = engine::HandleTo(*alliesArea);
        points = &tw.Create("MovePoints").AddComponent<EnemyMovePointsController>();
        root->EnemyMovePointsController = engine::HandleTo(*points);
        board = &tw.Create("LeaderBoard").AddComponent<LeaderBoardController>();
        root->LeaderBoardController = engine::HandleTo(*board);
    }

    engine::BoxCollider& Area(std::string name, glm::vec3 center, glm::vec3 size) {
        auto& o = tw.Create(std::move(name));
        o.placement().SetPosition(center);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        // A trigger reports overlaps without blocking, so the areas do not stop bots that walk
        // through them.
        box.isTrigger = true;
        return box;
    }

    // A bot at `at` (on the floor) facing +Z, registered on the leaderboard with a zero score.
    Bot& AddBot(bool ally, glm::vec3 at, std::string nick = "bot") {
        // Stays open until AddBot returns, by which time the handles, the spawn point and the data
        // are set. Wiring added to this function belongs before the return for the same reason.
        engine::World::ConstructionScope building(tw.world);
        Bot b;
        b.root = &tw.Create(nick);
        // The tag and IsAlliace below both come from the same argument and must agree about the
        // bot's side.
        b.root->SetTag(ally ? "Allies" : "Enemy");
        b.root->placement().SetPosition(at);
        b.controller = &b.root->AddComponent<BotController>();
        auto& init = b.root->AddComponent<BotInitState>();
        b.move = &b.root->AddComponent<BotMoveState>();
        b.attack = &b.root->AddComponent<BotAttackState>();
        b.hooked = &b.root->AddComponent<BotHookedState>();
        auto& respawn = b.root->AddComponent<BotRespawnState>();
        auto& capsule = b.root->AddComponent<engine::CapsuleCollider>();
        // The root stands at floor level, so the capsule is raised to cover the body instead of
        // being centred on the feet.
        capsule.center = {0, 1, 0};
        b.agent = &b.root->AddComponent<engine::NavigationAgent>();
        b.animator = &b.root->AddComponent<engine::Animator>();
        b.animator->controller = animations;

        b.body = &tw.Create("Body", b.root);
        b.crown = &tw.Create("Crown", b.body);
        b.crown->SetTag("Crown");
        b.crown->placement().SetLocalPosition({0, 2.4f, 0});
        b.crown->SetActive(false);
        auto& hand = tw.Create("Hand", b.root);
        hand.placement().SetLocalPosition({0, 1, 0});
        b.rope = &hand.AddComponent<engine::render::LineRenderer>();
        // The hook hangs under the hand, which is 1 above the root, so it begins 1 up and 0.5
        // ahead of the bot. The rope is on the hand and the fly effect under the hook, so the
        // effect moves along with the hook.
        auto& hook = tw.Create("Hook", &hand);
        hook.placement().SetLocalPosition({0, 0, 0.5f});
        b.head = &hook.AddComponent<HookController>();
        auto& hookAnimator = hook.AddComponent<engine::Animator>();
        hookAnimator.SetEnabled(false);
        b.flyEffect = &tw.Create("HookFlyEffect", &hook);
        b.flyEffect->SetActive(false);
        b.circle = &tw.Create("Circle", b.root);
        b.spawnEffect = &tw.Create("SpawnEffect", b.root);
        b.spawnEffect->SetActive(false);
        auto& label = tw.Create("NickName", b.root);
        auto& nickName = label.AddComponent<NickNameController>();
        nickName.NickNameLabel = engine::HandleTo(label.AddComponent<engine::ui::Label>());

        BotController& c = *b.controller;
        c.BotInitState = engine::HandleTo(init);
        c.BotMoveState = engine::HandleTo(*b.move);
        c.BotAttackState = engine::HandleTo(*b.attack);
        c.BotHookedState = engine::HandleTo(*b.hooked);
        c.BotRespawnState = engine::HandleTo(respawn);
        c.IsAlliace = ally;
        c.NickNameController = engine::HandleTo(nickName);
        c.RootGO = b.body->handle();
        c.SpawnPoint = at;
        b.move->_navigationAgent = engine::HandleTo(*b.agent);
        b.move->_animator = engine::HandleTo(*b.animator);
        b.attack->HookAnimator = engine::HandleTo(hookAnimator);
        // The attack state and the hook head refer to each other, and the hooked state uses the
        // same head. Replacing the head means changing these links together.
        b.attack->HookController = engine::HandleTo(*b.head);
        b.attack->Hook = hook.handle();
        b.attack->HookFlyEffect = b.flyEffect->handle();
        b.attack->CrownGO = b.crown->handle();
        b.head->RopeRenderer = engine::HandleTo(*b.rope);
        b.head->_botAttackState = engine::HandleTo(*b.attack);
        b.hooked->HookController = engine::HandleTo(*b.head);
        b.hooked->_animator = engine::HandleTo(*b.animator);
        b.hooked->Circle = b.circle->handle();
        respawn.SpawnEffect = b.spawnEffect->handle();

        b.record = std::make_shared<CharacterData>();
        b.record->NickName = nick;
        // The record is on the leaderboard before the controller receives it, so the controller
        // does not get data that the board lacks.
        board->CurrentData.push_back(b.record);
        c.SetData(b.record);
        bots.push_back(b);
        return bots.back();
    }

    // Raises the flag without running a frame; a test must step the world before bots can react.
    void StartMatch() { root->GameCanStarted = true; }

    // Steps frames until `done()` holds or `seconds` have passed; true when it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const double end = tw.world.clock().time + seconds;
        // The condition is tested before the clock. One that already holds returns true without a
        // step, and one that comes true on the very last frame still counts.
        while (!done()) {
            if (tw.world.clock().time >= end) return false;
            tw.Step();
        }
        return true;
    }
    double now() const { return tw.world.clock().time; }
};

// Leaves out the height, so points at different levels compare by their distance along the floor:
// (3, 1, 4) is 5 from the origin.
inline float Horizontal(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Degrees around the vertical axis: 0 faces +Z, 90 faces +X and -90 faces -X. The result jumps
// between 180 and -180 at -Z, so angles near there should not be compared by plain subtraction.
inline float Yaw(const engine::Placement& p) {
    const glm::vec3 f = p.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace bots_test
