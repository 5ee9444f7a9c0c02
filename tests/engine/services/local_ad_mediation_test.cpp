/*
 * Drives LocalAdMediationService through a stepped TestWorld and checks which notices its
 * listeners get, in what order and in which frame. Config fixes fill, latency and seed; Recorder
 * turns the callbacks into strings ending in the frame number, so a whole exchange compares as one
 * list. Requests return before their listeners run, and a later Step delivers the answers. The
 * usual order is AttachTo, Initialize, then one Step before loading, because a load made earlier
 * is answered with an error.
 */
#include "engine/services/local_ad_mediation_service.h"
#include "test_network.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LocalAdMediationService;
using testing_support::TestWorld;

constexpr const char* kUnit = "0123456789abcdef";

engine::NetworkReachability Network(bool offline) { return testing_support::TestNetwork(offline); }

// Records every notification as "<what> <game time>".
struct Recorder {
    std::vector<std::string> events;
    TestWorld& t;
    explicit Recorder(TestWorld& w, LocalAdMediationService& ads) : t(w) {
        // The stamp is the world's frame count, not seconds. Each listener holds a copy of this
        // lambda and through it the Recorder's address, so the Recorder must stay in place for as
        // long as notices can arrive.
        auto at = [this](std::string what) { events.push_back(what + " " + std::to_string(t.world.frameCount())); };
        ads.AddInitializedListener([at](const engine::AdServiceConfiguration&) { at("ready"); });
        ads.AddInterstitialLoadedListener([at](const std::string&) { at("i-loaded"); });
        ads.AddInterstitialLoadFailedListener(
            [at](const std::string&, int code) { at("i-failed(" + std::to_string(code) + ")"); });
        ads.AddInterstitialHiddenListener([at](const std::string&) { at("i-hidden"); });
        ads.AddInterstitialDisplayFailedListener([at](const std::string&, int) { at("i-display-failed"); });
        ads.AddRewardedLoadedListener([at](const std::string&) { at("r-loaded"); });
        ads.AddRewardedLoadFailedListener(
            [at](const std::string&, int code) { at("r-failed(" + std::to_string(code) + ")"); });
        ads.AddRewardedDisplayedListener([at](const std::string&) { at("r-displayed"); });
        ads.AddRewardedReceivedRewardListener([at](const std::string&, const engine::AdReward& r) {
            at("r-reward(" + r.label + " " + std::to_string(r.amount) + ")");
        });
        ads.AddRewardedHiddenListener([at](const std::string&) { at("r-hidden"); });
    }
};

// Tests with a fill of 0 or 1 expect one fixed outcome and can keep the default seed; the one at
// 0.5 passes its own.
engine::AdMediationConfig Config(float fill, float latency, std::uint64_t seed = 1) {
    engine::AdMediationConfig c;
    c.fillRate = fill;
    c.latencySeconds = latency;
    c.seed = seed;
    return c;
}

TEST(LocalAdMediation, InitialisesOnTheNextFrameAndLoadsAfterTheLatency) {
    TestWorld t;
    auto network = Network(false);
    LocalAdMediationService ads(Config(1.0f, 0.1f), &network);
    ads.AttachTo(t.world);
    Recorder rec(t, ads);
    ads.LoadInterstitial(kUnit);  // before initialisation
    ads.Initialize();
    EXPECT_TRUE(rec.events.empty());
    t.Step();  // frame 1
    ads.LoadInterstitial(kUnit);
    ads.LoadRewardedAd(kUnit);
    EXPECT_FALSE(ads.IsInterstitialReady(kUnit));
    t.Step(5);  // 0.1 s at 0.02 s per frame: answered in frame 6
    // The load made before Initialize is refused, yet its failure waits for frame 1 and comes
    // ahead of "ready", in the order of the calls.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"i-failed(-5) 1", "ready 1", "i-loaded 6", "r-loaded 6"}));
    EXPECT_TRUE(ads.IsInterstitialReady(kUnit));
    EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));
    EXPECT_FALSE(ads.IsRewardedAdReady("ffffffffffffffff"));
}

TEST(LocalAdMediation, OfflineLoadsFailAtOnceAndNoFillFailsAfterTheLatency) {
    TestWorld t;
    auto network = Network(true);
    LocalAdMediationService ads(Config(0.0f, 0.1f), &network);
    ads.AttachTo(t.world);
    Recorder rec(t, ads);
    ads.Initialize();
    t.Step();
    ads.LoadInterstitial(kUnit);
    t.Step();
    network.SetForceOffline(false);
    ads.LoadRewardedAd(kUnit);
    t.Step(5);
    // Being offline skips the 0.1 s latency, so -1009 arrives one step after the request. The
    // rewarded load is made online after frame 2 and waits five steps of 0.02 s, hence 204 in
    // frame 7.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"ready 1", "i-failed(-1009) 2", "r-failed(204) 7"}));
}

TEST(LocalAdMediation, AListenerThatRegistersMoreIsCalledInPlaceAndTheNewOnesWaitForTheNextNotice) {
    TestWorld t;
    auto network = Network(true);
    LocalAdMediationService ads(Config(0.0f, 0.1f), &network);
    ads.AttachTo(t.world);
    std::vector<std::string> calls;
    // Enough registrations from inside the first listener to move a vector's elements. Its
    // captures (two references) sit inside the std::function itself, so a listener moved while it
    // runs would read them from freed storage (AddressSanitizer reports that).
    ads.AddRewardedLoadFailedListener([&calls, &ads](const std::string&, int) {
        calls.push_back("first");
        for (int i = 0; i < 40; ++i)
            ads.AddRewardedLoadFailedListener([&calls](const std::string&, int) { calls.push_back("later"); });
        calls.push_back("first again");
    });
    ads.AddRewardedLoadFailedListener([&](const std::string&, int) { calls.push_back("second"); });
    ads.Initialize();
    t.Step();
    ads.LoadRewardedAd(kUnit);
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first again", "second"}));
    calls.clear();
    ads.LoadRewardedAd(kUnit);
    t.Step();
    ASSERT_EQ(calls.size(), 2u + 1u + 40u);  // the 40 from before; the 40 the first adds now wait
    // Listeners run in registration order: the first one's two entries take indices 0 and 1.
    EXPECT_EQ(calls[2], "second");
    EXPECT_EQ(calls[3], "later");
}

TEST(LocalAdMediation, FillDrawsRepeatForTheSameSeed) {
    auto outcomes = [](std::uint64_t seed) {
        // A new world and service for each call leave the seed as the only difference between
        // runs.
        TestWorld t;
        LocalAdMediationService ads(Config(0.5f, 0.0f, seed));
        ads.AttachTo(t.world);
        Recorder rec(t, ads);
        ads.Initialize();
        t.Step();
        for (int i = 0; i < 40; ++i) {
            ads.LoadInterstitial(kUnit);
            t.Step();
        }
        std::string s;
        // Three characters keep the outcome and drop the frame: "i-loaded 2" gives "i-l",
        // "i-failed(204) 3" gives "i-f".
        for (auto& e : rec.events) s += e.substr(0, 3);
        return s;
    };
    const std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a, outcomes(8));
    EXPECT_NE(a.find("i-l"), std::string::npos);
    EXPECT_NE(a.find("i-f"), std::string::npos);
}

TEST(LocalAdMediation, ShowingUsesTheAdUpAndReportsTheClose) {
    TestWorld t;
    engine::AdMediationConfig config = Config(1.0f, 0.0f);
    config.rewardLabel = "coins";
    config.rewardAmount = 5;
    LocalAdMediationService ads(config);
    ads.AttachTo(t.world);
    Recorder rec(t, ads);
    ads.Initialize();
    t.Step();
    ads.ShowInterstitial(kUnit);  // nothing loaded
    ads.LoadInterstitial(kUnit);
    ads.LoadRewardedAd(kUnit);
    t.Step();
    ads.ShowInterstitial(kUnit);
    ads.ShowRewardedAd(kUnit);
    // Showing uses up the ad within the call itself, before the step that reports it hidden.
    EXPECT_FALSE(ads.IsInterstitialReady(kUnit));
    EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
    t.Step();
    // The failed show was requested before the loads, so it is reported first in frame 2, even
    // though an interstitial loads in that same frame. The reward comes between displayed and
    // hidden.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"ready 1", "i-display-failed 2", "i-loaded 2", "r-loaded 2", "i-hidden 3",
                                        "r-displayed 3", "r-reward(coins 5) 3", "r-hidden 3"}));
}

TEST(LocalAdMediation, EitherTheWorldOrTheServiceMayGoFirst) {
    {
        LocalAdMediationService ads(Config(1.0f, 0.0f));
        {
            TestWorld t;
            ads.AttachTo(t.world);
            ads.Initialize();
        }
        // The world was destroyed without a step, so initialisation is still pending and this
        // manual update completes it.
        ads.Update(1.0);  // still usable by hand
        EXPECT_TRUE(ads.initialized());
    }
    TestWorld t;
    {
        LocalAdMediationService ads(Config(1.0f, 0.0f));
        ads.AttachTo(t.world);
        // Leaves an initialisation pending when the service is destroyed, so the step below would
        // reach a dead object if the world still held on to it.
        ads.Initialize();
    }
    t.Step();  // the pump finds no service
}

}  // namespace
