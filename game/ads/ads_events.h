#pragma once
// The advertising controller. On start it configures and initialises the ad-mediation service;
// once the service is ready it keeps one interstitial and one rewarded ad loaded: a failed load
// is retried after 2, 4, 8, 16, 32, then 64 seconds (each ad its own counter, reset by a
// successful load), a display failure or a close reloads at once, and the rewarded ad is checked
// every 10 seconds. It records the user's consent to the terms of service ("accepted" in the
// preferences store) and passes it to the service; a user who declines plays on without
// consent. For other code: three class-wide events, the `canShow` flag with its cool-down, and a
// stopwatch.
//
// One controller lives for the application's life: the first one created keeps its object
// across scene loads, and a controller that finds one already running switches its own object
// off (the start-up scene is loaded before every match); it goes with its scene. Class-wide state
// (reached through static functions) keeps its values across scene loads; it belongs to the current
// world (a slot of its context, engine/core/world_context.h), so every world starts without it.
//
// Designer fields: `Settings` (the ad account's configuration asset, required), `InterTime`
// (seconds of one cool-down wait), `TermsDialog` (the terms-of-service dialog, optional).
// Services used: engine::AdMediation and engine::Preferences from engine::Services.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "engine/services/ad_mediation.h"
#include "game/ads/ads_settings.h"
#include "game/ads/static_event.h"
#include "game/ads/terms_of_service_dialog.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace Nimbo::Analytics {

class AdsEvents : public engine::Component {
  public:
    // Raised when an interstitial ad has been closed.
    static StaticEvent& InterstialDismissed();
    static std::string& interstitialAdUnitId();

  private:
    std::int32_t retryAttempt = 0;           // failed interstitial loads in a row
    bool interstitialRetryWaiting_ = false;  // a retry is scheduled: a failure meanwhile starts none

  public:
    std::int32_t InterTime = 0;  // seconds of one cool-down wait

  private:
    static constexpr const char* _accepted = "accepted";

  public:
    // Whether an interstitial may be shown now. A caller that shows one clears it; it becomes
    // true again when the next cool-down wait has elapsed.
    static bool& canShow();
    static std::string& rewardedAdUnitId();
    // Raised when the user has earned a rewarded ad's reward.
    static StaticEvent& GetReward();
    // Raised when a rewarded ad has been closed.
    static StaticEvent& RewardDismissed();

  private:
    std::int32_t retryAttemptR = 0;      // failed rewarded loads in a row
    bool rewardedRetryWaiting_ = false;  // a retry is scheduled: a failure meanwhile starts none

  public:
    // Whole seconds of the last EndTimer, modulo 60.
    static std::int32_t& time();

  private:
    float timer = 0.0f;  // seconds counted by the running stopwatch
    engine::RoutineHandle routineTimer;

  public:
    std::shared_ptr<AdsSettings> Settings;
    engine::Handle<TermsOfServiceDialog> TermsDialog;

    // The running controller of this world, found among its active objects when the cached one
    // is gone (or none).
    static AdsEvents* Instance(const engine::World& world);

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void StartTimerRoutine();
    void EndTimer();
    // Called by the terms-of-service dialog when it closes (the user accepts).
    void TermsOfServiceDialogClosed();
    // Called by the terms-of-service dialog when the user declines: the service is told there is
    // no consent and nothing is stored, so that the dialog asks again at the next launch.
    void TermsOfServiceDeclined();

    // The current world's class-wide state back to the state at program start: events with only
    // their do-nothing listener, no ad units, `canShow` false, `time` 0, no cached instance.
    static void ResetStaticState();

    // The account configuration in use (asset values with environment overrides).
    const AdsConfig& config() const { return config_; }
    std::int32_t interstitialRetryAttempt() const { return retryAttempt; }
    std::int32_t rewardedRetryAttempt() const { return retryAttemptR; }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnQuit() override;

  private:
    static engine::AdMediation* Service();
    void OnSdkInitializedEvent(const engine::AdServiceConfiguration& configuration);
    void OnConsentDialogState(const engine::AdServiceConfiguration& configuration);

    void LoadInterstitial();
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, std::int32_t errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);

    void LoadRewardedAd();
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, std::int32_t errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, std::int32_t errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdReward& reward);

    engine::Routine AddCoolDown();
    engine::Routine LoadRW();
    engine::Routine StartTimer();

    // Seconds before the next load after `failures` failed loads in a row.
    static float RetryDelay(std::int32_t failures);

    AdsConfig config_;
    bool duplicate_ = false;  // another controller was already running
};

}  // namespace Nimbo::Analytics
