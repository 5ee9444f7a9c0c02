#include "engine/services/local_ad_mediation_service.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"

#include <algorithm>

namespace engine {

// Delivers the service's notifications in the input phase of its world's frames.
class AdMediationPump final : public WorldSystem {
  public:
    explicit AdMediationPump(World& w) : world(w) {}
    ~AdMediationPump() override {
        if (service) service->pump_ = nullptr;
    }
    void OnInputPhase() override {
        if (service) service->Update(world.clock().time);
    }

    World& world;
    LocalAdMediationService* service = nullptr;
};

namespace {

// Calls each listener registered before the notification, in order. A listener may register more:
// those wait for the next notification. Lists are deques, whose elements stay where they are when
// one is added, so the listeners are called in place (no copy of the list).
template <class List, class... Args>
void Notify(const List& listeners, const Args&... args) {
    const std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n; ++i) listeners[i](args...);
}

}  // namespace

LocalAdMediationService::LocalAdMediationService(AdMediationConfig config, const NetworkReachability* network)
    : config_(std::move(config)), network_(network), random_(config_.seed) {}

LocalAdMediationService::~LocalAdMediationService() {
    if (pump_) pump_->service = nullptr;
}

void LocalAdMediationService::AttachTo(World& world) {
    if (pump_) pump_->service = nullptr;
    pump_ = &world.System<AdMediationPump>();
    if (pump_->service && pump_->service != this) pump_->service->pump_ = nullptr;
    pump_->service = this;
    lastUpdate_ = world.clock().time;
}

double LocalAdMediationService::Now() const { return pump_ ? pump_->world.clock().time : lastUpdate_; }

void LocalAdMediationService::Schedule(double delay, std::function<void()> deliver) {
    pending_.push_back({Now() + std::max(0.0, delay), nextOrder_++, std::move(deliver)});
}

void LocalAdMediationService::Update(double now) {
    lastUpdate_ = now;
    // Due within a microsecond: frame times are float sums and must not miss a due time by
    // rounding. Only what was scheduled before this update is due in it: a notification never answers a
    // request made by a listener of the same update.
    const std::uint64_t limit = nextOrder_;
    auto isDue = [&](const Pending& p) { return p.order < limit && p.due <= now + 1e-6; };
    // Most frames have nothing due: leave the list alone then (no allocation).
    if (std::none_of(pending_.begin(), pending_.end(), isDue)) return;
    // The due ones move to a kept list and the rest close up in order, so a retry loop that keeps
    // failing (offline) reuses the same storage. A listener that updates again meanwhile finds the
    // kept list taken and uses a new one.
    std::vector<Pending> due = std::move(due_);
    due.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (isDue(pending_[i])) {
            due.push_back(std::move(pending_[i]));
        } else {
            if (kept != i) pending_[kept] = std::move(pending_[i]);
            ++kept;
        }
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept), pending_.end());
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& p : due) p.deliver();
    due.clear();
    due_ = std::move(due);
}

const char* LocalAdMediationService::KindName(Kind kind) {
    return kind == Kind::Interstitial ? "interstitial" : "rewarded";
}

// ---------------------------------------------------------------- listeners

void LocalAdMediationService::AddInitializedListener(InitializedListener l) {
    initializedListeners_.push_back(std::move(l));
}
void LocalAdMediationService::AddInterstitialLoadedListener(AdListener l) {
    interstitialLoaded_.push_back(std::move(l));
}
void LocalAdMediationService::AddInterstitialLoadFailedListener(AdErrorListener l) {
    interstitialLoadFailed_.push_back(std::move(l));
}
void LocalAdMediationService::AddInterstitialDisplayFailedListener(AdErrorListener l) {
    interstitialDisplayFailed_.push_back(std::move(l));
}
void LocalAdMediationService::AddInterstitialHiddenListener(AdListener l) {
    interstitialHidden_.push_back(std::move(l));
}
void LocalAdMediationService::AddRewardedLoadedListener(AdListener l) { rewardedLoaded_.push_back(std::move(l)); }
void LocalAdMediationService::AddRewardedLoadFailedListener(AdErrorListener l) {
    rewardedLoadFailed_.push_back(std::move(l));
}
void LocalAdMediationService::AddRewardedDisplayFailedListener(AdErrorListener l) {
    rewardedDisplayFailed_.push_back(std::move(l));
}
void LocalAdMediationService::AddRewardedDisplayedListener(AdListener l) { rewardedDisplayed_.push_back(std::move(l)); }
void LocalAdMediationService::AddRewardedClickedListener(AdListener l) { rewardedClicked_.push_back(std::move(l)); }
void LocalAdMediationService::AddRewardedHiddenListener(AdListener l) { rewardedHidden_.push_back(std::move(l)); }
void LocalAdMediationService::AddRewardedReceivedRewardListener(RewardListener l) {
    rewardedReward_.push_back(std::move(l));
}

// ---------------------------------------------------------------- operations

void LocalAdMediationService::SetAccountKey(const std::string& key) { accountKey_ = key; }

void LocalAdMediationService::Initialize() {
    if (initializeRequested_) return;  // initialises once; the listeners hear of it once
    initializeRequested_ = true;
    Schedule(0.0, [this] {
        initialized_ = true;
        log::Info("ads: service initialised");
        Notify(initializedListeners_, AdServiceConfiguration{config_.consentDialogState});
    });
}

void LocalAdMediationService::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {
    for (const auto& id : ids)
        if (std::find(testDeviceIds_.begin(), testDeviceIds_.end(), id) == testDeviceIds_.end())
            testDeviceIds_.push_back(id);
}

void LocalAdMediationService::Failed(Kind kind, const std::string& adUnitId, std::int32_t code, const char* why) {
    if (log::InfoHeard()) log::Info(std::string("ads: ") + KindName(kind) + " " + adUnitId + " failed to load: " + why);
    Notify(kind == Kind::Interstitial ? interstitialLoadFailed_ : rewardedLoadFailed_, adUnitId, code);
}

std::uint32_t LocalAdMediationService::UnitIndex(const std::string& adUnitId) {
    auto it = std::find(adUnits_.begin(), adUnits_.end(), adUnitId);
    if (it == adUnits_.end()) it = adUnits_.insert(adUnits_.end(), adUnitId);
    return static_cast<std::uint32_t>(it - adUnits_.begin());
}

void LocalAdMediationService::Load(Kind kind, const std::string& adUnitId) {
    const std::uint32_t unit = UnitIndex(adUnitId);
    if (!initialized_) {
        Schedule(0.0, [this, kind, unit] { Failed(kind, adUnits_[unit], kAdErrorNotInitialized, "not initialised"); });
        return;
    }
    if (network_ && !network_->reachable()) {
        Schedule(0.0, [this, kind, unit] { Failed(kind, adUnits_[unit], kAdErrorNoNetwork, "no network"); });
        return;
    }
    // The draw is made at the request, so the outcome does not depend on frame timing.
    const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    const bool filled = draw < static_cast<double>(config_.fillRate);
    Schedule(config_.latencySeconds, [this, kind, filled, unit] {
        const std::string& adUnitId = adUnits_[unit];
        if (network_ && !network_->reachable()) return Failed(kind, adUnitId, kAdErrorNoNetwork, "no network");
        if (!filled) return Failed(kind, adUnitId, kAdErrorNoFill, "no fill");
        (kind == Kind::Interstitial ? interstitialReady_ : rewardedReady_)[adUnitId] = true;
        log::Info(std::string("ads: ") + KindName(kind) + " " + adUnitId + " loaded");
        Notify(kind == Kind::Interstitial ? interstitialLoaded_ : rewardedLoaded_, adUnitId);
    });
}

void LocalAdMediationService::LoadInterstitial(const std::string& adUnitId) { Load(Kind::Interstitial, adUnitId); }
void LocalAdMediationService::LoadRewardedAd(const std::string& adUnitId) { Load(Kind::Rewarded, adUnitId); }

bool LocalAdMediationService::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = interstitialReady_.find(adUnitId);
    return it != interstitialReady_.end() && it->second;
}

bool LocalAdMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewardedReady_.find(adUnitId);
    return it != rewardedReady_.end() && it->second;
}

void LocalAdMediationService::Show(Kind kind, const std::string& adUnitId) {
    auto& ready = kind == Kind::Interstitial ? interstitialReady_ : rewardedReady_;
    const std::uint32_t unit = UnitIndex(adUnitId);
    if (!ready[adUnitId]) {
        Schedule(0.0, [this, kind, unit] {
            Notify(kind == Kind::Interstitial ? interstitialDisplayFailed_ : rewardedDisplayFailed_, adUnits_[unit],
                   static_cast<std::int32_t>(kAdErrorNotReady));
        });
        return;
    }
    ready[adUnitId] = false;  // an ad is shown once
    Schedule(0.0, [this, kind, unit] {
        const std::string& adUnitId = adUnits_[unit];
        if (kind == Kind::Interstitial) {
            Notify(interstitialHidden_, adUnitId);
            return;
        }
        Notify(rewardedDisplayed_, adUnitId);
        Notify(rewardedReward_, adUnitId, AdReward{config_.rewardLabel, config_.rewardAmount});
        Notify(rewardedHidden_, adUnitId);
    });
}

void LocalAdMediationService::ShowInterstitial(const std::string& adUnitId) { Show(Kind::Interstitial, adUnitId); }
void LocalAdMediationService::ShowRewardedAd(const std::string& adUnitId) { Show(Kind::Rewarded, adUnitId); }

void LocalAdMediationService::SetHasUserConsent(bool consent) { userConsent_ = consent ? 1 : 0; }

}  // namespace engine
