#include "game/hook/catch_outcome.h"

#include "game/effects/effect_pool.h"

#include <string_view>

namespace {
constexpr std::string_view kCrownTag = "Crown";
}

void AddPoint(LeaderBoardController& board, const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    data->Score += 1;
    board.PlayerScoreChangedEvent.Invoke(data);
}

void KnockOut(HookVictim& victim, bool detachFromHook) {
    engine::SceneObject& o = victim.object();
    if (const auto settings = MatchSettings()) PlayEffectAt(o.world(), settings->DeathEffect, o.placement().position());
    victim.FireDieTrigger();
    if (engine::SceneObject* body = victim.RootGO.get()) body->SetActive(false);
    if (detachFromHook) o.placement().SetParent(nullptr, /*keepWorldPose=*/true);
}

void UpdateCrown(const LeaderBoardController& board, const std::shared_ptr<CharacterData>& data,
                 engine::SceneObject* crown) {
    if (!board.IsFirstPlace(data)) {
        if (crown) crown->SetActive(false);
        return;
    }
    // Every crown, shown or not: one inside a hidden body would otherwise reappear with it.
    for (const auto& o : board.world().objects())
        if (o.get() != crown && !o->destroyRequested() && o->CompareTag(kCrownTag) && o->activeSelf())
            o->SetActive(false);
    if (crown) crown->SetActive(true);
}
