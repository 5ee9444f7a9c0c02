#include "pilot.h"

#include "engine/ui/ui_system.h"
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

// What the skill changes: each figure is the full skill's, plus `unskilled` times (1 - skill).
struct Skilled {
    float skilled, unskilled;
    float At(float skill) const { return skilled + unskilled * (1.0f - skill); }
};
constexpr Skilled kAimedRadians{0.35f, 0.9f};     // about 20 degrees off is aimed enough; 70 at worst
constexpr Skilled kNoiseRadians{0.45f, 0.9f};     // the heading's wander either way
constexpr Skilled kMinHoldSeconds{0.25f, 0.5f};   // a finger stays down at least this long
constexpr Skilled kExtraRestSeconds{0.0f, 1.0f};  // after a throw, on top of its flight
constexpr Skilled kEvadeChance{0.15f, -0.15f};    // per second, with an enemy close

// A character that can be caught now: in play, body shown, not hooked.
bool Catchable(const HookVictim* victim) {
    if (!victim || victim->IsHooked) return false;
    const engine::SceneObject* body = victim->RootGO.get();
    return !body || body->activeInHierarchy();
}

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
    const WaitingScreen waiting = FindWaitingScreen(world, terms_);
    if (!waiting.tapAt) return false;
    if (holding_) Release(world);
    tap_.Press(world, *waiting.tapAt);
    return true;
}

bool Pilot::KnowMatch(engine::World& world, const GameRoot& root) {
    bool changed = &root != knownRoot_ || world.objects().size() != knownObjects_ || !player_;
    for (const Enemy& enemy : enemies_) changed = changed || !enemy.object;
    if (changed) {
        knownRoot_ = &root;
        knownObjects_ = world.objects().size();
        player_ = {};
        enemies_.clear();
        for (const auto& o : world.objects()) {
            if (o->destroyRequested()) continue;
            if (!player_ && o->CompareTag("Player")) player_ = o->handle();
            if (o->CompareTag("Enemy"))
                enemies_.push_back({o->handle(), engine::HandleTo(o->GetComponent<HookVictim>())});
        }
    }
    // The first active object tagged so (the player's object is never hidden in play).
    const engine::SceneObject* player = player_.get();
    return player && !player->destroyRequested() && player->activeInHierarchy();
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
        if (o->destroyRequested() || !o->activeInHierarchy() || !Catchable(enemy.victim.get())) continue;
        const glm::vec3 p = o->placement().position();
        const glm::vec2 d(p.x - at.x, p.z - at.z);
        const float distance = glm::length(d);
        if (distance < nearest) {
            nearest = distance;
            toEnemy = d;
        }
    }

    restSeconds_ -= dt;
    noiseSeconds_ -= dt;
    evadeSeconds_ -= dt;
    evadeCheckSeconds_ -= dt;
    if (noiseSeconds_ <= 0.0f) {
        noiseSeconds_ = 0.4f;
        const float noise = kNoiseRadians.At(skill_);
        noiseRadians_ = Uniform(-noise, noise);
    }
    if (evadeCheckSeconds_ <= 0.0f) {
        evadeCheckSeconds_ = 1.0f;
        if (nearest < kEvadeDistance && Uniform(0.0f, 1.0f) < kEvadeChance.At(skill_))
            evadeSeconds_ = Uniform(0.6f, 1.4f);
    }

    if (!holding_) {
        if (restSeconds_ > 0.0f) return;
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
    const bool evading = evadeSeconds_ > 0.0f;
    if (evading) dir = -dir;
    const float c = std::cos(noiseRadians_), s = std::sin(noiseRadians_);
    dir = {c * dir.x - s * dir.y, s * dir.x + c * dir.y};
    const float scale = world.System<engine::ui::UiSystem>().screenSize().x / kReferenceWidth;
    // Screen x follows world x and screen y (up) world z: the joystick's axes as the player reads them.
    world.System<engine::ui::UiSystem>().PointerMove(kFinger, press_ + dir * kKnobReach * scale);

    // Throw when roughly facing an enemy within the hook's reach.
    const float reach = root->GameSettings ? root->GameSettings->HookDistance : 8.0f;
    if (!evading && heldSeconds_ >= kMinHoldSeconds.At(skill_) && nearest <= reach) {
        const glm::vec3 f = player->placement().forward();
        const glm::vec2 facing(f.x, f.z);
        const float len = glm::length(facing);
        if (len > 1e-4f &&
            glm::dot(facing / len, toEnemy / std::max(nearest, 1e-4f)) >= std::cos(kAimedRadians.At(skill_))) {
            Release(world);
            ++throws_;
            // The wind-up, the flight and the way back.
            restSeconds_ = Uniform(0.8f, 1.6f) + kExtraRestSeconds.At(skill_);
        }
    }
}

}  // namespace app
