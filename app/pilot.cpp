#include "pilot.h"

#include "engine/ui/ui_system.h"
#include "game/bots/bot_attack_state.h"
#include "game/hook/hook_victim.h"
#include "game/match/game_root.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace app {
namespace {

constexpr float kKnobReach = 160.0f;        // canvas units from the press to a full deflection
constexpr float kReferenceWidth = 1080.0f;  // the canvas the joystick is laid out on
constexpr float kEvadeDistance = 6.0f;      // world units: an enemy this close may be avoided

constexpr float kThreatRadians = 0.35f;  // a bot turning to within 20 degrees of the player
constexpr float kDodgeSeconds = 0.6f;    // a dodge sidesteps this long

}  // namespace

void Pilot::Release(engine::World& world) {
    world.System<engine::ui::UiSystem>().PointerUp(kFinger, press_);
    holding_ = false;
    heldSeconds_ = 0.0f;
}

bool Pilot::DismissScreens(engine::World& world) {
    if (tap_.down()) {  // the finger went down last frame: lift it
        tap_.Lift(world);
        return true;
    }
    const WaitingScreen waiting = FindWaitingScreen(world, screens_);
    if (!waiting.tapAt) return false;
    if (holding_) Release(world);
    PressToPass(tap_, world, waiting);
    return true;
}

bool Pilot::KnowMatch(engine::World& world, const GameRoot& root) {
    bool changed = &root != knownRoot_ || world.objects().size() != knownObjects_ ||
                   root.Characters.size() != knownCharacters_ || !player_;
    for (const Enemy& enemy : enemies_) changed = changed || !enemy.object;
    if (changed) {
        knownRoot_ = &root;
        knownObjects_ = world.objects().size();
        knownCharacters_ = root.Characters.size();
        player_ = {};
        enemies_.clear();
        for (const auto& o : world.objects()) {
            if (o->destroyRequested()) continue;
            if (!player_ && o->CompareTag("Player")) player_ = o->handle();
            if (o->CompareTag("Enemy")) enemies_.push_back({o->handle(), engine::HandleTo(HookVictim::On(*o))});
        }
        throwers_.clear();
        for (const auto& handle : root.Characters)
            if (const engine::SceneObject* o = handle.get(); o && o->CompareTag("Enemy"))
                throwers_.push_back({handle, engine::HandleTo(o->GetComponent<BotAttackState>())});
    }
    // The first active object tagged so (the player's object is never hidden in play).
    const engine::SceneObject* player = player_.get();
    return player && !player->destroyRequested() && player->activeInHierarchy();
}

void Pilot::WatchWindUps(const engine::SceneObject& player, const GameRoot& root, float dt) {
    const glm::vec3 at = player.placement().position();
    const float reach = root.GameSettings ? root.GameSettings->HookDistance : 8.0f;
    bool threatened = false;
    for (const Thrower& thrower : throwers_) {
        const engine::SceneObject* o = thrower.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const BotAttackState* attack = thrower.attack.get();
        if (!attack || !attack->windingUp()) continue;
        const glm::vec3 p = o->placement().position();
        const glm::vec2 toPlayer(at.x - p.x, at.z - p.z);
        const float distance = glm::length(toPlayer);
        if (distance > reach + 1.0f || distance < 1e-3f) continue;
        const float heading = glm::radians(attack->lastHeading());
        if (glm::dot(glm::vec2(std::sin(heading), std::cos(heading)), toPlayer / distance) < std::cos(kThreatRadians))
            continue;
        threatened = true;
        threatFrom_ = toPlayer / distance;
        break;
    }
    if (!threatened) {
        threatSeconds_ = 0.0f;
        threatJudged_ = false;
        return;
    }
    threatSeconds_ += dt;
    if (threatJudged_ || threatSeconds_ < figures_.reactionSeconds) return;
    threatJudged_ = true;
    if (Uniform(0.0f, 1.0f) < figures_.forgetEvadeChance) return;
    // Sidestep across the throw's line, to whichever side the draw says.
    const float side = Uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    dodgeDirection_ = glm::vec2(-threatFrom_.y, threatFrom_.x) * side;
    dodgeSeconds_ = kDodgeSeconds;
}

void Pilot::Drive(engine::World& world, float dt) {
    if (DismissScreens(world)) return;
    if (kind_ == PilotKind::Idle) return;
    GameRoot* root = GameRoot::Instance();
    if (!root || !root->GameCanStarted || !KnowMatch(world, *root)) {
        if (holding_) Release(world);
        return;
    }
    const engine::SceneObject* player = player_.get();

    // The nearest enemy that can be caught, on the ground plane.
    const glm::vec3 at = player->placement().position();
    glm::vec2 toEnemy{0.0f};
    float nearest = std::numeric_limits<float>::infinity();
    for (const Enemy& enemy : enemies_) {
        const engine::SceneObject* o = enemy.object.get();
        if (o->destroyRequested() || !o->activeInHierarchy() || !IsCatchableNow(enemy.victim.get())) continue;
        const glm::vec3 p = o->placement().position();
        const glm::vec2 d(p.x - at.x, p.z - at.z);
        const float distance = glm::length(d);
        if (distance < nearest) {
            nearest = distance;
            toEnemy = d;
        }
    }

    const float reach = root->GameSettings ? root->GameSettings->HookDistance : 8.0f;
    inReachSeconds_ = nearest <= reach ? inReachSeconds_ + dt : 0.0f;
    if (figures_.caughtPauseSeconds > 0.0f && !IsCatchableNow(*player)) {
        // Caught or knocked out: after the respawn, a moment before playing on.
        restSeconds_ = std::max(restSeconds_, figures_.caughtPauseSeconds);
        if (holding_) Release(world);
        return;
    }
    if (figures_.forgetEvadeChance < 1.0f) WatchWindUps(*player, *root, dt);

    restSeconds_ -= dt;
    noiseSeconds_ -= dt;
    evadeSeconds_ -= dt;
    evadeCheckSeconds_ -= dt;
    if (noiseSeconds_ <= 0.0f) {
        noiseSeconds_ = 0.4f;
        const float noise = figures_.noiseRadians;
        noiseRadians_ = Uniform(-noise, noise);
    }
    if (evadeCheckSeconds_ <= 0.0f) {
        evadeCheckSeconds_ = 1.0f;
        if (nearest < kEvadeDistance && Uniform(0.0f, 1.0f) < figures_.evadeChance) evadeSeconds_ = Uniform(0.6f, 1.4f);
    }

    dodgeSeconds_ -= dt;
    if (!holding_) {
        if (restSeconds_ > 0.0f && dodgeSeconds_ <= 0.0f) return;
        // The floating joystick appears under the finger: press in the lower middle of the screen.
        const glm::vec2 screen = world.System<engine::ui::UiSystem>().screenSize();
        press_ = {screen.x * Uniform(0.35f, 0.65f), screen.y * Uniform(0.2f, 0.35f)};
        world.System<engine::ui::UiSystem>().PointerDown(kFinger, press_);
        holding_ = true;
        heldSeconds_ = 0.0f;
        return;
    }
    heldSeconds_ += dt;
    // A press that did not reach the joystick (it was off, the player caught or not yet in
    // play): lift the finger and try again a little later, as a player would.
    if (const FloatingJoystick* joystick = root->Joystick.get(); !joystick || !joystick->IsPressed) {
        Release(world);
        restSeconds_ = 0.2f;
        return;
    }

    // Walk: towards the enemy (or away while evading), turned by the noise; wander when none.
    glm::vec2 dir =
        nearest < std::numeric_limits<float>::infinity() ? toEnemy / std::max(nearest, 1e-4f) : glm::vec2(0.0f, 1.0f);
    const bool dodging = dodgeSeconds_ > 0.0f;
    const bool evading = evadeSeconds_ > 0.0f || dodging;
    if (dodging)
        dir = dodgeDirection_;
    else if (evading)
        dir = -dir;
    const float c = std::cos(noiseRadians_), s = std::sin(noiseRadians_);
    dir = {c * dir.x - s * dir.y, s * dir.x + c * dir.y};
    const float scale = world.System<engine::ui::UiSystem>().screenSize().x / kReferenceWidth;
    // Screen x follows world x and screen y (up) world z: the joystick's axes as the player reads them.
    world.System<engine::ui::UiSystem>().PointerMove(kFinger, press_ + dir * kKnobReach * scale);

    // Throw when roughly facing an enemy within the hook's reach.
    bool aimed = false;
    if (!evading && heldSeconds_ >= figures_.minHoldSeconds && nearest <= reach &&
        inReachSeconds_ >= figures_.reactionSeconds) {
        const glm::vec3 f = player->placement().forward();
        const glm::vec2 facing(f.x, f.z);
        const float len = glm::length(facing);
        aimed = len > 1e-4f &&
                glm::dot(facing / len, toEnemy / std::max(nearest, 1e-4f)) >= std::cos(figures_.aimedRadians);
    }
    if (!aimed) {
        hesitating_ = false;
        return;
    }
    if (figures_.hesitationSeconds > 0.0f) {
        if (!hesitating_) {
            hesitating_ = true;
            hesitateSeconds_ = Uniform(0.0f, figures_.hesitationSeconds);
        }
        hesitateSeconds_ -= dt;
        if (hesitateSeconds_ > 0.0f) return;
        hesitating_ = false;
    }
    Release(world);
    ++throws_;
    // The wind-up, the flight and the way back.
    restSeconds_ = Uniform(0.8f, 1.6f) + figures_.extraRestSeconds;
}

}  // namespace app
