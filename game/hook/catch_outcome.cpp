/*
 * Carries out the end of a pull-in: the thrower's point, the victim's knock-out and the move of
 * the crown. The functions keep no state of their own. UpdateCrown reads first place from the
 * board, so the point must be added before it runs. CatchEvents listeners hear of a knock-out or a
 * new crown only once the scene shows it.
 */
#include "game/hook/catch_outcome.h"

#include "engine/core/world.h"
#include "game/effects/effect_pool.h"
#include "game/hook/catch_events.h"
#include "game/sound/sound_events.h"

#include <string_view>

namespace {
constexpr std::string_view kCrownTag = "Crown";
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void AddPoint(LeaderBoardController& board, const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    data->Score += 1;
    PlaySound(board.world(), data->IsPlayer ? SoundEvent::PlayerPointScored : SoundEvent::PointScored);
    board.PlayerScoreChangedEvent.Invoke(data);
}

void KnockOut(HookVictim& victim, bool detachFromHook) {
    engine::SceneObject& o = victim.object();
    PlaySound(o.world(), SoundEvent::KnockOut, o.placement().position());
    if (const auto settings = MatchSettings()) PlayEffectAt(o.world(), settings->DeathEffect, o.placement().position());
    victim.FireDieTrigger();
    if (engine::SceneObject* body = victim.RootGO.get()) body->SetActive(false);
    // Keeping the world pose leaves the victim where the hook brought it; otherwise its offset
    // from the head would be taken as a world position.
    if (detachFromHook) o.placement().SetParent(nullptr, /*keepWorldPose=*/true);
    if (auto* events = o.world().FindSystem<CatchEvents>()) events->KnockedOut.Invoke(o);
}

engine::SceneObject& TopmostObject(engine::SceneObject& o) {
    engine::Placement* p = &o.placement();
    while (p->parent()) p = p->parent();
    return p->object();
}

namespace {

// Shows or hides a crown; the player hears its own crown come and go.
void SetCrownShown(engine::SceneObject& crown, bool shown) {
    // Tests the crown's own flag, so a crown already in the wanted state stays silent, as when the
    // leader scores again.
    if (crown.activeSelf() == shown) return;
    crown.SetActive(shown);
    if (TopmostObject(crown).CompareTag(kPlayerTag))
        PlaySound(crown.world(), shown ? SoundEvent::CrownGained : SoundEvent::CrownLost);
}

}  // namespace

void UpdateCrown(const LeaderBoardController& board, const std::shared_ptr<CharacterData>& data,
                 engine::SceneObject* crown) {
    if (!board.IsFirstPlace(data)) {
        if (crown) SetCrownShown(*crown, false);
        return;
    }
    // Every crown, shown or not: one inside a hidden body would otherwise reappear with it.
    for (const auto& o : board.world().objects())
        if (o.get() != crown && !o->destroyRequested() && o->CompareTag(kCrownTag) && o->activeSelf())
            SetCrownShown(*o, false);
    if (!crown) return;
    // Read before the crown is shown, because afterwards it is active in either case: a leader who
    // scores again gives false here and raises no CrownTaken.
    const bool taken = !crown->activeSelf();
    SetCrownShown(*crown, true);
    if (auto* events = taken ? crown->world().FindSystem<CatchEvents>() : nullptr)
        events->CrownTaken.Invoke(TopmostObject(*crown));
}
