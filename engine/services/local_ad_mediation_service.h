#pragma once
// The local ad-mediation service: no ad network, ads "load" on the device after a configurable
// latency with a configurable fill rate, drawn from the service's own seeded generator so runs
// repeat. Every load fails while the network is unreachable.
//
// Time is the world's game time: AttachTo(world) makes the service deliver its notifications
// in the world's input phase (phase 1 of the frame), on the main thread, on the first frame
// whose time has reached their due time and never inside the call that caused them.
//
//   load requested at t     offline: load failed (kAdErrorNoNetwork) on the next frame
//                           online:  at t + latency, loaded with probability fillRate, else
//                                    load failed (kAdErrorNoFill); offline by then: no network
//   initialise              initialised on the next frame with the configured consent state
//   show a loaded ad        next frame: (rewarded: displayed, reward received,) hidden; the ad
//                           is used up. Not loaded: display failed (kAdErrorNotReady).
//
// Requests before initialisation fail with kAdErrorNotInitialized. Several loads of one unit may
// be pending at once; each completes on its own and a failure never unloads a loaded ad.

#include "engine/services/ad_mediation.h"
#include "engine/services/network_reachability.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine {

class World;
struct Clock;
class AdMediationPump;

struct AdMediationConfig {
    float fillRate = 1.0f;        // 0..1: share of online loads that get an ad
    float latencySeconds = 0.5f;  // game seconds from a load request to its answer
    std::uint64_t seed = 1;       // of the fill draws
    ConsentDialogState consentDialogState = ConsentDialogState::DoesNotApply;
    std::string rewardLabel = "reward";  // what a rewarded ad grants
    std::int32_t rewardAmount = 1;
};

class LocalAdMediationService final : public AdMediation {
  public:
    // `network` may be null (always reachable); it must outlive the service.
    explicit LocalAdMediationService(AdMediationConfig config, const NetworkReachability* network = nullptr);
    ~LocalAdMediationService() override;
    LocalAdMediationService(const LocalAdMediationService&) = delete;
    LocalAdMediationService& operator=(const LocalAdMediationService&) = delete;

    // Delivers through this world's frames from now on (one world at a time). Either the service
    // or the world may be destroyed first.
    void AttachTo(World& world);
    // Delivers every notification due at `now` (game seconds); AttachTo does this every frame.
    void Update(double now);

    void AddInitializedListener(InitializedListener listener) override;
    void AddInterstitialLoadedListener(AdListener listener) override;
    void AddInterstitialLoadFailedListener(AdErrorListener listener) override;
    void AddInterstitialDisplayFailedListener(AdErrorListener listener) override;
    void AddInterstitialHiddenListener(AdListener listener) override;
    void AddRewardedLoadedListener(AdListener listener) override;
    void AddRewardedLoadFailedListener(AdErrorListener listener) override;
    void AddRewardedDisplayFailedListener(AdErrorListener listener) override;
    void AddRewardedDisplayedListener(AdListener listener) override;
    void AddRewardedClickedListener(AdListener listener) override;
    void AddRewardedHiddenListener(AdListener listener) override;
    void AddRewardedReceivedRewardListener(RewardListener listener) override;

    void SetAccountKey(const std::string& key) override;
    void Initialize() override;
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void SetHasUserConsent(bool consent) override;

    // What the service has been told, for diagnostics and tests.
    const AdMediationConfig& config() const { return config_; }
    void SetFillRate(float fillRate) { config_.fillRate = fillRate; }
    bool initialized() const { return initialized_; }
    const std::string& accountKey() const { return accountKey_; }
    const std::vector<std::string>& testDeviceIds() const { return testDeviceIds_; }
    // The last consent given, or -1 when none was given (0 = no consent, 1 = consent).
    int userConsent() const { return userConsent_; }
    std::size_t pendingCount() const { return pending_.size(); }

  private:
    friend class AdMediationPump;
    enum class Kind : std::uint8_t { Interstitial, Rewarded };
    struct Pending {
        double due;
        std::uint64_t order;
        std::function<void()> deliver;
    };
    double Now() const;
    void Schedule(double delay, std::function<void()> deliver);
    // The index of `adUnitId` in adUnits_, added the first time it is seen. Scheduled calls
    // capture the index, not the string, so that they fit std::function's own storage and a
    // retry allocates nothing.
    std::uint32_t UnitIndex(const std::string& adUnitId);
    void Load(Kind kind, const std::string& adUnitId);
    void Show(Kind kind, const std::string& adUnitId);
    static const char* KindName(Kind kind);
    void Failed(Kind kind, const std::string& adUnitId, std::int32_t code, const char* why);

    AdMediationConfig config_;
    const NetworkReachability* network_;
    std::mt19937_64 random_;
    AdMediationPump* pump_ = nullptr;
    double lastUpdate_ = 0.0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;  // storage for the due ones of an update, kept between updates

    // Every ad unit asked for; a deque, so a unit passed by reference to listeners stays put while
    // a listener asks for a new one.
    std::deque<std::string> adUnits_;
    std::string accountKey_;
    std::vector<std::string> testDeviceIds_;
    bool initializeRequested_ = false;
    bool initialized_ = false;
    int userConsent_ = -1;
    std::map<std::string, bool, std::less<>> interstitialReady_;
    std::map<std::string, bool, std::less<>> rewardedReady_;

    // Listener lists are deques: registering one never moves the others, so a notification
    // can call them in place while a listener registers more (see Notify).
    std::deque<InitializedListener> initializedListeners_;
    std::deque<AdListener> interstitialLoaded_, interstitialHidden_;
    std::deque<AdErrorListener> interstitialLoadFailed_, interstitialDisplayFailed_;
    std::deque<AdListener> rewardedLoaded_, rewardedDisplayed_, rewardedClicked_, rewardedHidden_;
    std::deque<AdErrorListener> rewardedLoadFailed_, rewardedDisplayFailed_;
    std::deque<RewardListener> rewardedReward_;
};

}  // namespace engine
