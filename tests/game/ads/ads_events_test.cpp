/*
 * Drives the ad controller through a fake mediation service that records each call it gets and
 * lets a test fire the service's notifications by hand. A test starts the controller, steps one
 * frame so that it asks the service to initialise, reports the service ready, then moves simulated
 * time on. Results are read from the recorded calls and their times, from the controller's static
 * members and from the terms dialog. Since those members outlive a controller, the fixture resets
 * them around every test.
 */
#include "game/ads/ads_events.h"
#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "engine/services/url_opener.h"
#include "fake_ad_mediation.h"
#include "test_world.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Nimbo::Analytics::AdsEvents;
using Nimbo::Analytics::AdsSettings;
using testing_support::TestWorld;

// The two ids have the 16 lowercase hexadecimal characters the settings loader demands, and differ
// so that a load call shows which kind of ad it asked for.
constexpr const char* kInterstitial = "00000000000000a1";
constexpr const char* kRewarded = "00000000000000b2";

// Builds a new object on every call, so a test can change its own settings without touching
// another's. The values keep the loader's rules: a key of 86 characters and exactly three test
// devices.
std::shared_ptr<AdsSettings> Settings() {
    auto s = std::make_shared<AdsSettings>();
    s->AccountKey = std::string(86, 'k');
    s->InterstitialAdUnitId = kInterstitial;
    s->RewardedAdUnitId = kRewarded;
    s->TestDeviceIds = {"00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000002",
                        "00000000-0000-0000-0000-000000000003"};
    s->TermsUrl = "https://example.org/terms";
    s->PrivacyUrl = "https://example.org/privacy";
    return s;
}

// Records what it is asked to open instead of starting a browser.
struct FakeUrlOpener : engine::UrlOpener {
    // Addresses in the order they were opened; tests compare the whole list, so a repeated or
    // missing call shows.
    std::vector<std::string> opened;
    engine::Result<void> Open(const std::string& address) override {
        opened.push_back(address);
        return engine::Ok();
    }
};

// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart: the first call ends in "-1.json", the second in "-2.json".
std::filesystem::path PrefsFile() {
    static int n = 0;
    return std::filesystem::temp_directory_path() /
           ("ga-ads-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + ".json");
}

// A world with the fake service, a preferences store and one controller (started).
struct AdsFixture : ::testing::Test {
    // Declaration order matters from here on: the fake needs the world, and the two scopes need
    // the fake and the preferences. Destruction runs backwards, so the scopes end before the
    // objects they registered.
    TestWorld t;
    FakeAdMediation fake{t.world};
    engine::Preferences prefs{PrefsFile()};
    engine::ServiceScope<engine::AdMediation> adsScope{fake};
    engine::ServiceScope<engine::Preferences> prefsScope{prefs};
    // Both pointers are null until Start has run.
    AdsEvents* ads = nullptr;
    Nimbo::Analytics::TermsOfServiceDialog* dialog = nullptr;

    // Ad unit ids, the can-show flag, the stopwatch result and the events are static, so without
    // this a test would begin with what the previous one in the same process left behind.
    void SetUp() override { AdsEvents::ResetStaticState(); }
    void TearDown() override {
        std::filesystem::remove(prefs.file());
        AdsEvents::ResetStaticState();
    }
    // Only builds the objects: the controller does its own start in the next step, which lets a
    // test look at the state in between. interTime is the wait in seconds before an interstitial
    // may be shown.
    void Start(int interTime = 0, std::shared_ptr<AdsSettings> settings = Settings()) {
        auto& o = t.Create("Ads");
        auto& dialogObject = t.Create("TermsDialog", &o);
        // The dialog begins hidden, so a test that finds it shown knows the controller brought it
        // up.
        dialogObject.SetActive(false);
        dialog = &dialogObject.AddComponent<Nimbo::Analytics::TermsOfServiceDialog>();
        engine::World::ConstructionScope scope(t.world);  // fields in place before creation
        ads = &o.AddComponent<AdsEvents>();
        // These assignments must come before the construction scope ends at the closing brace,
        // because the component is created with whatever its fields hold then.
        ads->Settings = std::move(settings);
        ads->InterTime = interTime;
        ads->TermsDialog = engine::HandleTo(dialog);
    }
    // Starts the controller and makes the service report ready.
    void StartReady(int interTime = 0) {
        // The step in between is needed: the controller sends its init call during that frame, and
        // the service can answer only after it was asked.
        Start(interTime);
        t.Step();
        fake.Ready();
    }
    // Simulated seconds, moved on by stepping the world, so the waits below cost no real time.
    double Now() const { return t.world.clock().time; }
};

// Follows the start in its three stages: after creation only the ad unit ids are published, the
// first frame sends key and init, and the ready notification brings the test devices and the first
// loads.
TEST_F(AdsFixture, StartUpAndServiceReadySteps) {
    Start();
    EXPECT_TRUE(fake.calls.empty()) << "nothing before its start";
    EXPECT_EQ(AdsEvents::interstitialAdUnitId(), kInterstitial);
    EXPECT_EQ(AdsEvents::rewardedAdUnitId(), kRewarded);
    t.Step();
    // The key has to reach the service before init does, so the order is checked and not just the
    // presence of both.
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].what, "key");
    EXPECT_EQ(fake.calls[0].arg, std::string(86, 'k'));
    EXPECT_EQ(fake.calls[1].what, "init");
    EXPECT_EQ(fake.initialized.size(), 2u);

    fake.Ready();
    std::vector<std::string> seen;
    // Begins at 2 to skip the key and init calls checked above.
    for (std::size_t i = 2; i < fake.calls.size(); ++i) seen.push_back(fake.calls[i].what + " " + fake.calls[i].arg);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "devices 00000000-0000-0000-0000-000000000001", "devices 00000000-0000-0000-0000-000000000002",
                        "devices 00000000-0000-0000-0000-000000000003", std::string("load-i ") + kInterstitial,
                        std::string("load-r ") + kRewarded,
                        // the keep-loaded check runs its first step at once
                        std::string("load-r ") + kRewarded}));
    // One listener is expected on each of the four interstitial lists and the seven rewarded ones;
    // a listener registered twice would raise the sum.
    EXPECT_EQ(fake.iLoaded.size() + fake.iFailed.size() + fake.iDisplayFailed.size() + fake.iHidden.size(), 4u);
    EXPECT_EQ(fake.rLoaded.size() + fake.rFailed.size() + fake.rDisplayFailed.size() + fake.rDisplayed.size() +
                  fake.rClicked.size() + fake.rHidden.size() + fake.rReward.size(),
              7u);
}

TEST_F(AdsFixture, FailedLoadsBackOffExponentiallyUpTo64Seconds) {
    StartReady();
    fake.rewardedReady = true;  // keeps the rewarded check quiet
    // Fires n load failures one after another and returns the seconds from each failure to the
    // load that follows it. The loop waits for the recorded count to rise, so each failure is
    // fired only after the previous retry went out.
    auto measure = [&](std::vector<FakeAdMediation::AdErrorListener>& failed, const std::string& load, int n) {
        std::vector<double> delays;
        for (int i = 0; i < n; ++i) {
            const double failedAt = Now();
            const std::size_t before = fake.Count(load);
            FakeAdMediation::Fire(failed, std::string(), 204);
            while (fake.Count(load) == before) t.Step();
            // A retry goes out on a frame, slightly after its delay has run out, so the time is
            // rounded to tenths before the exact comparison.
            delays.push_back(std::round((fake.TimesOf(load).back() - failedAt) * 10) / 10);
        }
        return delays;
    };
    // The delay is 2 to the power of the attempt number, with the exponent held at 6: attempt 1
    // waits 2 s, attempt 6 waits 64 s and attempt 7 waits 64 s again. The counter itself is not
    // capped and reads 7.
    EXPECT_EQ(measure(fake.iFailed, "load-i", 7), (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(ads->interstitialRetryAttempt(), 7);
    // Rewarded failures count on their own, whatever the interstitial counter holds.
    EXPECT_EQ(measure(fake.rFailed, "load-r", 3), (std::vector<double>{2, 4, 8}));
    // A success resets only its own counter.
    FakeAdMediation::Fire(fake.iLoaded, std::string());
    EXPECT_EQ(ads->interstitialRetryAttempt(), 0);
    EXPECT_EQ(ads->rewardedRetryAttempt(), 3);
    // The counter is back at 0, so this failure is attempt 1 again and waits 2 s instead of 64 s.
    EXPECT_EQ(measure(fake.iFailed, "load-i", 1), (std::vector<double>{2}));
    FakeAdMediation::Fire(fake.rLoaded, std::string());
    EXPECT_EQ(measure(fake.rFailed, "load-r", 1), (std::vector<double>{2}));
}

// Offline every load fails. The rewarded check loads every ten seconds on top of the retries, and
// each of those failures used to start a retry chain of its own that never ended: after ten
// minutes some sixty chains loaded about once a second. One retry waits at a time per kind.
TEST_F(AdsFixture, OfflineRetriesDoNotPileUp) {
    StartReady();
    // Index of the first recorded call not yet looked at; it lives outside the lambda so that each
    // load is failed once and not again in later frames.
    std::size_t answered = 0;
    auto failEveryLoad = [&] {
        // The size is read again on each pass and calls are reached by index, so the loop stays
        // valid if a failure makes the controller add calls.
        for (; answered < fake.calls.size(); ++answered) {
            if (fake.calls[answered].what == "load-r") FakeAdMediation::Fire(fake.rFailed, std::string(), 204);
            if (fake.calls[answered].what == "load-i") FakeAdMediation::Fire(fake.iFailed, std::string(), 204);
        }
    };
    for (int i = 0; i < 600 * 50; ++i) {  // ten minutes at 50 frames a second
        failEveryLoad();
        t.Step();
    }
    const double now = Now();
    auto lastMinute = [&](const std::string& what) {
        const auto times = fake.TimesOf(what);
        // The window is as long as the longest back-off, so a single retry chain puts about one
        // load into it, while piled-up chains would put in many.
        return std::count_if(times.begin(), times.end(), [&](double at) { return at > now - 64.0; });
    };
    // The checks of the last 64 s (six or seven) and one retry from the longest back-off.
    EXPECT_LE(lastMinute("load-r"), 9);
    // The retries alone account for interstitial loads: one per 64 s, with room for a second at
    // the edge of the window.
    EXPECT_LE(lastMinute("load-i"), 2);
    EXPECT_GE(lastMinute("load-i"), 1) << "the interstitial is still retried";
    // No success resets the counter here and the loop answers a load in the frame after it was
    // made, so failures and loads come out equal.
    EXPECT_EQ(ads->rewardedRetryAttempt(),
              static_cast<std::int32_t>(std::count_if(fake.calls.begin(), fake.calls.end(),
                                                      [](const auto& c) { return c.what == "load-r"; })))
        << "every failure still counts towards the back-off";
}

TEST_F(AdsFixture, ScheduledReloadsAreDroppedWithTheController) {
    StartReady();
    // Leaves a retry waiting 2 s; the 5 s stepped after the destruction would bring it out if it
    // were still alive.
    FakeAdMediation::Fire(fake.iFailed, std::string(), 204);
    const std::size_t before = fake.Count("load-i");
    t.world.Destroy(ads->object());
    t.StepSeconds(5);
    EXPECT_EQ(fake.Count("load-i"), before);
    FakeAdMediation::Fire(fake.iFailed, std::string(), 204);  // a late notification reaches nobody
}

TEST_F(AdsFixture, ClosesAndDisplayFailuresReloadAtOnce) {
    StartReady();
    fake.rewardedReady = true;
    std::vector<std::string> order;
    AdsEvents::InterstialDismissed().Add([&] { order.push_back("dismissed"); });
    AdsEvents::GetReward().Add([&] { order.push_back("reward"); });
    AdsEvents::RewardDismissed().Add([&] { order.push_back("reward-dismissed"); });
    EXPECT_EQ(AdsEvents::InterstialDismissed().listenerCount(), 2u) << "after the do-nothing listener";

    // Also leaves a retry waiting for 2 s. No frame is stepped after this, so the loads counted
    // below were made inside the notifications themselves and cannot be that retry.
    FakeAdMediation::Fire(fake.iFailed, std::string(), 204);  // counter 1
    std::size_t loads = fake.Count("load-i");
    FakeAdMediation::Fire(fake.iHidden, std::string(kInterstitial));
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(fake.Count("load-i"), loads + 1);
    FakeAdMediation::Fire(fake.iDisplayFailed, std::string(kInterstitial), -24);
    EXPECT_EQ(fake.Count("load-i"), loads + 2);
    EXPECT_EQ(ads->interstitialRetryAttempt(), 1) << "closing or a display failure leaves the counter";

    loads = fake.Count("load-r");
    // Earning the reward loads nothing, because the ad is still open; the next load belongs to its
    // closing.
    FakeAdMediation::Fire(fake.rReward, std::string(kRewarded), engine::AdReward{"coins", 5});
    EXPECT_EQ(fake.Count("load-r"), loads);
    FakeAdMediation::Fire(fake.rHidden, std::string(kRewarded));
    EXPECT_EQ(order, (std::vector<std::string>{"dismissed", "reward", "reward-dismissed"}));
    EXPECT_EQ(fake.Count("load-r"), loads + 1);
    FakeAdMediation::Fire(fake.rDisplayFailed, std::string(kRewarded), -24);
    EXPECT_EQ(fake.Count("load-r"), loads + 2);
}

TEST_F(AdsFixture, RewardedAdIsCheckedEveryTenSeconds) {
    StartReady();
    const double start = Now();
    // 35 s takes in the check at 30 s and stops short of the one at 40 s.
    t.StepSeconds(35);
    std::vector<double> checks;
    for (double at : fake.TimesOf("load-r")) checks.push_back(std::round(at - start));
    // InitializeRewardedAds, then the check at 0, 10, 20, 30.
    EXPECT_EQ(checks, (std::vector<double>{0, 0, 10, 20, 30}));
    // The checks at 40, 50 and 60 s fall into the next 30 s and must find the ad ready, so the
    // count stays at 5.
    fake.rewardedReady = true;
    t.StepSeconds(30);
    EXPECT_EQ(fake.Count("load-r"), 5u) << "no request while an ad is ready";
}

TEST_F(AdsFixture, CoolDownMakesCanShowTrueAfterEachWait) {
    Start(30);
    t.Step();
    // 29.9 s and then 0.2 s more put one look just before the 30 s limit and one just after it.
    t.StepSeconds(29.9);
    EXPECT_FALSE(AdsEvents::canShow());
    t.StepSeconds(0.2);
    EXPECT_TRUE(AdsEvents::canShow());
    t.StepSeconds(100);  // waits while the flag is up
    EXPECT_TRUE(AdsEvents::canShow());
    // canShow() returns a reference to the flag, and clearing it begins a new full wait. About 130
    // s have passed by now, so a timer ticking every 30 s from the start would raise the flag at
    // 150 s, and the look some 30 s from here would catch that.
    AdsEvents::canShow() = false;  // an interstitial was shown
    t.StepSeconds(29.9);
    EXPECT_FALSE(AdsEvents::canShow());
    t.StepSeconds(0.2);
    EXPECT_TRUE(AdsEvents::canShow());
}

TEST_F(AdsFixture, Stopwatch) {
    Start();
    // Sets the frame length to 0.1 s, which the stopwatch counts the moment it is started.
    t.Step(1, 0.1f);
    ads->EndTimer();
    EXPECT_EQ(AdsEvents::time(), 0) << "no stopwatch running";

    ads->StartTimerRoutine();  // counts this frame's 0.1 s at once
    t.Step(500, 0.1f);
    ads->StartTimerRoutine();  // restarts: one stopwatch, counting from here
    t.Step(1256, 0.1f);        // 1257 frames of 0.1 s = 125.7 s
    ads->EndTimer();
    // Only the seconds beyond whole minutes are kept, cut to an integer: 125.7 s is 2 minutes and
    // 5.7 s, which gives 5. Had the restart kept the first 501 frames, 175.8 s would give 55.
    EXPECT_EQ(AdsEvents::time(), 5);
    t.Step(10, 0.1f);
    ads->EndTimer();
    EXPECT_EQ(AdsEvents::time(), 0) << "stopped: nothing was counted after EndTimer";
}

TEST_F(AdsFixture, ConsentOnQuit) {
    StartReady();
    // Nobody has accepted the terms, so quitting sends a refusal, once and as the last call.
    t.world.Quit();
    ASSERT_EQ(fake.Count("consent"), 1u);
    EXPECT_EQ(fake.calls.back().arg, "false");
}

TEST_F(AdsFixture, TermsDialogWhenConsentAppliesAndNotYetAccepted) {
    Start();
    t.Step();
    fake.Ready(engine::ConsentDialogState::Applies);
    ASSERT_TRUE(dialog->shown());
    // Close is the accepting way out of the dialog: it stores "accepted" as 1 and sends consent at
    // once, which is why quitting has nothing left to send.
    dialog->Close();
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(prefs.GetInt("accepted"), 1);
    ASSERT_EQ(fake.Count("consent"), 1u);
    EXPECT_EQ(fake.calls.back().arg, "true");
    t.world.Quit();
    EXPECT_EQ(fake.Count("consent"), 1u) << "accepted: nothing sent on quit";
}

// Declining hides the dialog and withholds consent without storing anything, so the next launch
// asks again (the dialog shows whenever "accepted" is not stored).
TEST_F(AdsFixture, DecliningPlaysOnWithoutConsentAndAsksAgainNextLaunch) {
    Start();
    t.Step();
    fake.Ready(engine::ConsentDialogState::Applies);
    ASSERT_TRUE(dialog->shown());
    dialog->Decline();
    EXPECT_FALSE(dialog->shown());
    ASSERT_EQ(fake.Count("consent"), 1u);
    EXPECT_EQ(fake.calls.back().arg, "false");
    EXPECT_FALSE(prefs.HasKey("accepted")) << "nothing stored: asked again next time";
    // The first call has already hidden the dialog; a second one must not send consent again.
    dialog->Decline();
    EXPECT_EQ(fake.Count("consent"), 1u) << "a hidden dialog declines nothing";

    // A second store reads the same file afresh, so this looks at what was written and not at what
    // the first store holds in memory.
    EXPECT_FALSE(engine::Preferences(prefs.file()).HasKey("accepted"))
        << "nor on disk: the next launch reads no consent and shows the dialog (above)";
}

// The links open the settings' own addresses through the registered opener, and nothing where
// none is registered or the address is not a web address.
TEST_F(AdsFixture, LinksOpenTheSettingsAddresses) {
    Start();
    t.Step();
    fake.Ready(engine::ConsentDialogState::Applies);
    ASSERT_TRUE(dialog->shown());
    // The opener is looked up at each click and not kept from the start: the same dialog does
    // nothing here and works as soon as the scope below registers one.
    dialog->OpenTerms();  // no opener registered: nothing happens
    FakeUrlOpener opener;
    {
        engine::ServiceScope<engine::UrlOpener> scope(opener);
        dialog->OpenTerms();
        dialog->OpenPrivacy();
        EXPECT_EQ(opener.opened,
                  (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy"}));
        EXPECT_TRUE(dialog->shown()) << "a link leaves the dialog up";
        // Following a link is not an answer, so no consent has been sent yet.
        EXPECT_EQ(fake.Count("consent"), 0u);
        dialog->Close();
        dialog->OpenTerms();
        EXPECT_EQ(opener.opened.size(), 2u) << "a hidden dialog opens nothing";
    }
}

TEST_F(AdsFixture, ALinkThatIsNoWebAddressOpensNothing) {
    auto settings = Settings();
    settings->TermsUrl = "file:///etc/passwd";  // past the loader's check: set in code
    settings->PrivacyUrl = "";
    // Handing the settings over directly leaves the dialog's own address check as the one under
    // test, once with another scheme and once with an empty text.
    Start(0, settings);
    t.Step();
    fake.Ready(engine::ConsentDialogState::Applies);
    FakeUrlOpener opener;
    engine::ServiceScope<engine::UrlOpener> scope(opener);
    dialog->OpenTerms();
    dialog->OpenPrivacy();
    EXPECT_TRUE(opener.opened.empty());
}

// accepted is the number stored under "accepted" before the start; in each case the dialog must
// stay hidden.
struct ConsentCase {
    const char* name;
    engine::ConsentDialogState state;
    int accepted;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
// AdsFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct AdsTermsDialogHidden : AdsFixture, ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdsTermsDialogHidden, WhenConsentDoesNotApplyOrWasGiven) {
    // Stored before the start so that the controller finds it when the service reports ready. With
    // 0 stored, only the consent state can keep the dialog hidden; in the Applies case only the
    // stored 1 can.
    prefs.SetInt("accepted", GetParam().accepted);
    Start();
    t.Step();
    fake.Ready(GetParam().state);
    EXPECT_FALSE(dialog->shown());
}
INSTANTIATE_TEST_SUITE_P(Ads, AdsTermsDialogHidden,
                         ::testing::Values(ConsentCase{"DoesNotApply", engine::ConsentDialogState::DoesNotApply, 0},
                                           ConsentCase{"Unknown", engine::ConsentDialogState::Unknown, 0},
                                           ConsentCase{"AppliesAndAccepted", engine::ConsentDialogState::Applies, 1}),
                         testing_support::CaseName());

TEST_F(AdsFixture, OneControllerForTheApplicationsLife) {
    // Every load of the start-up scene brings its own controller.
    t.world.SetSceneLoader([](engine::World& w, int) -> engine::Result<void> {
        // As in Start, the settings must be in place before the component is created, here for
        // each load of the scene.
        engine::World::ConstructionScope scope(w);
        auto& o = w.CreateObject("Ads");
        o.AddComponent<AdsEvents>().Settings = Settings();
        return engine::Ok();
    });
    (void)t.world.LoadScene(0);
    t.Step();
    AdsEvents* first = AdsEvents::Instance(t.world);
    ASSERT_NE(first, nullptr);
    fake.Ready();
    // Each load brings one more controller, and the three frames let the load finish and the
    // newcomer go.
    for (int match = 0; match < 3; ++match) {
        (void)t.world.LoadSceneAsync(0);
        t.Step(3);
    }
    EXPECT_EQ(AdsEvents::Instance(t.world), first);
    EXPECT_EQ(t.world.FindObjectsOfType<AdsEvents>().size(), 1u);
    // Had the later controllers started as well, init would have been sent up to four times and
    // more than two ready listeners would remain.
    EXPECT_EQ(fake.Count("init"), 1u);
    EXPECT_EQ(fake.initialized.size(), 2u);
}

}  // namespace
