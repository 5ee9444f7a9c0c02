#include "game/bots/bot_move_state.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"
#include "engine/ui/ui_system.h"
#include "game/bots/bot_controller.h"
#include "game/bots/bot_opponents.h"
#include "game/match/game_root.h"
#include "game/match/match_settings.h"

#include <glm/geometric.hpp>

namespace {

constexpr float kSettleSeconds = 0.5f;         // after sending the agent off, before watching it
constexpr float kPauseBeforeThrow = 0.5f;      // after the last move of a chain
constexpr engine::AreaMask kMoveAreaMask = 1;  // the walkable area

// A claimed point that is released when the move ends or when its routine is stopped (the
// routine's frame, and this with it, is destroyed then).
class PointClaim {
  public:
    PointClaim(engine::Handle<EnemyMovePointsController> registry, const glm::vec3& point)
        : registry_(std::move(registry)), point_(point) {
        if (EnemyMovePointsController* r = registry_.get()) r->Claim(point_);
    }
    ~PointClaim() { Release(); }
    PointClaim(const PointClaim&) = delete;
    PointClaim& operator=(const PointClaim&) = delete;

    void Release() {
        if (EnemyMovePointsController* r = registry_.get()) r->Release(point_);
        registry_.reset();
    }

  private:
    engine::Handle<EnemyMovePointsController> registry_;
    glm::vec3 point_;
};

}  // namespace

void BotMoveState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // The first entry comes from the wait for the match's start: no throw to cool down from.
    enteredAt_ = firstEntry_ ? -1e9 : world().clock().time;
    firstEntry_ = false;
    StopRoutines();  // a chain left over from an earlier visit
    _moveRoutine = {};
    if (engine::NavigationAgent* agent = _navigationAgent.get()) agent->SetEnabled(true);  // off since a capture
    if (engine::Animator* animator = _animator.get()) {
        animator->Play("IdleState");
        animator->SetTrigger("Walk");
    }
    PrepareReferences();
    InitMove();
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> BotMoveState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void BotMoveState::PrepareReferences() {
    if (!_botController) _botController = engine::HandleTo(GetComponent<BotController>());
    GameRoot* root = GameRoot::Instance();
    if (!root) return;
    if (!_enemyMovePointsController) _enemyMovePointsController = root->EnemyMovePointsController;
    const BotController* bot = _botController.get();
    areaCollider = bot && bot->IsAlliace ? root->AlliesBoxCollider : root->EnemyBoxCollider;
}

void BotMoveState::InitMove() {
    Plan plan;
    plan.count = engine::random::Range(2, 5);
    for (int i = 0; i < plan.count; ++i)
        plan.moves[static_cast<std::size_t>(i)] = engine::random::Range(0, 3) == 2 ? MoveKind::Long : MoveKind::Short;
    _moveRoutine = StartRoutine(DoMove(this, plan));
}

void BotMoveState::ShortMove() {
    PrepareReferences();
    StartRoutine(DoShortMove(this));
}

void BotMoveState::LongMove() {
    PrepareReferences();
    StartRoutine(DoLongMove(this));
}

bool BotMoveState::AreaContains(const glm::vec3& point) const {
    const engine::BoxCollider* area = areaCollider.get();
    return area && area->bounds().Contains(point);
}

glm::vec3 BotMoveState::GetRandomDirection() const {
    glm::vec3 v = engine::random::InsideUnitSphere() * ShortMoveRadius;
    const glm::vec3 p = placement().position();
    if (!AreaContains(p + v)) v = -v;
    if (!AreaContains(p + v)) v = -v;
    return p + v;
}

void BotMoveState::OnCreated() {
    _botController = engine::HandleTo(GetComponent<BotController>());
    // A chain, with the move it waits for or one started by a development key, runs at a time.
    auto& routines = world().routines();
    routines.ReserveFrames(DoMove(this, Plan{}));
    routines.ReserveFrames(RunMove(this, MoveKind::Short));
}

void BotMoveState::OnFrame() {
    const auto* ui = world().FindSystem<engine::ui::UiSystem>();
    if (!ui) return;
    if (ui->keyDown('1')) ShortMove();
    if (ui->keyDown('2')) LongMove();
    WatchForOpponents();
}

void BotMoveState::WatchForOpponents() {
    BotController* bot = _botController.get();
    if (!bot || !bot->Skill.aims()) return;  // a bot that does not aim only throws at a chain's end
    const auto settings = MatchSettings();
    const Opponent seen = NearestOpponentWithin(*bot, settings ? settings->HookDistance : GameSettings{}.HookDistance);
    const double now = world().clock().time;
    if (!seen.object) {
        inReachSince_ = -1.0;
        return;
    }
    if (inReachSince_ < 0.0) inReachSince_ = now;
    const auto* machine = bot->stateMachine();
    if (!machine || machine->currentState() != BotController::BotStates::BotMove) return;
    if (now - inReachSince_ < bot->Skill.reactionSeconds || !CooledDown()) return;
    // Stop where it stands and throw: the chain and its move go (their claims are released).
    StopRoutines();
    _moveRoutine = {};
    if (engine::NavigationAgent* agent = _navigationAgent.get()) agent->SetDestination(placement().position());
    if (engine::Animator* animator = _animator.get()) {
        animator->ResetTrigger("Walk");
        animator->SetTrigger("Idle");
    }
    bot->Fire(BotController::BotTriggers::BotAttackTrigger);
}

bool BotMoveState::CooledDown() const {
    const BotController* bot = _botController.get();
    return !bot || world().clock().time - enteredAt_ >= bot->Skill.cooldownSeconds;
}

engine::Routine BotMoveState::DoMove(BotMoveState* self, Plan plan) {
    for (int i = 0; i < plan.count; ++i) {
        if (plan.moves[static_cast<std::size_t>(i)] == MoveKind::Short)
            co_await DoShortMove(self);
        else
            co_await DoLongMove(self);
    }
    if (engine::Animator* animator = self->_animator.get()) {
        animator->ResetTrigger("Walk");
        animator->SetTrigger("Idle");
    }
    co_await engine::WaitSeconds{kPauseBeforeThrow};
    if (const BotController* bot = self->_botController.get(); bot && bot->Skill.cooldownSeconds > 0.0f)
        co_await engine::WaitUntil([self] { return self->CooledDown(); });
    if (BotController* bot = self->_botController.get()) bot->Fire(BotController::BotTriggers::BotAttackTrigger);
    co_await engine::NextFrame{};
}

engine::Routine BotMoveState::RunMove(BotMoveState* self, MoveKind kind) {
    const float minDistance = kind == MoveKind::Short ? self->ShortMinDistance : self->LongMinDistance;
    const float searchRadius = kind == MoveKind::Short ? self->ShortMoveRadius : self->LongMoveRadius;

    glm::vec3 candidate = self->GetRandomDirection();
    while (glm::distance(self->placement().position(), candidate) < minDistance) {
        candidate = self->GetRandomDirection();
        co_await engine::NextFrame{};
    }
    // No wait between the last clearance check and the claim: no other bot can claim in between.
    // A candidate drawn here is not held to the minimum distance again.
    while (const EnemyMovePointsController* registry = self->_enemyMovePointsController.get()) {
        if (!registry->IsTooCloseToAClaim(candidate)) break;
        candidate = self->GetRandomDirection();
        co_await engine::NextFrame{};
    }
    PointClaim claim(self->_enemyMovePointsController, candidate);

    if (engine::Animator* animator = self->_animator.get()) animator->SetTrigger("Walk");
    // Whether the search found a point is not consulted: when it found none the agent is sent
    // nowhere (it refuses a point off the mesh) and the move ends once the settle wait is over.
    const engine::NavigationWorld* navigation = self->world().FindSystem<engine::NavigationWorld>();
    const glm::vec3 target =
        navigation ? navigation->NearestPoint(candidate, searchRadius, kMoveAreaMask).position : candidate;
    if (engine::NavigationAgent* agent = self->_navigationAgent.get()) {
        if (const GameRoot* root = GameRoot::Instance(); root && root->GameSettings)
            agent->speed = root->GameSettings->BotMoveSpeed;
        agent->SetDestination(target);
    }

    co_await engine::WaitSeconds{kSettleSeconds};
    // The agent reads exactly zero once it has arrived, stalled or been stopped.
    co_await engine::WaitUntil([self] {
        const engine::NavigationAgent* agent = self->_navigationAgent.get();
        if (!agent) return true;
        const glm::vec3 v = agent->velocity();
        return glm::dot(v, v) == 0.0f;
    });

    claim.Release();
    if (engine::NavigationAgent* agent = self->_navigationAgent.get())
        agent->SetDestination(self->placement().position());
    co_await engine::NextFrame{};
}

void BotMoveState::RegisterType(engine::data::Registry& r) {
    using engine::data::Range;
    r.Component<BotMoveState>("BotMoveState")
        .Field("_navigationAgent", &BotMoveState::_navigationAgent)
        // Moves stay within the arena (40 m across): a search radius beyond it finds points the
        // bot walks to for ever.
        .Field("ShortMoveRadius", &BotMoveState::ShortMoveRadius, Range{0.5, 20, "a move radius", "m"})
        .Field("ShortMinDistance", &BotMoveState::ShortMinDistance, Range{0, 20, "a distance", "m"})
        .Field("LongMoveRadius", &BotMoveState::LongMoveRadius, Range{0.5, 20, "a move radius", "m"})
        .Field("LongMinDistance", &BotMoveState::LongMinDistance, Range{0, 20, "a distance", "m"})
        .Field("_enemyMovePointsController", &BotMoveState::_enemyMovePointsController)
        .Field("_animator", &BotMoveState::_animator)
        // Every candidate lies within ShortMoveRadius of the bot, so a minimum distance that is not
        // below it could never be met: the bot would stand drawing candidates for ever.
        .Check([](const BotMoveState& s, engine::data::Checker& c) {
            if (!(s.ShortMinDistance < s.ShortMoveRadius))
                c.Fail("/ShortMinDistance", "a distance below ShortMoveRadius (every candidate lies within it)");
            if (!(s.LongMinDistance < s.ShortMoveRadius))
                c.Fail("/LongMinDistance", "a distance below ShortMoveRadius (every candidate lies within it)");
        });
}
