#pragma once
// The ad account's configuration: the account key, the two ad units and the test devices, and
// the addresses of the terms of service and the privacy policy that the terms dialog links to.
// Stored in a settings asset (assets/settings/ads.json); the account values are overridable from
// the environment:
//   GRAPPLE_ARENA_ADS_ACCOUNT_KEY        86 characters: letters, digits, '-' and '_'
//   GRAPPLE_ARENA_ADS_INTERSTITIAL_UNIT  16 lowercase hexadecimal characters
//   GRAPPLE_ARENA_ADS_REWARDED_UNIT      16 lowercase hexadecimal characters
//   GRAPPLE_ARENA_ADS_TEST_DEVICES       three advertising identifiers (8-4-4-4-12 hexadecimal
//                                        digits), separated by commas
// A value of the wrong form is a data error at load (asset) or an error naming the variable
// (environment). The account key is never written to a log or an error line. The two addresses
// (`TermsUrl`, `PrivacyUrl`) must be web addresses (engine::IsWebAddress) and come from the asset
// only: the dialog hands them to the system to open, so nothing from outside the shipped data
// may choose them.

#include "engine/core/result.h"
#include "engine/data/registry.h"
#include "engine/services/service_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Nimbo::Analytics {

inline constexpr std::size_t kTestDeviceCount = 3;

class AdsSettings {
  public:
    std::string AccountKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::vector<std::string> TestDeviceIds;
    std::string TermsUrl;
    std::string PrivacyUrl;

    static void RegisterType(engine::data::Registry& r);
};

// The resolved configuration (asset, then environment).
struct AdsConfig {
    std::string accountKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::vector<std::string> testDeviceIds;
    std::string termsUrl;    // the asset's, never overridden
    std::string privacyUrl;  // the asset's, never overridden
};

bool IsAccountKey(std::string_view text);
bool IsAdUnitId(std::string_view text);
bool IsAdvertisingId(std::string_view text);

// The asset's values with every environment override that is set. A bad override is an error
// and nothing of the environment is applied.
engine::Result<AdsConfig> ResolveAdsConfig(const AdsSettings& settings,
                                           const engine::EnvironmentLookup& env = engine::ProcessEnvironment());

}  // namespace Nimbo::Analytics
