#pragma once
// The ad-mediation service as the game sees it: interstitial and rewarded ads by ad-unit
// identifier, an account key and initialisation, test devices, loads, readiness, and the
// load / display / close / reward notifications. Every callback arrives on the main thread,
// never inside the call that caused it. The program registers one implementation with
// engine::Services under this interface (the local service in local_ad_mediation_service.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Whether a consent dialog must be offered to the user in the device's region.
enum class ConsentDialogState : std::int32_t { Unknown = 0, Applies = 1, DoesNotApply = 2 };

// What the service reports once initialisation has completed.
struct AdServiceConfiguration {
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};

struct AdReward {
    std::string label;
    std::int32_t amount = 0;
};

// Error codes passed to the failure notifications.
enum AdErrorCode : std::int32_t {
    kAdErrorNoFill = 204,
    kAdErrorNotInitialized = -5,
    kAdErrorNotReady = -24,
    kAdErrorNoNetwork = -1009,
};

class AdMediation {
  public:
    using InitializedListener = std::function<void(const AdServiceConfiguration&)>;
    using AdListener = std::function<void(const std::string& adUnitId)>;
    using AdErrorListener = std::function<void(const std::string& adUnitId, std::int32_t errorCode)>;
    using RewardListener = std::function<void(const std::string& adUnitId, const AdReward& reward)>;

    virtual ~AdMediation() = default;

    // Listeners are kept for the service's life and called in registration order.
    virtual void AddInitializedListener(InitializedListener listener) = 0;
    virtual void AddInterstitialLoadedListener(AdListener listener) = 0;
    virtual void AddInterstitialLoadFailedListener(AdErrorListener listener) = 0;
    virtual void AddInterstitialDisplayFailedListener(AdErrorListener listener) = 0;
    virtual void AddInterstitialHiddenListener(AdListener listener) = 0;
    virtual void AddRewardedLoadedListener(AdListener listener) = 0;
    virtual void AddRewardedLoadFailedListener(AdErrorListener listener) = 0;
    virtual void AddRewardedDisplayFailedListener(AdErrorListener listener) = 0;
    virtual void AddRewardedDisplayedListener(AdListener listener) = 0;
    virtual void AddRewardedClickedListener(AdListener listener) = 0;
    virtual void AddRewardedHiddenListener(AdListener listener) = 0;
    virtual void AddRewardedReceivedRewardListener(RewardListener listener) = 0;

    // Stored for the initialisation that follows.
    virtual void SetAccountKey(const std::string& key) = 0;
    // Completes later and then calls the initialised listeners.
    virtual void Initialize() = 0;
    virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;

    // Complete later through the loaded or load-failed listeners.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // True when an ad of that unit is loaded and can be shown.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows a loaded ad; the display, reward and close (or display-failed) notifications follow.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void SetHasUserConsent(bool consent) = 0;
};

}  // namespace engine
