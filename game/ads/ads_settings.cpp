/*
 * Decides whether ad account values have the right form, and merges the asset's values with the
 * environment's. The same three form tests serve both sources: the asset check goes through all
 * its fields and reports each bad one under its path, while ResolveAdsConfig stops at the first
 * bad variable. The describe helpers choose how much of a rejected value an error line shows.
 */
#include "game/ads/ads_settings.h"

#include "engine/services/url_opener.h"

#include <cctype>

namespace Nimbo::Analytics {
namespace {

constexpr std::size_t kAccountKeyLength = 86;
constexpr std::size_t kAdUnitLength = 16;
constexpr std::size_t kAdvertisingIdLength = 36;
// These texts follow the word "expected" in error lines and spell out the lengths above, so a
// changed length has to be changed here too.
constexpr const char* kAccountKeyForm = "86 characters of letters, digits, '-' and '_'";
constexpr const char* kAdUnitForm = "16 lowercase hexadecimal characters";
constexpr const char* kAdvertisingIdForm = "an advertising identifier of 8-4-4-4-12 hexadecimal digits";
constexpr const char* kWebAddressForm = "a web address (http:// or https://, a host name, then a path)";

// Uppercase digits are refused here, while IsHex below takes either case.
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
// The cast is needed because isxdigit is undefined for negative values, which a plain char can
// hold.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The key is a credential: errors describe it by length only.
std::string DescribeKey(std::string_view key) { return "a text of " + std::to_string(key.size()) + " characters"; }

// A bad value of another field, quoted while it is short enough to be a typo of that field; a
// longer one may be the key pasted into the wrong place, so it is described by length only.
std::string DescribeValue(std::string_view value, std::size_t expectedLength) {
    // With an expected length of 16, "abc" is quoted as it stands, and a text of 86 characters is
    // reported by its length alone.
    if (value.size() > expectedLength) return DescribeKey(value);
    return "\"" + std::string(value) + "\"";
}

// Keeps empty parts, so a stray comma shows up in the count: "a, b" gives two parts, "a,,b" three
// with an empty one in the middle, and an empty text gives one empty part. Only spaces are
// trimmed, not tabs.
std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string part(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        out.push_back(std::move(part));
        // Tested after the push, so the part behind the last comma is kept.
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

}  // namespace

bool IsAccountKey(std::string_view text) {
    // The length must match exactly, so an empty key fails here.
    if (text.size() != kAccountKeyLength) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

bool IsAdUnitId(std::string_view text) {
    if (text.size() != kAdUnitLength) return false;
    for (char c : text)
        if (!IsLowerHex(c)) return false;
    return true;
}

bool IsAdvertisingId(std::string_view text) {
    if (text.size() != kAdvertisingIdLength) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23, and the last
        // group fills 24 to 35, which makes 36 characters.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !IsHex(text[i])) return false;
    }
    return true;
}

void AdsSettings::RegisterType(engine::data::Registry& r) {
    // Files naming this type or the key field have every value masked in their error lines.
    r.MarkSecret("AdsSettings", "AccountKey");
    r.Asset<AdsSettings>("AdsSettings")
        .Field("AccountKey", &AdsSettings::AccountKey)
        .Field("InterstitialAdUnitId", &AdsSettings::InterstitialAdUnitId)
        .Field("RewardedAdUnitId", &AdsSettings::RewardedAdUnitId)
        .Field("TestDeviceIds", &AdsSettings::TestDeviceIds)
        .Field("TermsUrl", &AdsSettings::TermsUrl)
        .Field("PrivacyUrl", &AdsSettings::PrivacyUrl)
        .Check([](const AdsSettings& s, engine::data::Checker& c) {
            // No test returns early, so one load can report several bad fields.
            if (!IsAccountKey(s.AccountKey))
                c.Fail("/AccountKey", std::string(kAccountKeyForm) + ", got " + DescribeKey(s.AccountKey));
            if (!IsAdUnitId(s.InterstitialAdUnitId))
                c.Fail("/InterstitialAdUnitId",
                       std::string(kAdUnitForm) + ", got " + DescribeValue(s.InterstitialAdUnitId, kAdUnitLength));
            if (!IsAdUnitId(s.RewardedAdUnitId))
                c.Fail("/RewardedAdUnitId",
                       std::string(kAdUnitForm) + ", got " + DescribeValue(s.RewardedAdUnitId, kAdUnitLength));
            // The entries are still checked one by one after a wrong count: a list of two with a
            // bad second entry fails at /TestDeviceIds and at /TestDeviceIds/1. The 3 in the
            // message is written out and must follow kTestDeviceCount.
            if (s.TestDeviceIds.size() != kTestDeviceCount)
                c.Fail("/TestDeviceIds",
                       "a list of 3 advertising identifiers, got " + std::to_string(s.TestDeviceIds.size()));
            for (std::size_t i = 0; i < s.TestDeviceIds.size(); ++i)
                if (!IsAdvertisingId(s.TestDeviceIds[i]))
                    c.Fail("/TestDeviceIds/" + std::to_string(i),
                           std::string(kAdvertisingIdForm) + ", got " +
                               DescribeValue(s.TestDeviceIds[i], kAdvertisingIdLength));
            // A key pasted here is described by its length, as elsewhere.
            const auto describeAddress = [](const std::string& v) {
                return IsAccountKey(v) ? DescribeKey(v) : "\"" + v + "\"";
            };
            // The two addresses are tested only here; ResolveAdsConfig copies them unchanged.
            if (!engine::IsWebAddress(s.TermsUrl))
                c.Fail("/TermsUrl", std::string(kWebAddressForm) + ", got " + describeAddress(s.TermsUrl));
            if (!engine::IsWebAddress(s.PrivacyUrl))
                c.Fail("/PrivacyUrl", std::string(kWebAddressForm) + ", got " + describeAddress(s.PrivacyUrl));
        });
}

engine::Result<AdsConfig> ResolveAdsConfig(const AdsSettings& s, const engine::EnvironmentLookup& env) {
    // Filled by position, so this order must match the members of AdsConfig; two swapped strings
    // would still compile. Overrides are written into this copy, which is dropped when a later
    // variable is bad, so no partial result gets out.
    AdsConfig c{s.AccountKey, s.InterstitialAdUnitId, s.RewardedAdUnitId, s.TestDeviceIds, s.TermsUrl, s.PrivacyUrl};
    auto fail = [](const char* name, const std::string& expected, const std::string& got) {
        // Gives, for example: environment GRAPPLE_ARENA_ADS_REWARDED_UNIT: expected 16 lowercase
        // hexadecimal characters, got "abc".
        return engine::Error{std::string("environment ") + name + ": expected " + expected + ", got " + got};
    };
    // Null means the variable is not set and the asset's value stays. A variable that is set but
    // empty is tested like any other value and fails.
    if (const char* v = env("GRAPPLE_ARENA_ADS_ACCOUNT_KEY")) {
        if (!IsAccountKey(v)) return fail("GRAPPLE_ARENA_ADS_ACCOUNT_KEY", kAccountKeyForm, DescribeKey(v));
        c.accountKey = v;
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_INTERSTITIAL_UNIT")) {
        if (!IsAdUnitId(v))
            return fail("GRAPPLE_ARENA_ADS_INTERSTITIAL_UNIT", kAdUnitForm, DescribeValue(v, kAdUnitLength));
        c.interstitialAdUnitId = v;
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_REWARDED_UNIT")) {
        if (!IsAdUnitId(v))
            return fail("GRAPPLE_ARENA_ADS_REWARDED_UNIT", kAdUnitForm, DescribeValue(v, kAdUnitLength));
        c.rewardedAdUnitId = v;
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_TEST_DEVICES")) {
        auto ids = SplitCommas(v);
        // The count has to be exact, so "x,y,z," with its trailing comma makes four parts and is
        // refused even if x, y and z are well formed.
        bool ok = ids.size() == kTestDeviceCount;
        for (const auto& id : ids) ok = ok && IsAdvertisingId(id);
        if (!ok)
            return fail("GRAPPLE_ARENA_ADS_TEST_DEVICES",
                        "3 advertising identifiers of 8-4-4-4-12 hexadecimal digits separated by commas",
                        DescribeValue(v, kTestDeviceCount * (kAdvertisingIdLength + 2)));
        // Replaces the asset's whole list; the two are never mixed.
        c.testDeviceIds = std::move(ids);
    }
    // With none of the four variables set, this is the asset's configuration unchanged.
    return c;
}

}  // namespace Nimbo::Analytics
