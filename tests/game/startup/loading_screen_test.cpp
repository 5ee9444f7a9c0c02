/*
 * Steps a loading screen frame by frame and checks when it starts the game scene's load and how
 * full its bar is at that moment. The bar creeps by 0.001 a frame toward a mark and jumps ahead
 * when a phase ends: it starts toward 0.1, goes on from 0.55 once one ad is ready, and from 0.85
 * once the load starts. Being offline, having both ads or reaching the time limit starts the load.
 * The tests replace the load with a callback that records frame and fill, so ad readiness and
 * network have to be set before the step that should see them.
 */
#include "engine/core/services.h"
#include "fake_ad_mediation.h"
#include "game/ads/ads_events.h"
#include "game/startup/loading_screen_logic.h"
#include "test_network.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::TestWorld;

// A loading screen on its own, with ad readiness and the network set by the test.
struct LoadingFixture : ::testing::Test {
    // The world comes first because the ads are built on it and the service scopes register in it.
    // Members are destroyed in reverse, so the scopes end before the services they refer to, and
    // the world goes last.
    TestWorld t;
    FakeAdMediation ads{t.world};
    engine::NetworkReachability network = testing_support::TestNetwork(false);
    engine::ServiceScope<engine::AdMediation> adsScope{ads};
    engine::ServiceScope<engine::NetworkReachability> networkScope{network};
    LoadingScreenLogic* screen = nullptr;
    engine::ui::Image* bar = nullptr;
    std::shared_ptr<engine::SceneLoadOperation> load;  // the game scene's load, once started
    // Stays -1 until the load callback runs, which lets a test assert that no load has started
    // yet.
    std::int64_t loadFrame = -1;
    float fillAtLoad = -1;
    bool slowLoad = false;  // the test completes the load by hand

    // Builds the screen with its bar as a child object but steps no frame, so a test can still
    // change ads, network or slowLoad before the first Step.
    void Create(float waitLimit = 5.0f) {
        auto& o = t.Create("LoadingScreen");
        bar = &t.Create("Bar", &o).AddComponent<engine::ui::Image>();
        screen = &o.AddComponent<LoadingScreenLogic>();
        screen->_fillImage = engine::HandleTo(bar);
        screen->AdsWaitLimit = waitLimit;
        screen->SetSceneLoad([this](engine::World& w, int index) {
            EXPECT_EQ(index, 1);
            loadFrame = w.frameCount();
            // Read inside the callback, before the same frame's creep is added: 0.85 here, while
            // the bar shows 0.851 after the step.
            fillAtLoad = screen->fillAmount();
            // A slow load hands out an operation that no world advances. Keeping it in load lets
            // the test set isDone on the object the screen is watching.
            load = slowLoad ? std::make_shared<engine::SceneLoadOperation>() : w.LoadSceneAsync(index);
            return load;
        });
    }
    float Fill() const { return bar->fillAmount(); }
};

TEST_F(LoadingFixture, OfflineLoadsTheGameSceneInTheFirstFrame) {
    network.SetForceOffline(true);
    Create();
    t.Step();
    EXPECT_EQ(loadFrame, 1);
    EXPECT_FLOAT_EQ(fillAtLoad, 0.85f);
    EXPECT_NEAR(Fill(), 0.851f, 1e-5) << "creeping toward 0.95 from the same frame";
}

TEST_F(LoadingFixture, OnlineWithNoAdCreepsTowardTheFirstMark) {
    Create();
    t.Step(100);
    // 100 frames of 0.001 bring the empty bar to the first mark, 0.1.
    EXPECT_NEAR(Fill(), 0.1f, 1e-4);
    EXPECT_EQ(loadFrame, -1);
    ads.interstitialReady = true;  // either ad ends phase 1
    t.Step();
    // The bar jumps to 0.55 when the phase ends and creeps once in the same frame, giving 0.551.
    EXPECT_NEAR(Fill(), 0.551f, 1e-4);
    EXPECT_EQ(loadFrame, -1) << "phase 2 waits for the other ad";
}

TEST_F(LoadingFixture, OnlineWithOnlyTheRewardedAdWaitsForTheInterstitial) {
    ads.rewardedReady = true;
    Create();
    t.Step(10);
    // Phase 1 ends in the first frame because an ad is already there, so ten creeps from 0.55 give
    // 0.56.
    EXPECT_NEAR(Fill(), 0.56f, 1e-4);
    EXPECT_EQ(loadFrame, -1);
    ads.interstitialReady = true;
    t.Step();
    EXPECT_EQ(loadFrame, 11);
    EXPECT_FLOAT_EQ(fillAtLoad, 0.85f);
}

TEST_F(LoadingFixture, BothAdsReadyBeforeTheStartLoadAtOnce) {
    ads.rewardedReady = ads.interstitialReady = true;
    Create();
    t.Step();
    EXPECT_EQ(loadFrame, 1);
    EXPECT_FLOAT_EQ(fillAtLoad, 0.85f);
}

TEST_F(LoadingFixture, ASlowLoadCreepsTo095AndEndsAtOne) {
    ads.rewardedReady = ads.interstitialReady = true;
    slowLoad = true;
    Create();
    t.Step(300);
    // From 0.85 the mark is about 100 frames away, so 300 are ample. The tolerance leaves room for
    // a last step of 0.001 that ends just beside the mark.
    EXPECT_NEAR(Fill(), 0.95f, 0.0011f);
    const float held = Fill();
    t.Step(50);
    EXPECT_EQ(Fill(), held) << "stays at the mark";
    load->isDone = true;
    t.Step();
    EXPECT_EQ(Fill(), 1.0f);
}

TEST(LoadingScreen, AdsAreAwaitedAtMostTheTimeLimit) {
    struct Case {
        float limit;
        bool rewardedReady;
        std::int64_t frame;  // of the load, at 0.02 s per frame
    };
    // The load comes in the frame after the limit has passed: 5 s / 0.02 s = 250 frames of
    // waiting, then frame 251. A limit of 0 loads in frame 1. Having the rewarded ad from the
    // start does not change the limit.
    for (const Case c : {Case{5.0f, false, 251}, Case{5.0f, true, 251}, Case{1.0f, false, 51}, Case{0.0f, false, 1}}) {
        TestWorld t;
        FakeAdMediation ads{t.world};
        ads.rewardedReady = c.rewardedReady;
        auto network = testing_support::TestNetwork(false);
        engine::ServiceScope<engine::AdMediation> adsScope{ads};
        engine::ServiceScope<engine::NetworkReachability> networkScope{network};
        auto& screen = t.Create("LoadingScreen").AddComponent<LoadingScreenLogic>();
        screen.AdsWaitLimit = c.limit;
        std::int64_t frame = -1;
        float fill = -1;
        screen.SetSceneLoad([&](engine::World& w, int) {
            frame = w.frameCount();
            fill = screen.fillAmount();
            // This operation never completes, so the screen stays in place for all 300 steps. A
            // second start of the load would overwrite the recorded frame and fail the check.
            return std::make_shared<engine::SceneLoadOperation>();
        });
        t.Step(300);
        EXPECT_EQ(frame, c.frame) << c.limit << " s";
        EXPECT_FLOAT_EQ(fill, 0.85f);
    }
}

// Two scenes: the start-up scene with its loading screen, and a game scene.
TEST(StartupScenes, EveryMatchReturnsThroughTheLoadingScreen) {
    TestWorld t;
    // Online without an ad service: the bar creeps for 0.1 s, then the game scene loads.
    auto network = testing_support::TestNetwork(false);
    engine::ServiceScope<engine::NetworkReachability> scope{network};
    int startupVisits = 0;
    t.world.SetSceneLoader([&](engine::World& w, int index) -> engine::Result<void> {
        engine::World::ConstructionScope build(w);
        if (index == 0) {
            ++startupVisits;
            auto& o = w.CreateObject("LoadingScreen");
            auto& screen = o.AddComponent<LoadingScreenLogic>();
            screen._fillImage = engine::HandleTo(o.AddComponent<engine::ui::Image>());
            // 0.1 s is 5 frames of 0.02 s, which keeps each visit to the start-up scene short.
            screen.AdsWaitLimit = 0.1f;
        } else {
            w.CreateObject("Game");
        }
        return engine::Ok();
    });
    (void)t.world.LoadScene(0);
    t.Step(7);  // 5 frames of waiting, the load starts in the 6th and completes at the end of the 7th
    ASSERT_EQ(t.world.currentSceneIndex(), 1);

    (void)t.world.LoadScene(0);  // the next match comes back through the start-up scene
    ASSERT_EQ(t.world.currentSceneIndex(), 0);
    // Looked up after the load, because the scene loader has just built a new screen for this
    // visit.
    auto* screen = t.world.FindObjectOfType<LoadingScreenLogic>();
    ASSERT_NE(screen, nullptr);
    t.Step();
    EXPECT_NEAR(screen->GetComponent<engine::ui::Image>()->fillAmount(), 0.001f, 1e-6) << "from an empty bar again";
    // With the step above this makes 7 frames, as many as the first visit took.
    t.Step(6);
    EXPECT_EQ(t.world.currentSceneIndex(), 1);
    EXPECT_EQ(startupVisits, 2);
}

}  // namespace
