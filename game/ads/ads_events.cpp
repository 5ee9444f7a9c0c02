/*
 * Runs the ad life cycle as a chain of service callbacks. OnCreated claims the world's controller
 * slot and resolves the configuration, OnStart hooks up the listeners and initialises the service,
 * and the initialised callback attaches the ad listeners and sends the first loads. From then on
 * load results, closes and display failures drive the next load, with delayed retries after failed
 * loads. The class-wide values live in a slot of the world's context, where other code reads and
 * clears them. The cool-down and the stopwatch are routines that run independently of the service.
 */
#include "game/ads/ads_events.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Nimbo::Analytics {
namespace {

constexpr float kRewardedCheckSeconds = 10.0f;
constexpr std::int32_t kMaxRetryExponent = 6;  // 64 seconds

// May be null; the callers then treat the stored consent as 0, not accepted.
engine::Preferences* Prefs() { return engine::Services::Find<engine::Preferences>(); }

// A service listener that reaches the controller only while it exists: the service keeps its
// listeners for its own life, which may be longer.
template <class Method>
auto Bound(AdsEvents& self, Method method) {
    // Captures a handle and not `self`, so an event that arrives after the controller is gone is
    // dropped. The generic arguments let one wrapper serve listeners with different parameter
    // lists.
    return [handle = engine::HandleTo(self), method](const auto&... args) {
        if (AdsEvents* live = handle.get()) (live->*method)(args...);
    };
}

// The class-wide state of the controller in one world: a slot of its context.
struct AdsClassState {
    StaticEvent interstitialDismissed;
    StaticEvent getReward;
    StaticEvent rewardDismissed;
    // OnCreated copies both unit names here from config_. The loads read these copies, so a change
    // made through the accessors takes effect at the next load.
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    engine::Handle<AdsEvents> instance;
    // Starts false, so the first interstitial also has to wait out one full cool-down.
    bool canShow = false;
    std::int32_t time = 0;
};

// Looked up at each call and not cached, so the accessors follow whichever world is current.
AdsClassState& Shared() { return engine::CurrentContext().Slot<AdsClassState>(); }

}  // namespace

StaticEvent& AdsEvents::InterstialDismissed() { return Shared().interstitialDismissed; }
StaticEvent& AdsEvents::GetReward() { return Shared().getReward; }
StaticEvent& AdsEvents::RewardDismissed() { return Shared().rewardDismissed; }
std::string& AdsEvents::interstitialAdUnitId() { return Shared().interstitialAdUnitId; }
std::string& AdsEvents::rewardedAdUnitId() { return Shared().rewardedAdUnitId; }
bool& AdsEvents::canShow() { return Shared().canShow; }
std::int32_t& AdsEvents::time() { return Shared().time; }

engine::AdMediation* AdsEvents::Service() { return engine::Services::Find<engine::AdMediation>(); }

AdsEvents* AdsEvents::Instance(const engine::World& world) {
    // Uses the context of the world passed in, which need not be the current one. The search runs
    // only while the cached handle is empty.
    engine::Handle<AdsEvents>& instance = world.context().Slot<AdsClassState>().instance;
    if (!instance) instance = engine::HandleTo(world.FindObjectOfType<AdsEvents>());
    return instance.get();
}

void AdsEvents::ResetStaticState() {
    // Resets the slot only: a live controller keeps its config_, its retry counters and its
    // routines.
    AdsClassState& s = Shared();
    s.interstitialDismissed.Reset();
    s.getReward.Reset();
    s.rewardDismissed.Reset();
    s.interstitialAdUnitId.clear();
    s.rewardedAdUnitId.clear();
    s.instance.reset();
    s.canShow = false;
    s.time = 0;
}

// Two to the power of the failure count, capped at 6: 1 failure gives 2 s, 3 give 8 s, and 6 or 9
// both give 64 s. Callers count the failure first, so the shortest wait is 2 s and not 1 s.
float AdsEvents::RetryDelay(std::int32_t failures) { return std::ldexp(1.0f, std::min(kMaxRetryExponent, failures)); }

// ---------------------------------------------------------------- life

void AdsEvents::OnCreated() {
    // The search inside Instance can return this very component, hence the comparison with `this`.
    if (AdsEvents* running = Instance(world()); running && running != this) {
        // The running controller keeps serving; this copy stays switched off and goes with its
        // scene. (Destroying it here would pull it out from under the scene being built.)
        duplicate_ = true;
        object().SetActive(false);
        return;
    }
    // Claimed before the settings are looked at, so a controller without Settings still counts as
    // the running one and later copies switch off.
    world().context().Slot<AdsClassState>().instance = engine::HandleTo(*this);
    world().ReserveCalls(2);  // one retry of each kind waits at a time, so play grows no list
    if (object().placement().parent())
        engine::log::Warn("AdsEvents on '" + object().name() +
                          "' is not a root object: it will not outlive scene loads");
    object().SetOutlivesSceneLoads(true);

    // Without Settings the unit names stay empty and OnStart skips the initialisation, but the
    // cool-down still runs.
    if (!Settings) {
        engine::log::Error("AdsEvents on '" + object().name() + "': no Settings asset; ads are off");
        return;
    }
    // One bad override drops them all: with a valid key and a malformed rewarded unit in the
    // environment, the fallback below uses the asset's key as well.
    auto resolved = ResolveAdsConfig(*Settings);
    if (!resolved) {
        // Must come before the assignment, which replaces the error held in `resolved`.
        engine::log::Error(resolved.error().message + " (the values of the settings asset are used)");
        resolved = AdsConfig{Settings->AccountKey,       Settings->InterstitialAdUnitId,
                             Settings->RewardedAdUnitId, Settings->TestDeviceIds,
                             Settings->TermsUrl,         Settings->PrivacyUrl};
    }
    config_ = std::move(resolved.value());
    interstitialAdUnitId() = config_.interstitialAdUnitId;
    rewardedAdUnitId() = config_.rewardedAdUnitId;
}

void AdsEvents::OnStart() {
    // A duplicate attaches no listeners and starts no routine; OnQuit has the same guard, so it
    // never touches the consent either.
    if (duplicate_) return;
    if (engine::AdMediation* ads = Service(); ads && Settings) {
        // Both listeners and the account key go in before Initialize, so that the initialised
        // event cannot come before anyone listens.
        ads->AddInitializedListener(Bound(*this, &AdsEvents::OnSdkInitializedEvent));
        ads->AddInitializedListener(Bound(*this, &AdsEvents::OnConsentDialogState));
        ads->SetAccountKey(config_.accountKey);
        ads->Initialize();
    } else if (!ads) {
        engine::log::Warn("AdsEvents: no ad-mediation service is running; no ads are loaded");
    }
    StartRoutine(AddCoolDown());
}

void AdsEvents::OnQuit() {
    if (duplicate_) return;
    // Consent is withdrawn at quit unless an acceptance is stored; a stored 1 leaves the service
    // as it is.
    engine::Preferences* prefs = Prefs();
    const int accepted = prefs ? prefs->GetInt(_accepted, 0) : 0;
    if (accepted == 0)
        if (engine::AdMediation* ads = Service()) ads->SetHasUserConsent(false);
}

// ---------------------------------------------------------------- service ready

void AdsEvents::OnSdkInitializedEvent(const engine::AdServiceConfiguration&) {
    engine::AdMediation* ads = Service();
    if (!ads) return;
    // One identifier per call, in order.
    for (const std::string& id : config_.testDeviceIds) ads->SetTestDeviceAdvertisingIdentifiers({id});
    // The test devices are set first because these two calls already send the first loads.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Backs up the callbacks: it asks for a rewarded ad whenever none is ready, even if no
    // callback ever reports a failure.
    StartRoutine(LoadRW());
}

// Shows the dialog only when consent applies and no acceptance is stored. The answer reaches the
// service through the two dialog callbacks below, not from here.
void AdsEvents::OnConsentDialogState(const engine::AdServiceConfiguration& configuration) {
    if (configuration.consentDialogState == engine::ConsentDialogState::DoesNotApply) return;
    engine::Preferences* prefs = Prefs();
    const int accepted = prefs ? prefs->GetInt(_accepted, 0) : 0;
    if (configuration.consentDialogState == engine::ConsentDialogState::Applies && accepted == 0)
        if (TermsOfServiceDialog* dialog = TermsDialog.get()) dialog->Show();
}

void AdsEvents::TermsOfServiceDialogClosed() {
    // The stored 1 keeps the dialog from opening again and keeps OnQuit from withdrawing the
    // consent.
    if (engine::Preferences* prefs = Prefs()) prefs->SetInt(_accepted, 1);
    if (engine::AdMediation* ads = Service()) ads->SetHasUserConsent(true);
}

void AdsEvents::TermsOfServiceDeclined() {
    if (engine::AdMediation* ads = Service()) ads->SetHasUserConsent(false);
}

// ---------------------------------------------------------------- interstitial

void AdsEvents::InitializeInterstitialAds() {
    engine::AdMediation* ads = Service();
    if (!ads) return;
    // Listeners are attached before the load, so its result cannot be missed. Every call adds
    // another set, so this belongs to a single initialisation.
    ads->AddInterstitialLoadedListener(Bound(*this, &AdsEvents::OnInterstitialLoadedEvent));
    ads->AddInterstitialLoadFailedListener(Bound(*this, &AdsEvents::OnInterstitialFailedEvent));
    ads->AddInterstitialDisplayFailedListener(Bound(*this, &AdsEvents::InterstitialFailedToDisplayEvent));
    ads->AddInterstitialHiddenListener(Bound(*this, &AdsEvents::OnInterstitialDismissedEvent));
    LoadInterstitial();
}

void AdsEvents::LoadInterstitial() {
    if (engine::AdMediation* ads = Service()) ads->LoadInterstitial(interstitialAdUnitId());
}

// The next failure starts again at 2 s, however long the last wait was.
void AdsEvents::OnInterstitialLoadedEvent(const std::string&) { retryAttempt = 0; }

// A failure counts towards the back-off either way, but schedules a retry only when none waits:
// the loads that other paths start (the rewarded check every few seconds) would otherwise each
// start a retry chain of their own, and offline the chains pile up without end.
void AdsEvents::OnInterstitialFailedEvent(const std::string&, std::int32_t) {
    // Counted before the early return, so failures during a wait lengthen the next one. Failure 1
    // schedules a retry in 2 s; if failure 2 arrives meanwhile, nothing is scheduled, and if the
    // retry then fails as number 3, the next wait is 8 s.
    ++retryAttempt;
    if (std::exchange(interstitialRetryWaiting_, true)) return;
    CallLater(RetryDelay(retryAttempt), [this] {
        // Cleared before the load, so that a failure of this load can schedule the next retry.
        interstitialRetryWaiting_ = false;
        LoadInterstitial();
    });
}

// Leaves the retry counter alone, as only failed loads count towards the back-off.
void AdsEvents::InterstitialFailedToDisplayEvent(const std::string&, std::int32_t) { LoadInterstitial(); }

void AdsEvents::OnInterstitialDismissedEvent(const std::string&) {
    InterstialDismissed().Invoke();
    LoadInterstitial();
}

// ---------------------------------------------------------------- rewarded

void AdsEvents::InitializeRewardedAds() {
    engine::AdMediation* ads = Service();
    if (!ads) return;
    ads->AddRewardedLoadedListener(Bound(*this, &AdsEvents::OnRewardedAdLoadedEvent));
    ads->AddRewardedLoadFailedListener(Bound(*this, &AdsEvents::OnRewardedAdFailedEvent));
    ads->AddRewardedDisplayFailedListener(Bound(*this, &AdsEvents::OnRewardedAdFailedToDisplayEvent));
    ads->AddRewardedDisplayedListener(Bound(*this, &AdsEvents::OnRewardedAdDisplayedEvent));
    ads->AddRewardedClickedListener(Bound(*this, &AdsEvents::OnRewardedAdClickedEvent));
    ads->AddRewardedHiddenListener(Bound(*this, &AdsEvents::OnRewardedAdDismissedEvent));
    ads->AddRewardedReceivedRewardListener(Bound(*this, &AdsEvents::OnRewardedAdReceivedRewardEvent));
    LoadRewardedAd();
}

void AdsEvents::LoadRewardedAd() {
    if (engine::AdMediation* ads = Service()) ads->LoadRewardedAd(rewardedAdUnitId());
}

void AdsEvents::OnRewardedAdLoadedEvent(const std::string&) { retryAttemptR = 0; }

void AdsEvents::OnRewardedAdFailedEvent(const std::string&, std::int32_t) {
    // The loads started by LoadRW also fail into here, so offline the count can rise by more than
    // one per retry and reach the 64 s cap sooner.
    ++retryAttemptR;
    if (std::exchange(rewardedRetryWaiting_, true)) return;
    CallLater(RetryDelay(retryAttemptR), [this] {
        rewardedRetryWaiting_ = false;
        LoadRewardedAd();
    });
}

void AdsEvents::OnRewardedAdFailedToDisplayEvent(const std::string&, std::int32_t) { LoadRewardedAd(); }
void AdsEvents::OnRewardedAdDisplayedEvent(const std::string&) {}
void AdsEvents::OnRewardedAdClickedEvent(const std::string&) {}

void AdsEvents::OnRewardedAdDismissedEvent(const std::string&) {
    // Closing grants nothing: the reward has its own event, and nothing here fixes the order of
    // the two.
    RewardDismissed().Invoke();
    LoadRewardedAd();
}

void AdsEvents::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::AdReward&) { GetReward().Invoke(); }

// ---------------------------------------------------------------- routines

engine::Routine AdsEvents::LoadRW() {
    while (true) {
        engine::AdMediation* ads = Service();
        // Checks before it waits, and looks the service up on each pass, so a missing service only
        // skips that pass.
        if (ads && !ads->IsRewardedAdReady(rewardedAdUnitId())) LoadRewardedAd();
        co_await engine::WaitSeconds{kRewardedCheckSeconds};
    }
}

engine::Routine AdsEvents::AddCoolDown() {
    while (true) {
        // With InterTime 30, a caller that clears the flag at second 100 gets it back at about
        // second 130. Clearing it again during the wait does not restart the wait.
        co_await engine::WaitUntil([] { return !canShow(); });
        co_await engine::WaitSeconds{static_cast<float>(InterTime)};
        canShow() = true;
    }
}

void AdsEvents::StartTimerRoutine() {
    // Two stopwatch routines at once would both add to `timer` and count double.
    if (IsRoutineRunning(routineTimer)) StopRoutine(routineTimer);
    routineTimer = StartRoutine(StartTimer());
}

engine::Routine AdsEvents::StartTimer() {
    timer = 0.0f;
    while (true) {
        // Added before the first wait, so the frame in which the routine begins is counted too.
        timer += world().clock().deltaTime;
        co_await engine::NextFrame{};
    }
}

void AdsEvents::EndTimer() {
    if (IsRoutineRunning(routineTimer)) StopRoutine(routineTimer);
    routineTimer = {};
    // Read before `timer` is zeroed: 135.7 s leaves 15.7 after the modulo and is stored as 15. A
    // second call without a new start stores 0.
    time() = static_cast<std::int32_t>(std::fmod(timer, 60.0f));
    timer = 0.0f;
}

void AdsEvents::RegisterType(engine::data::Registry& r) {
    r.Component<AdsEvents>("AdsEvents")
        .Field("Settings", &AdsEvents::Settings)
        .Field("InterTime", &AdsEvents::InterTime, engine::data::Range{0, 3600, "a cool-down", "s"})
        .Field("TermsDialog", &AdsEvents::TermsDialog)
        .Check([](const AdsEvents& a, engine::data::Checker& c) {
            // Reported as a data error here, while OnCreated only logs the same lack and goes on
            // without ads.
            if (!a.Settings) c.Fail("/Settings", "a path to the AdsSettings asset");
        });
}

}  // namespace Nimbo::Analytics
