#pragma once
// HookVictim: a character as a hook head sees it when it may catch it. The character's controller
// implements it (the player's and the bots'); it sits on the character's root object, the object
// that also carries the character's tag, its collider and its state components.
//
// Capture contract. When a head catches a victim (hook_controller.h), everything below runs
// synchronously inside the head's physics step, in exactly this order:
//   1. (head) a clone of GameSettings.ImpactEffect is placed at the victim's world position and
//      activated;
//   2. (head) the thrower's HookThrower::SomethingHooked is raised (the thrower starts its
//      pull-in inside this call);
//   3. (head) the head's Target becomes the victim's object;
//   4. (head) the victim's placement becomes a child of the head, keeping its world pose;
//   5. BeforeHookedTrigger(head), the victim's own steps before its trigger:
//        player: if an active on-screen joystick (FloatingJoystick) exists in the scene, disable
//                the joystick component and deactivate its object; then disable the collider on
//                the victim's object (the character mover);
//        bot:    set the victim's local position to (0, 0.25, 0) (it hangs 0.25 units along the
//                head's local up axis); its local rotation stays as it is;
//   6. FireHookedTrigger(): fire the victim's hooked trigger through its controller's Fire
//        (player: PlayerIsHooked; bot: BotIsHooked). The victim's hooked state sets IsHooked
//        inside this call, so no other head catches it in the same physics step;
//   7. AfterHookedTrigger(head), the victim's own steps after its trigger:
//        player: if the victim's object has a PlayerAttackState: call RestRopeRenderer() on that
//                attack state's HookController, then the attack state's ResetHook() (it finishes
//                and stops the player's own throw), then disable that HookController component;
//        bot:    if the victim has a BotMoveState, stop all of its timed routines (its wandering);
//                then if it has a BotAttackState, call RestRopeRenderer() on that attack state's
//                HookController and disable that HookController component (its running attack
//                tweens are not touched); then if it has a navigation agent, disable it.
// The differences are part of the game: only a caught player stays where it was touched, loses
// its collider and the joystick and has its own throw finished; only a bot is snapped to the
// 0.25 offset and has its wandering and navigation agent stopped.
//
// Knock-out contract (catch_outcome.h): when the thrower's pull-in ends, KnockOut() places the
// death effect, calls FireDieTrigger() (player: PlayerDieTrigger; bot: BotDieTrigger) and hides
// RootGO.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/settings/settings.h"

#include <cstddef>
#include <cstdint>

class HookController;
namespace engine {
class World;
}
namespace engine::render {
class MeshRenderer;
}

class HookVictim : public engine::Component {
  public:
    // Which side rules apply: a "Player"-tagged hit needs a Player victim, an "Allies" or "Enemy"
    // hit a Bot victim; a hit whose object has the wrong kind (or none) is ignored.
    enum class Kind : std::uint8_t { Player, Bot };

    // True from the entry into the character's hooked state until the very end of its respawn.
    // A head never catches a character whose flag is set. Written by the character's own states.
    bool IsHooked = false;
    // The character's visible body: a child of the root object (never the root itself, whose
    // components keep running while the body is hidden). Hidden when the character is knocked
    // out, shown again at the end of its respawn. Set by the designer.
    engine::Handle<engine::SceneObject> RootGO;

    virtual Kind hookVictimKind() const = 0;

    // Steps 5, 6 and 7 of the capture contract above.
    virtual void BeforeHookedTrigger(HookController& head) = 0;
    virtual void FireHookedTrigger() = 0;
    virtual void AfterHookedTrigger(HookController& head) = 0;

    // Fires the character's die trigger (the knock-out at the end of a pull-in).
    virtual void FireDieTrigger() = 0;

    // The character's score record (its nick name for the catch feed), or null before the level
    // builder hands it one.
    virtual const CharacterData* scoreRecord() const { return nullptr; }

    // The victim on `object` (a character's root), or null: what a head's sweep hit, found without
    // looking through the object's components. A victim is known from its creation handler to its
    // destruction handler (subclasses that override either call this class's).
    // The map is the object's world's own (a slot of its context), so two worlds on one thread
    // never see each other's victims.
    static HookVictim* On(const engine::SceneObject& object);
    // How many victims `world` knows (created, not yet destroyed).
    static std::size_t CountIn(const engine::World& world);
    // The renderer on RootGO (the body), found as the victim is created (or, for a body given
    // later, at the first ask); null without one.
    engine::render::MeshRenderer* bodyRenderer() const;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    mutable engine::Handle<engine::render::MeshRenderer> bodyRenderer_;
};

// Whether `victim` can be caught now: it is one (not null), not hooked, and its body (when it has
// one) is shown. The bots' aim and the simulator's pilot look for opponents with it.
inline bool IsCatchableNow(const HookVictim* victim) {
    if (!victim || victim->IsHooked) return false;
    const engine::SceneObject* body = victim->RootGO.get();
    return !body || body->activeInHierarchy();
}
// The same for the character on `object` (its root), found without looking through its components.
inline bool IsCatchableNow(const engine::SceneObject& object) { return IsCatchableNow(HookVictim::On(object)); }
