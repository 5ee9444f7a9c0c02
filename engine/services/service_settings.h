#pragma once
// Configuration of the application's services, in three layers, each overriding the one before:
//   1. the settings asset `AdMediationSettings` (assets/settings/services.json by default),
//   2. the environment (GRAPPLE_ARENA_ADS_FILL, GRAPPLE_ARENA_ADS_LATENCY, GRAPPLE_ARENA_ADS_SEED,
//      GRAPPLE_ARENA_ADS_CONSENT, GRAPPLE_ARENA_OFFLINE),
//   3. the command line (--ads-fill, --ads-latency, --offline), which the program writes straight
//      into ServicesConfig and then passes through CheckServicesConfig.
//
//   auto config = engine::ServicesConfigFrom(*settings);
//   if (auto r = engine::ApplyServicesEnvironment(config); !r) { print r.error(); exit 2; }
//   ... flags ...
//   if (auto r = engine::CheckServicesConfig(config); !r) { ...; exit 2; }

#include "engine/core/result.h"
#include "engine/data/asset_database.h"
#include "engine/data/registry.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/local_ad_mediation_service.h"
#include "engine/services/network_reachability.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr const char* kServicesSettingsPath = "settings/services.json";

// Designer data of the local services.
class AdMediationSettings {
  public:
    float FillRate = 1.0f;        // 0..1
    float LatencySeconds = 0.5f;  // 0 or more
    std::uint64_t Seed = 1;
    ConsentDialogState ConsentDialog = ConsentDialogState::DoesNotApply;
    std::string RewardLabel = "reward";
    std::int32_t RewardAmount = 1;
    bool Offline = false;  // force the network to read as unreachable

    static void RegisterType(data::Registry& r);
};

struct ServicesConfig {
    AdMediationConfig ads;
    NetworkReachabilityConfig network;
};

ServicesConfig ServicesConfigFrom(const AdMediationSettings& settings);

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;
EnvironmentLookup ProcessEnvironment();

// Applies the variables that are set. A value of the wrong form is an error naming the variable
// and what was expected; the configuration is then left as it was.
Result<void> ApplyServicesEnvironment(ServicesConfig& config, const EnvironmentLookup& env = ProcessEnvironment());

// Checks the limits of values that came from elsewhere (the command line): fill rate in 0..1,
// latency of 0 seconds or more. Errors name the flag ("--ads-fill: expected ...").
Result<void> CheckServicesConfig(const ServicesConfig& config);

// The settings asset at `path` with the environment applied: layers 1 and 2 in one call.
Result<ServicesConfig> LoadServicesConfig(data::AssetDatabase& assets, std::string_view path = kServicesSettingsPath,
                                          const EnvironmentLookup& env = ProcessEnvironment());

// Registers AdMediationSettings.
void RegisterServiceTypes(data::Registry& r);

}  // namespace engine
