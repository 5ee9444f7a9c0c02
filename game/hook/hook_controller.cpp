#include "game/hook/hook_controller.h"

#include "game/sound/sound_events.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/character/character_budget.h"
#include "game/effects/effect_pool.h"
#include "game/hook/catch_events.h"
#include "game/match/match_settings.h"

#include <string_view>

namespace {

constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kAlliesTag = "Allies";
constexpr std::string_view kEnemyTag = "Enemy";
constexpr std::string_view kUntagged = "Untagged";

engine::SceneObject& TopmostAncestor(engine::SceneObject& o) {
    engine::Placement* p = &o.placement();
    while (p->parent()) p = p->parent();
    return p->object();
}

void CollectColliders(const engine::SceneObject& o, std::vector<const engine::Collider*>& out) {
    for (const auto& c : o.components())
        if (const auto* collider = dynamic_cast<const engine::Collider*>(c.get())) out.push_back(collider);
    for (const engine::Placement* child : o.placement().children()) CollectColliders(child->object(), out);
}

}  // namespace

void HookController::OnStart() {
    startLiner = placement().localPosition();
    if (auto* rope = RopeRenderer.get()) rope->SetPosition(0, startLiner);
    engine::SceneObject& owner = TopmostAncestor(object());
    owner_ = owner.handle();
    ParentTag = owner.tag();
    // Room for the thrower's colliders and a few carried victims', so that sweeping in play
    // does not grow the list.
    ownColliders_.reserve(16);
    // The head holds its victim as a child while it pulls it in, and a knocked-out bot rides the
    // player's head until it respawns, so a few at once.
    placement().ReserveChildren(placement().children().size() + 4);
    ReserveForCharacter(owner);
}

void HookController::OnFrame() {
    if (auto* rope = RopeRenderer.get()) rope->SetPosition(1, placement().localPosition());
}

void HookController::RestRopeRenderer() {
    if (auto* rope = RopeRenderer.get()) rope->SetPosition(1, startLiner);
}

void HookController::OnPhysicsStep() {
    if (!CanHook || Target) return;
    Sweep();
}

void HookController::Sweep() {
    // The own character is left out, so a head that starts inside its thrower's capsule still
    // sees what lies ahead of it.
    ownColliders_.clear();
    if (engine::SceneObject* owner = owner_.get()) CollectColliders(*owner, ownColliders_);

    // Along the direction of flight: the head's world forward.
    const auto hit =
        world().System<engine::PhysicsWorld>().SphereSweep(placement().position(), placement().forward(), kSweepRadius,
                                                           kSweepLength, engine::kDefaultQueryMask, ownColliders_);
    if (!hit) return;

    const std::string& tag = hit->object->tag();
    if (tag == ParentTag || tag == kUntagged) return;
    const bool throwerOnPlayersSide = ParentTag == kPlayerTag || ParentTag == kAlliesTag;
    HookVictim::Kind kind;
    HookThrower* thrower;
    bool playersThrow = false;  // the player's attack state is told
    if (tag == kPlayerTag || tag == kAlliesTag) {
        if (throwerOnPlayersSide) return;
        kind = tag == kPlayerTag ? HookVictim::Kind::Player : HookVictim::Kind::Bot;
        thrower = _botAttackState.get();
    } else if (tag == kEnemyTag) {
        kind = HookVictim::Kind::Bot;
        playersThrow = ParentTag == kPlayerTag;
        thrower = playersThrow ? _playerAttackState.get() : _botAttackState.get();
    } else {
        return;
    }

    HookVictim* victim = HookVictim::On(*hit->object);
    if (!victim || victim->hookVictimKind() != kind || victim->IsHooked) return;
    if (!thrower && !reportedNoThrower_) {
        // A fault of the character's template: the catch happens, but nobody pulls it in.
        reportedNoThrower_ = true;
        engine::log::Error("HookController on '" + object().name() + "': no " +
                           (playersThrow ? "_playerAttackState" : "_botAttackState") + " set for a '" + ParentTag +
                           "' thrower");
    }
    Capture(*victim, thrower);
}

void HookController::Capture(HookVictim& victim, HookThrower* thrower) {
    engine::SceneObject& caught = victim.object();
    const glm::vec3 where = caught.placement().position();
    PlaySound(world(), ParentTag == "Player" ? SoundEvent::PlayerCatch : SoundEvent::HookHit, where);
    if (victim.hookVictimKind() == HookVictim::Kind::Player) PlaySound(world(), SoundEvent::PlayerCaught, where);
    StartSoundLoop(world(), SoundEvent::VictimDragged, this, where);
    if (const auto settings = MatchSettings())
        PlayEffectAt(world(), settings->ImpactEffect, caught.placement().position());
    if (thrower) thrower->SomethingHooked.Invoke();
    Target = caught.handle();
    caught.placement().SetParent(&placement(), /*keepWorldPose=*/true);
    victim.BeforeHookedTrigger(*this);
    victim.FireHookedTrigger();
    victim.AfterHookedTrigger(*this);
    if (auto* events = world().FindSystem<CatchEvents>(); events && owner_.get())
        events->Caught.Invoke(*owner_.get(), caught);
}

void HookController::RegisterType(engine::data::Registry& r) {
    r.Component<HookController>("HookController")
        .Field("RopeRenderer", &HookController::RopeRenderer)
        .UnreadField("canCheck", &HookController::canCheck)
        .UnreadField("maxDistanceRay", &HookController::maxDistanceRay)
        .Field("_playerAttackState", &HookController::_playerAttackState)
        .Field("_botAttackState", &HookController::_botAttackState)
        .UnreadField("IsBot", &HookController::IsBot)
        // The head tells its thrower's attack state of a catch: the player's for a head under
        // the player, the bot's under a bot (a template of neither side needs one of the two).
        .CheckBound([](const HookController& h, engine::data::Checker& c) {
            const engine::Placement* top = &h.placement();
            while (top->parent()) top = top->parent();
            const std::string& side = top->object().tag();
            if (side == "Player" && !h._playerAttackState)
                c.Fail("/_playerAttackState",
                       "the player's attack state, for the hook of a character tagged \"Player\"");
            else if ((side == "Enemy" || side == "Allies") && !h._botAttackState)
                c.Fail("/_botAttackState",
                       "the bot's attack state, for the hook of a character tagged \"" + side + "\"");
            else if (!h._playerAttackState && !h._botAttackState)
                c.Fail("/_playerAttackState", "the attack state of the hook's character (or _botAttackState)");
        });
}
