/*
 * Turns the designer's settings asset into a ServicesConfig and lays environment variables over
 * it. LoadServicesConfig runs the chain: it loads the asset, copies its fields with
 * ServicesConfigFrom, applies the environment and stops at the first error. CheckServicesConfig
 * stands apart from that chain, for a caller that changes the configuration afterwards.
 */
#include "engine/services/service_settings.h"

#include "engine/core/enum_name.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

Error EnvError(const char* name, std::string_view expected, const char* got) {
    return Error{std::string("environment ") + name + ": expected " + std::string(expected) + ", got \"" + got + "\""};
}

// Accepts a text only when the whole of it is one finite number: "0.5x" fails on the leftover
// character, an empty text on end == text, and "inf" or "nan", which strtof itself accepts, on
// isfinite. `out` is written only on success.
bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it, so a value left by an earlier call
    // would reject a good number.
    errno = 0;
    const float v = std::strtof(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The comma operator assigns `out` and then returns true, so "0" stores false and still reports
// success. The match is exact: "TRUE" is refused.
bool ParseFlag(std::string_view text, bool& out) {
    if (text == "1" || text == "true" || text == "yes") return out = true, true;
    if (text == "0" || text == "false" || text == "no") return out = false, true;
    return false;
}

}  // namespace

// The latency limit of 3600 seconds belongs to the asset; the environment accepts any finite
// latency of 0 or more.
void AdMediationSettings::RegisterType(data::Registry& r) {
    r.Asset<AdMediationSettings>("AdMediationSettings")
        .Field("FillRate", &AdMediationSettings::FillRate, data::Range{0, 1, "a fill rate"})
        .Field("LatencySeconds", &AdMediationSettings::LatencySeconds, data::Range{0, 3600, "a latency", "s"})
        .Field("Seed", &AdMediationSettings::Seed, data::Range{0, 18446744073709551615.0, "a seed"})
        .Field("ConsentDialog", &AdMediationSettings::ConsentDialog)
        .Field("RewardLabel", &AdMediationSettings::RewardLabel)
        .Field("RewardAmount", &AdMediationSettings::RewardAmount, data::Range{0, 1000000, "a reward amount"})
        .Field("Offline", &AdMediationSettings::Offline);
}

// Fields not copied here keep their defaults, such as the route paths and refreshSeconds of the
// network part.
ServicesConfig ServicesConfigFrom(const AdMediationSettings& s) {
    ServicesConfig c;
    c.ads.fillRate = s.FillRate;
    c.ads.latencySeconds = s.LatencySeconds;
    c.ads.seed = s.Seed;
    c.ads.consentDialogState = s.ConsentDialog;
    c.ads.rewardLabel = s.RewardLabel;
    c.ads.rewardAmount = s.RewardAmount;
    c.network.forceOffline = s.Offline;
    return c;
}

EnvironmentLookup ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

Result<void> ApplyServicesEnvironment(ServicesConfig& config, const EnvironmentLookup& env) {
    // Values are parsed straight into this copy. With a fill of 0.5 and a latency of "-1", the
    // fill is already stored when the latency fails, and returning drops the copy with it.
    ServicesConfig next = config;
    if (const char* v = env("GRAPPLE_ARENA_ADS_FILL")) {
        if (!ParseFloat(v, next.ads.fillRate) || next.ads.fillRate < 0.0f || next.ads.fillRate > 1.0f)
            return EnvError("GRAPPLE_ARENA_ADS_FILL", "a fill rate from 0 to 1", v);
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_LATENCY")) {
        if (!ParseFloat(v, next.ads.latencySeconds) || next.ads.latencySeconds < 0.0f)
            return EnvError("GRAPPLE_ARENA_ADS_LATENCY", "a latency of 0 seconds or more", v);
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_SEED")) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long seed = std::strtoull(v, &end, 10);
        // strtoull takes a minus sign and wraps the value, so "-1" would become
        // 18446744073709551615 without the last test.
        if (end == v || *end != '\0' || errno != 0 || *v == '-')
            return EnvError("GRAPPLE_ARENA_ADS_SEED", "a whole number of 0 or more", v);
        next.ads.seed = seed;
    }
    if (const char* v = env("GRAPPLE_ARENA_ADS_CONSENT")) {
        auto state = EnumFromName<ConsentDialogState>(v);
        if (!state) return EnvError("GRAPPLE_ARENA_ADS_CONSENT", "one of " + EnumMemberList<ConsentDialogState>(), v);
        next.ads.consentDialogState = *state;
    }
    if (const char* v = env("GRAPPLE_ARENA_OFFLINE")) {
        if (!ParseFlag(v, next.network.forceOffline))
            return EnvError("GRAPPLE_ARENA_OFFLINE", "1, true, yes, 0, false or no", v);
    }
    config = std::move(next);
    return Ok();
}

Result<void> CheckServicesConfig(const ServicesConfig& c) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(c.ads.fillRate >= 0.0f && c.ads.fillRate <= 1.0f))
        return Error{"--ads-fill: expected a fill rate from 0 to 1, got " + std::to_string(c.ads.fillRate)};
    // Infinity passes the comparison, hence the separate isfinite.
    if (!(c.ads.latencySeconds >= 0.0f) || !std::isfinite(c.ads.latencySeconds))
        return Error{"--ads-latency: expected a latency of 0 seconds or more, got " +
                     std::to_string(c.ads.latencySeconds)};
    return Ok();
}

Result<ServicesConfig> LoadServicesConfig(data::AssetDatabase& assets, std::string_view path,
                                          const EnvironmentLookup& env) {
    auto settings = assets.Load<AdMediationSettings>(path);
    if (!settings) return settings.error();
    ServicesConfig config = ServicesConfigFrom(*settings.value());
    if (auto r = ApplyServicesEnvironment(config, env); !r) return r.error();
    return config;
}

void RegisterServiceTypes(data::Registry& r) { AdMediationSettings::RegisterType(r); }

}  // namespace engine
