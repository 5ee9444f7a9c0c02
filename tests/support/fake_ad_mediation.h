/*
 * Stands in for the ad-mediation interface without loading or showing anything. Set-up, load and
 * consent requests become entries in one list, stamped from the world's clock, which TimesOf and
 * Count then search by request name. Listeners are kept in one list per notification and hear
 * nothing until the test calls Ready or passes one of those lists to Fire.
 */
#pragma once
// An ad-mediation service that records every request with the game time it was made at and
// lets a test deliver each notification by hand.

#include "engine/core/world.h"
#include "engine/services/ad_mediation.h"

#include <string>
#include <vector>

struct FakeAdMediation : engine::AdMediation {
    struct Call {
        std::string what;  // "key", "init", "devices", "load-i", "load-r", "consent"
        std::string arg;
        double time;
    };
    // Only a reference is kept, so the world must outlive this object.
    explicit FakeAdMediation(engine::World& w) : world(w) {}

    engine::World& world;
    std::vector<Call> calls;
    // Set by the test alone: a load request does not change them, and the queries ignore the unit
    // they are given.
    bool rewardedReady = false, interstitialReady = false;

    std::vector<InitializedListener> initialized;
    std::vector<AdListener> iLoaded, iHidden, rLoaded, rDisplayed, rClicked, rHidden;
    std::vector<AdErrorListener> iFailed, iDisplayFailed, rFailed, rDisplayFailed;
    std::vector<RewardListener> rReward;

    void Record(std::string what, std::string arg = {}) {
        calls.push_back({std::move(what), std::move(arg), world.clock().time});
    }
    // Times come back in the order of the calls, so a test can check the delay between two
    // requests. A name that was never recorded gives an empty list.
    std::vector<double> TimesOf(const std::string& what) const {
        std::vector<double> out;
        for (auto& c : calls)
            if (c.what == what) out.push_back(c.time);
        return out;
    }
    std::size_t Count(const std::string& what) const { return TimesOf(what).size(); }

    void Ready(engine::ConsentDialogState state = engine::ConsentDialogState::DoesNotApply) {
        // Walks a copy, because a listener may register another one while it runs, and growing the
        // list would invalidate the iteration. One added this way is first called by the next
        // Ready.
        for (auto& l : std::vector(initialized)) l({state});
    }
    template <class List, class... A>
    static void Fire(const List& list, const A&... args) {
        // Copied for the same reason as in Ready.
        for (auto& l : List(list)) l(args...);
    }

    void AddInitializedListener(InitializedListener l) override { initialized.push_back(std::move(l)); }
    void AddInterstitialLoadedListener(AdListener l) override { iLoaded.push_back(std::move(l)); }
    void AddInterstitialLoadFailedListener(AdErrorListener l) override { iFailed.push_back(std::move(l)); }
    void AddInterstitialDisplayFailedListener(AdErrorListener l) override { iDisplayFailed.push_back(std::move(l)); }
    void AddInterstitialHiddenListener(AdListener l) override { iHidden.push_back(std::move(l)); }
    void AddRewardedLoadedListener(AdListener l) override { rLoaded.push_back(std::move(l)); }
    void AddRewardedLoadFailedListener(AdErrorListener l) override { rFailed.push_back(std::move(l)); }
    void AddRewardedDisplayFailedListener(AdErrorListener l) override { rDisplayFailed.push_back(std::move(l)); }
    void AddRewardedDisplayedListener(AdListener l) override { rDisplayed.push_back(std::move(l)); }
    void AddRewardedClickedListener(AdListener l) override { rClicked.push_back(std::move(l)); }
    void AddRewardedHiddenListener(AdListener l) override { rHidden.push_back(std::move(l)); }
    void AddRewardedReceivedRewardListener(RewardListener l) override { rReward.push_back(std::move(l)); }

    void SetAccountKey(const std::string& key) override { Record("key", key); }
    void Initialize() override { Record("init"); }
    void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override {
        std::string joined;
        // The comma goes in only once something has been joined, so "a" and "b" are recorded as
        // "a,b". An empty list is still recorded, with an empty argument.
        for (auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
        Record("devices", joined);
    }
    void LoadInterstitial(const std::string& unit) override { Record("load-i", unit); }
    void LoadRewardedAd(const std::string& unit) override { Record("load-r", unit); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowInterstitial(const std::string&) override {}
    void ShowRewardedAd(const std::string&) override {}
    void SetHasUserConsent(bool consent) override { Record("consent", consent ? "true" : "false"); }
};
