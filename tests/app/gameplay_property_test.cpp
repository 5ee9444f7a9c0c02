// What validate accepts plays: seeded draws of every gameplay number within its registered range
// (the match settings, a level's length, the bots' moves), each played as a whole simulated
// match of the shipped game with every invariant checked on every frame.

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "register_types.h"
#include "scratch_dir.h"
#include "simulated_match.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kDrawsPerGroup = 50;
constexpr int kGroups = 4;  // so that CTest can play the groups side by side

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

void WriteJson(const fs::path& file, const Json& j) { std::ofstream(file) << j.dump(2); }

// A value drawn within `field`'s range: uniformly, or over the range's first tenth for a long
// one (a match of an hour would make the draw cost an hour of game time).
Json Draw(const engine::data::FieldInfo& field, double cap, std::mt19937_64& rng) {
    const double hi = std::min(field.range->max, cap);
    double v = std::uniform_real_distribution<double>(field.range->min, hi)(rng);
    if (field.expected.find("whole number") != std::string::npos) return static_cast<std::int64_t>(std::ceil(v));
    return v;
}

const engine::data::TypeInfo& TypeNamed(const char* name, bool component) {
    auto& r = engine::data::Registry::Global();
    const engine::data::TypeInfo* t = component ? static_cast<const engine::data::TypeInfo*>(r.FindComponent(name))
                                                : r.FindAsset(std::string_view(name));
    EXPECT_NE(t, nullptr) << name;
    return *t;
}

class GameplayDraws : public ::testing::TestWithParam<int> {};

TEST_P(GameplayDraws, EachPlaysAMatchThatKeepsEveryRule) {
    RegisterAllTypes(engine::data::Registry::Global());
    const fs::path scratch = testing_support::ScratchDir("gameplay-draws-" + std::to_string(GetParam()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy(GA_ASSETS_DIR, scratch / "assets", fs::copy_options::recursive);
    const fs::path assets = scratch / "assets";
    const Json settings = ReadJson(assets / "settings/game.json");
    const Json level = ReadJson(assets / "levels/level3.json");
    const Json bot = ReadJson(assets / "templates/bots/bot.json");
    const auto& settingsType = TypeNamed("GameSettings", false);
    const auto& moveType = TypeNamed("BotMoveState", true);

    app::MatchSetup setup;
    setup.common.assetsDir = assets;
    setup.common.offline = true;
    engine::log::SetSilent(true);
    for (int k = 0; k < kDrawsPerGroup; ++k) {
        const int draw = GetParam() * kDrawsPerGroup + k;
        std::mt19937_64 rng(static_cast<std::uint64_t>(draw) + 1);
        Json s = settings, l = level, b = bot;
        for (const auto& f : settingsType.fields)
            if (f.range) s[f.name] = Draw(f, 120.0, rng);
        l["LevelTimer"] = std::uniform_int_distribution<int>(5, 12)(rng);
        // The bots' moves, with each minimum distance below the short radius (the type's own check).
        for (auto& c : b["root"]["components"]) {
            if (c["type"] != "BotMoveState") continue;
            for (const auto& f : moveType.fields)
                if (f.range) c[f.name] = Draw(f, 1e9, rng);
            const double radius = c["ShortMoveRadius"].get<double>();
            c["ShortMinDistance"] = std::uniform_real_distribution<double>(0, radius * 0.9)(rng);
            c["LongMinDistance"] = std::uniform_real_distribution<double>(0, radius * 0.9)(rng);
        }
        WriteJson(assets / "settings/game.json", s);
        WriteJson(assets / "levels/level3.json", l);
        WriteJson(assets / "templates/bots/bot.json", b);
        const app::MatchResult r = app::PlayMatch(setup, 3, static_cast<std::uint64_t>(draw), scratch / "device");
        EXPECT_GE(r.seconds, l["LevelTimer"].get<double>() - 0.5) << "draw " << draw << ": the match was played out";
        EXPECT_EQ(r.failure, "") << "draw " << draw << ": settings " << s.dump() << ", level timer " << l["LevelTimer"]
                                 << ", bot moves " << b["root"]["components"].dump();
    }
    engine::log::SetSilent(false);
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Seeded, GameplayDraws, ::testing::Range(0, kGroups));

}  // namespace
