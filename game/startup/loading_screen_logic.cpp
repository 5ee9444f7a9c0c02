/*
 * Drives the start-up progress bar from one coroutine, started by OnStart and resumed once a frame
 * while it waits. Two waits for ads share one deadline, then the scene load is awaited without a
 * limit. Each finished stage snaps the bar to its mark, and fill_ keeps the amount even when no
 * image is linked.
 */
#include "game/startup/loading_screen_logic.h"

#include "engine/core/services.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/network_reachability.h"
#include "game/ads/ads_events.h"

namespace {

constexpr float kCreepStep = 0.001f;
constexpr float kFirstAdMark = 0.55f;
constexpr float kBothAdsMark = 0.85f;
constexpr float kLoadingMark = 0.95f;

using Nimbo::Analytics::AdsEvents;

bool Reachable() {
    const auto* network = engine::Services::Find<engine::NetworkReachability>();
    return network && network->reachable();
}

bool RewardedReady() {
    const auto* ads = engine::Services::Find<engine::AdMediation>();
    return ads && ads->IsRewardedAdReady(AdsEvents::rewardedAdUnitId());
}

bool InterstitialReady() {
    const auto* ads = engine::Services::Find<engine::AdMediation>();
    return ads && ads->IsInterstitialReady(AdsEvents::interstitialAdUnitId());
}

}  // namespace

void LoadingScreenLogic::OnStart() {
    SetFill(0.0f);
    StartRoutine(Progress());
}

void LoadingScreenLogic::SetFill(float amount) {
    fill_ = amount;
    if (engine::ui::Image* bar = _fillImage.get()) bar->SetFillAmount(amount);
}

// The last step may pass the mark by less than 0.001; the SetFill after each loop puts it exactly
// on the mark.
void LoadingScreenLogic::CreepToward(float mark) {
    if (fill_ < mark) SetFill(fill_ + kCreepStep);
}

// Within a microsecond: game time is a sum of float frame times.
bool LoadingScreenLogic::AdsWaitOver(double deadline) const { return world().clock().time + 1e-6 >= deadline; }

engine::Routine LoadingScreenLogic::Progress() {
    const double deadline = world().clock().time + static_cast<double>(AdsWaitLimit);

    while (!RewardedReady() && !InterstitialReady() && Reachable() && !AdsWaitOver(deadline)) {
        CreepToward(kFirstAdMark);
        co_await engine::NextFrame{};
    }
    SetFill(kFirstAdMark);

    // The deadline is not renewed: if the first wait took 4 of 5 seconds, 1 is left here. If it
    // used them all, this loop is skipped and the bar goes from 0.55 to 0.85 in one frame.
    while (!(RewardedReady() && InterstitialReady()) && Reachable() && !AdsWaitOver(deadline)) {
        CreepToward(kBothAdsMark);
        co_await engine::NextFrame{};
    }
    SetFill(kBothAdsMark);

    const auto load = sceneLoad_ ? sceneLoad_(world(), kGameSceneIndex) : world().LoadSceneAsync(kGameSceneIndex);
    while (!load->isDone) {
        CreepToward(kLoadingMark);
        co_await engine::NextFrame{};
    }
    SetFill(1.0f);
}

void LoadingScreenLogic::RegisterType(engine::data::Registry& r) {
    r.Component<LoadingScreenLogic>("LoadingScreenLogic")
        .Field("_fillImage", &LoadingScreenLogic::_fillImage)
        .Field("AdsWaitLimit", &LoadingScreenLogic::AdsWaitLimit, engine::data::Range{0, 3600, "a wait", "s"});
}
