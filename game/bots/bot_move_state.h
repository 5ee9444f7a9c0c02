#pragma once
// BotMoveState: serves BotMove. A bot wanders its side's area over the navigation mesh in a chain
// of two to four moves (each short with probability 2/3, else long), then stands, waits 0.5 s and
// fires BotAttackTrigger. Every move draws a random candidate within ShortMoveRadius of the bot
// (flipped to the other side when it falls outside the area), insists on a minimum distance and on
// clearance from the points other bots have claimed, claims it, walks to the nearest mesh point
// within the move's search radius and releases the claim once the agent has stopped.
//
// A bot whose skill aims (BotController::Skill) also watches, every frame, for an opponent within
// the hook's reach: once one has stayed within reach for ReactionSeconds, it stops its chain where
// it stands and fires BotAttackTrigger at once. A skill's CooldownSeconds hold back every throw
// until that long after the entry into BotMove (the end of the last throw, or of a respawn).
//
// Routines: a chain and its move stop only when this component's routines are stopped (at the next
// entry, when the bot is caught, through StopRoutines); leaving BotMove stops nothing. A move that
// is stopped early releases the point it claimed, so that no stale claim keeps every bot away from
// that place for the rest of the match.
//
// Development keys (every frame, whatever the state): 1 starts one extra short move, 2 one extra
// long move; they run beside any chain, claim and release like any move and fire no trigger.

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/box_collider.h"
#include "game/character/character_budget.h"
#include "game/match/enemy_move_points_controller.h"
#include "game/match/state_component.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

class BotController;

class BotMoveState : public StateComponent, public CharacterBudgetShare {
  public:
    // A chain of moves with the walk it waits for: two routines.
    CharacterShare BudgetShare() const override { return {.routines = 2}; }

    class EnterData : public OrrinStateMachine::EnterDataBase {};
    class ExitData : public OrrinStateMachine::ExitDataBase {};

    enum class MoveKind : std::uint8_t { Short, Long };
    // A planned chain: `count` moves (2..4) in list order.
    struct Plan {
        std::array<MoveKind, 4> moves{};
        int count = 0;
    };

    // ---- designer fields (world units, set on the template) ----
    engine::Handle<engine::NavigationAgent> _navigationAgent;
    // Radius of every random offset, and the mesh search radius of a short move.
    float ShortMoveRadius = 6.0f;
    float ShortMinDistance = 2.0f;  // a short move's candidate lies at least this far from the bot
    float LongMoveRadius = 10.0f;   // mesh search radius of a long move
    float LongMinDistance = 4.0f;   // a long move's candidate lies at least this far from the bot
    // The registry of claimed points; the game root's when unset.
    engine::Handle<::EnemyMovePointsController> _enemyMovePointsController;
    engine::Handle<engine::Animator> _animator;

    // ---- run time ----
    // Where the bot wanders: the game root's ally or enemy area, set at every entry. Only its
    // world-space bounds are used.
    engine::Handle<engine::BoxCollider> areaCollider;

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    // Stops the chain and every move of this component (their claims are released).
    void StopRoutines() { engine::Component::StopRoutines(); }

    // The running chain (empty before the first entry).
    engine::RoutineHandle moveRoutine() const { return _moveRoutine; }

    // The candidate step: p + v for a random v within ShortMoveRadius, -v instead when p + v is
    // outside the area, and p + v again when p - v is outside too (p = the bot's position).
    glm::vec3 GetRandomDirection() const;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;  // reserves the frames of its routines
    void OnFrame() override;    // the development keys

  private:
    // Steps 4-6 of an entry: the controller, the registry and the area (also for the keys, which
    // may start a move before the first entry).
    void PrepareReferences();
    void InitMove();
    void WatchForOpponents();
    bool CooledDown() const;
    void ShortMove();
    void LongMove();
    bool AreaContains(const glm::vec3& point) const;

    static engine::Routine DoMove(BotMoveState* self, Plan plan);
    static engine::Routine DoShortMove(BotMoveState* self) { return RunMove(self, MoveKind::Short); }
    static engine::Routine DoLongMove(BotMoveState* self) { return RunMove(self, MoveKind::Long); }
    static engine::Routine RunMove(BotMoveState* self, MoveKind kind);

    engine::Handle<BotController> _botController;
    engine::RoutineHandle _moveRoutine;
    bool firstEntry_ = true;
    double enteredAt_ = 0.0;      // game time of the last entry after a throw or a respawn
    double inReachSince_ = -1.0;  // game time an opponent came within reach; negative: none is
};
