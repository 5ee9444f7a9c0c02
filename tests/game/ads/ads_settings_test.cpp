/*
 * Checks the two ways by which ad settings arrive: a JSON asset read through the asset database,
 * and environment variables laid over the loaded settings by ResolveAdsConfig. The asset tests
 * build a file text with something wrong in it, load it from a temporary folder and search the
 * error message for the expected words. Messages must name the place and the expected form, yet
 * never quote the account key, so a value that may be a misplaced key is described by its length.
 */
#include "game/ads/ads_settings.h"
#include "engine/data/asset_database.h"
#include "game/ads/register_ads_types.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

using Nimbo::Analytics::AdsSettings;

// Exactly the length a key must have, so dropping one character gives the 85 reported below.
const std::string kKey(86, 'A');
// The third identifier is in upper case: device identifiers may use either case, while ad unit ids
// must be lowercase.
constexpr const char* kDevices =
    R"(["0a1b2c3d-0000-4000-8000-00000000000a", "0a1b2c3d-0000-4000-8000-00000000000b", "0A1B2C3D-0000-4000-8000-00000000000C"])";

constexpr const char* kTerms = "https://example.org/terms";

// The texts are pasted in without escaping. devices goes in without quotes, so a caller can pass
// something that is no list at all.
std::string AdsJson(const std::string& key, const std::string& unit, const std::string& devices = kDevices,
                    const std::string& terms = kTerms) {
    // The fixed privacy link uses http, a query and a fragment, so the file that loads without
    // error also shows that these are accepted.
    return R"({ "type": "AdsSettings", "AccountKey": ")" + key + R"(", "InterstitialAdUnitId": ")" + unit +
           R"(", "RewardedAdUnitId": "0123456789abcdef", "TestDeviceIds": )" + devices + R"(, "TermsUrl": ")" + terms +
           R"(", "PrivacyUrl": "http://example.org/privacy?lang=en#top" })";
}

// Loads one AdsSettings file from a fresh assets folder; returns the error lines.
std::string LoadErrors(const std::string& json) {
    // The name depends on the process id alone, so calls within one process share the folder; each
    // call removes it before returning, and the next begins with an empty one.
    const auto root = std::filesystem::temp_directory_path() / ("ga-ads-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root / "ads.json") << json;
    engine::data::Registry registry;
    // The type has to be registered before the load, which finds it by the "type" entry of the
    // file.
    RegisterAdsTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    auto r = db.Load<AdsSettings>("ads.json");
    std::filesystem::remove_all(root);
    // An empty text means the file loaded.
    return r ? "" : r.error().message;
}

TEST(AdsSettings, ValuesOfTheWrongFormAreDataErrors) {
    // The unspoiled file must load first; otherwise the cases below could fail for a reason other
    // than the field they spoil.
    EXPECT_EQ(LoadErrors(AdsJson(kKey, "fedcba9876543210")), "");
    struct Case {
        std::string json;
        std::string error;
    };
    // Each case spoils one field. The first two separate the two rules for the key: 85 good
    // characters fail by length, and 86 characters with a '+' fail by alphabet.
    for (const Case& c : {
             Case{AdsJson(kKey.substr(1), "fedcba9876543210"),
                  "ads.json: /AccountKey: expected 86 characters of letters, digits, '-' and '_', got a text of 85 "
                  "characters"},
             Case{AdsJson(kKey.substr(1) + "+", "fedcba9876543210"), "ads.json: /AccountKey: expected 86 characters"},
             Case{AdsJson(kKey, "FEDCBA9876543210"),
                  "ads.json: /InterstitialAdUnitId: expected 16 lowercase hexadecimal characters, got "
                  "\"FEDCBA9876543210\""},
             Case{AdsJson(kKey, "fedcba9876543210", R"(["0a1b2c3d-0000-4000-8000-00000000000a"])"),
                  "ads.json: /TestDeviceIds: expected a list of 3 advertising identifiers, got 1"},
             Case{AdsJson(kKey, "fedcba9876543210",
                          R"(["0a1b2c3d-0000-4000-8000-00000000000a", "x", "0a1b2c3d00004000800000000000000a"])"),
                  "ads.json: /TestDeviceIds/1: expected an advertising identifier of 8-4-4-4-12 hexadecimal digits, "
                  "got \"x\""},
             Case{AdsJson(kKey, "fedcba9876543210", kDevices, "file:///etc/passwd"),
                  "ads.json: /TermsUrl: expected a web address (http:// or https://, a host name, then a path), got "
                  "\"file:///etc/passwd\""},
             Case{AdsJson(kKey, "fedcba9876543210", kDevices, kKey),
                  "ads.json: /TermsUrl: expected a web address (http:// or https://, a host name, then a path), got a "
                  "text of 86 characters"},
             Case{R"({ "type": "AdsSettings", "AccountKey": ")" + kKey +
                      R"(", "InterstitialAdUnitId": "fedcba9876543210", "RewardedAdUnitId": "0123456789abcdef",
                      "TestDeviceIds": )" +
                      kDevices + R"(, "TermsUrl": "https://example.org/terms" })",
                  "ads.json: /PrivacyUrl: expected a web address (http:// or https://, a host name, then a path), got "
                  "\"\""},
         }) {
        const std::string errors = LoadErrors(c.json);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        // Looks for the first 40 characters only, so a message that quotes a shortened key is
        // caught too.
        EXPECT_EQ(errors.find(kKey.substr(0, 40)), std::string::npos) << "the key never appears in an error";
    }
}

// The key where it does not belong, or in a file the parser cannot read: no message quotes it.
TEST(AdsSettings, TheKeyAppearsInNoErrorLine) {
    // 2 + 80 + 4 = 86 characters, a key of valid form. Its unusual beginning makes the search for
    // its first 8 characters below meaningful.
    const std::string key = "Zq" + std::string(80, 'x') + "9_-k";
    struct Case {
        std::string json;
        std::string error;
    };
    // The columns follow from the texts. An unquoted key stops the parser at its first character:
    // 39 characters stand before it as a value, which gives column 40, and 25 as an object key,
    // which gives 26. With the comma left out, the parser reports the end of the unexpected name
    // "RewardedAdUnitId", column 146.
    for (const Case& c : {
             Case{AdsJson(key, key),
                  "ads.json: /InterstitialAdUnitId: expected 16 lowercase hexadecimal characters, "
                  "got a text of 86 characters"},
             Case{AdsJson(kKey, "fedcba9876543210", "\"" + key + "\""),
                  "ads.json: /TestDeviceIds: expected a list, got a string of 86 characters"},
             Case{R"({ "type": "AdsSettings", "AccountKey": )" + key + " }",
                  "ads.json: line 1, column 40: expected valid JSON (syntax error while parsing value - invalid "
                  "literal; last read: 15 characters (hidden))"},
             Case{R"({ "type": "AdsSettings", )" + key + " }",
                  "ads.json: line 1, column 26: expected valid JSON (syntax error while parsing object key - invalid "
                  "literal; last read: 16 characters (hidden); expected string literal)"},
             Case{R"({ "type": "AdsSettings", "AccountKey": ")" + key + R"(" "RewardedAdUnitId": 1 })",
                  "ads.json: line 1, column 146: expected valid JSON (syntax error while parsing object - unexpected "
                  "string literal; expected '}')"},
             Case{R"({ "type": "AdsSettings", "AccountKey": ")" + key + R"(", "AccountKey": 1 })",
                  "ads.json: /AccountKey: expected each key once in an object, got this one again"},
         }) {
        const std::string errors = LoadErrors(c.json);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_EQ(errors.find(key.substr(0, 8)), std::string::npos) << errors;
    }
}

// Stands in for the process environment, giving null for a name that is not set. The returned
// pointer leads into the map held by the lambda, so it is valid only as long as that lookup lives.
engine::EnvironmentLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(AdsSettings, EnvironmentOverrides) {
    AdsSettings s;
    s.AccountKey = kKey;
    s.InterstitialAdUnitId = "fedcba9876543210";
    s.RewardedAdUnitId = "0123456789abcdef";
    // These are no valid identifiers, yet the call below succeeds: ResolveAdsConfig checks the
    // form of what the environment supplies and leaves the settings' own values as they are.
    s.TestDeviceIds = {"a", "b", "c"};
    auto same = Nimbo::Analytics::ResolveAdsConfig(s, Env({}));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->interstitialAdUnitId, "fedcba9876543210");
    s.TermsUrl = kTerms;

    const std::string otherKey(86, '_');
    // The device list is split at commas and blanks around an entry are dropped: the second
    // identifier follows a blank here and is compared without it.
    auto over = Nimbo::Analytics::ResolveAdsConfig(
        s, Env({{"GRAPPLE_ARENA_ADS_ACCOUNT_KEY", otherKey},
                {"GRAPPLE_ARENA_ADS_REWARDED_UNIT", "aaaaaaaaaaaaaaaa"},
                {"GRAPPLE_ARENA_ADS_TEST_DEVICES",
                 "00000000-0000-0000-0000-000000000001, 00000000-0000-0000-0000-000000000002,"
                 "00000000-0000-0000-0000-000000000003"}}));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->accountKey, otherKey);
    EXPECT_EQ(over->rewardedAdUnitId, "aaaaaaaaaaaaaaaa");
    // No variable was given for this one, so the value from the settings stays.
    EXPECT_EQ(over->interstitialAdUnitId, "fedcba9876543210");
    EXPECT_EQ(over->testDeviceIds.at(1), "00000000-0000-0000-0000-000000000002");
    EXPECT_EQ(over->termsUrl, kTerms) << "the links come from the asset only";

    // A malformed override is an error and does not fall back to the settings' key. The message
    // names the variable and the length, 16, but not the text.
    auto badKey = Nimbo::Analytics::ResolveAdsConfig(s, Env({{"GRAPPLE_ARENA_ADS_ACCOUNT_KEY", "secret-but-short"}}));
    ASSERT_FALSE(badKey);
    EXPECT_EQ(badKey.error().message,
              "environment GRAPPLE_ARENA_ADS_ACCOUNT_KEY: expected 86 characters of letters, digits, '-' and '_', got "
              "a text of 16 characters");
    // The list replaces the settings' list as a whole, so one identifier is not filled up to three
    // from there.
    auto badDevices = Nimbo::Analytics::ResolveAdsConfig(
        s, Env({{"GRAPPLE_ARENA_ADS_TEST_DEVICES", "00000000-0000-0000-0000-000000000001"}}));
    ASSERT_FALSE(badDevices);
    EXPECT_NE(badDevices.error().message.find("GRAPPLE_ARENA_ADS_TEST_DEVICES: expected 3 advertising identifiers"),
              std::string::npos);
}

}  // namespace
