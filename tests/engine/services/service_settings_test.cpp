/*
 * Checks how the settings for ads and network are put together and validated. Values start in an
 * asset, become a ServicesConfig and are then overridden by environment variables, which come
 * through a lookup function so that the tests don't depend on the real environment. A bad variable
 * gives an error that names it and leaves the config as it was. Values set directly on the config
 * go through a separate check, whose errors name command-line options instead.
 */
#include "engine/services/service_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

engine::EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    // The lambda owns the map, so the pointers it returns stay valid as long as the lookup itself
    // lives. A name that is not set gives nullptr, which is not the same as a variable set to an
    // empty string.
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(ServiceSettings, EnvironmentOverridesTheAsset) {
    engine::AdMediationSettings asset;
    asset.FillRate = 0.25f;
    asset.LatencySeconds = 2.0f;
    auto config = engine::ServicesConfigFrom(asset);
    // An empty environment must keep the asset's 0.25: only variables that are set override
    // anything.
    ASSERT_TRUE(engine::ApplyServicesEnvironment(config, Env({})));
    EXPECT_FLOAT_EQ(config.ads.fillRate, 0.25f);
    ASSERT_TRUE(engine::ApplyServicesEnvironment(config, Env({{"GRAPPLE_ARENA_ADS_FILL", "1"},
                                                              {"GRAPPLE_ARENA_ADS_LATENCY", "0.5"},
                                                              {"GRAPPLE_ARENA_ADS_SEED", "42"},
                                                              {"GRAPPLE_ARENA_ADS_CONSENT", "Applies"},
                                                              {"GRAPPLE_ARENA_OFFLINE", "yes"}})));
    EXPECT_FLOAT_EQ(config.ads.fillRate, 1.0f);
    EXPECT_FLOAT_EQ(config.ads.latencySeconds, 0.5f);
    EXPECT_EQ(config.ads.seed, 42u);
    EXPECT_EQ(config.ads.consentDialogState, engine::ConsentDialogState::Applies);
    EXPECT_TRUE(config.network.forceOffline);
}

TEST(ServiceSettings, BadValuesNameTheirSourceAndChangeNothing) {
    struct Case {
        const char* name;
        const char* value;
        const char* error;
    };
    for (const Case c : {
             Case{"GRAPPLE_ARENA_ADS_FILL", "1.5",
                  "environment GRAPPLE_ARENA_ADS_FILL: expected a fill rate from 0 to 1, got \"1.5\""},
             Case{"GRAPPLE_ARENA_ADS_FILL", "half",
                  "environment GRAPPLE_ARENA_ADS_FILL: expected a fill rate from 0 to 1, got \"half\""},
             Case{"GRAPPLE_ARENA_ADS_LATENCY", "-1",
                  "environment GRAPPLE_ARENA_ADS_LATENCY: expected a latency of 0 seconds or more, got \"-1\""},
             Case{"GRAPPLE_ARENA_ADS_SEED", "-3",
                  "environment GRAPPLE_ARENA_ADS_SEED: expected a whole number of 0 or more, got \"-3\""},
             Case{"GRAPPLE_ARENA_ADS_CONSENT", "maybe",
                  "environment GRAPPLE_ARENA_ADS_CONSENT: expected one of Unknown, Applies, DoesNotApply, got "
                  "\"maybe\""},
             Case{"GRAPPLE_ARENA_OFFLINE", "2",
                  "environment GRAPPLE_ARENA_OFFLINE: expected 1, true, yes, 0, false or no, got \"2\""},
         }) {
        engine::ServicesConfig config;
        // A good value read before the bad one must not be kept either.
        std::map<std::string, std::string> vars{{c.name, c.value}};
        // emplace does nothing when the key exists, so the two fill rate cases keep their bad
        // value, while the others get a valid 0.5 next to the bad variable.
        vars.emplace("GRAPPLE_ARENA_ADS_FILL", "0.5");
        auto r = engine::ApplyServicesEnvironment(config, Env(vars));
        ASSERT_FALSE(r) << c.name << "=" << c.value;
        EXPECT_EQ(r.error().message, c.error);
        // 1 is the value of a fresh config, so 0.5 here would mean the environment was applied in
        // part.
        EXPECT_FLOAT_EQ(config.ads.fillRate, 1.0f) << "left as it was";
    }
}

TEST(ServiceSettings, CommandLineValuesAreChecked) {
    engine::ServicesConfig config;
    EXPECT_TRUE(engine::CheckServicesConfig(config));
    config.ads.fillRate = 2.0f;
    // rfind from position 0 can match only at the very start, which makes this a test of the
    // message's prefix.
    EXPECT_EQ(engine::CheckServicesConfig(config).error().message.rfind("--ads-fill: expected a fill rate", 0), 0u);
    // Back in range, so that the latency is the only bad value left to report.
    config.ads.fillRate = 1.0f;
    config.ads.latencySeconds = -0.5f;
    EXPECT_EQ(engine::CheckServicesConfig(config).error().message.rfind("--ads-latency: expected", 0), 0u);
}

}  // namespace
