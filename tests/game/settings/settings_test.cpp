// Match settings: the level list's choice past its end and the data errors a designer can make.

#include "game/settings/settings.h"
#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "game/settings/bot_skill.h"

#include "case_name.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

TEST(LevelsSetting, GetLevelPlaysInOrderThenChoosesAtRandom) {
    LevelsSetting levels;
    for (int i = 0; i < 3; ++i) levels._levels.push_back(std::make_shared<LevelData>());
    // Comparing shared pointers compares addresses, so the three records are told apart although
    // their contents are equal.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(levels.GetLevel(i), levels._levels[static_cast<std::size_t>(i)]);
    // Past the end every call draws again among all records, the last one included.
    engine::random::Seed(7);
    // Holds addresses, so its size counts the distinct records returned. The pointers stay valid
    // because the list keeps the records alive.
    std::set<const LevelData*> seen;
    // The list has indices 0 to 2, and 3 + i % 5 runs from 3 to 7, so each call is past the end.
    // With 200 calls, a fair draw would practically never miss one of three records.
    for (int i = 0; i < 200; ++i) seen.insert(levels.GetLevel(3 + i % 5).get());
    EXPECT_EQ(seen.size(), 3u);
}

// A level's skill comes field by field from the level, else from its Difficulty through the
// settings' curve, else from the settings' own skill; a field set nowhere plays as bots always did.
TEST(BotSkill, EachFieldComesFromTheLevelElseTheCurveElseTheSettings) {
    // The enemy side gets both plain values and curves, the ally side a single plain value. A
    // field taken from the wrong side or the wrong source therefore shows up as a different
    // number.
    GameSettings settings;
    settings.BotRotationSpeedToHook = 0.3f;
    settings.EnemySkill.AimChance = 0.2f;
    settings.EnemySkill.CooldownSeconds = 4.0f;
    // Each curve point is a difficulty followed by the field's value there. The reaction curve
    // covers only 0.25 to 0.75, which leaves room to test a difficulty outside its points.
    settings.EnemyDifficulty.AimChance = {{0.0f, 0.0f}, {1.0f, 0.8f}};
    settings.EnemyDifficulty.ReactionSeconds = {{0.25f, 1.0f}, {0.75f, 0.5f}};
    settings.AllySkill.AimErrorDegrees = 7.0f;

    // No level and untouched settings: the case where no source sets a field. The last argument
    // picks the side, false for enemies and true for allies.
    const BotSkillValues none = ResolveBotSkill(GameSettings{}, nullptr, false);
    EXPECT_FALSE(none.aims());
    EXPECT_FALSE(none.windUpSeconds) << "the turn stays BotRotationSpeedToHook";
    EXPECT_EQ(none.cooldownSeconds, 0.0f);

    LevelData level;
    BotSkillValues v = ResolveBotSkill(settings, &level, false);  // no Difficulty: the settings' skill
    EXPECT_FLOAT_EQ(v.aimChance, 0.2f);
    EXPECT_FLOAT_EQ(v.cooldownSeconds, 4.0f);
    // Only the curve sets a reaction time, and a level without a Difficulty does not use the
    // curve, so the field stays at zero.
    EXPECT_FLOAT_EQ(v.reactionSeconds, 0.0f);

    level.Difficulty = 0.5f;
    v = ResolveBotSkill(settings, &level, false);
    // Halfway from 0 to 0.8 is 0.4, which also takes the place of the settings' plain 0.2.
    EXPECT_FLOAT_EQ(v.aimChance, 0.4f) << "the curve, between its points";
    // 0.5 is midway between the points at 0.25 and 0.75, so the value is midway between 1.0 and
    // 0.5.
    EXPECT_FLOAT_EQ(v.reactionSeconds, 0.75f);
    EXPECT_FLOAT_EQ(v.cooldownSeconds, 4.0f) << "a field the curve does not drive";
    level.Difficulty = 0.1f;
    // Carrying the slope on below 0.25 would give 1.15 at difficulty 0.1; the curve must hold its
    // first value instead.
    EXPECT_FLOAT_EQ(ResolveBotSkill(settings, &level, false).reactionSeconds, 1.0f) << "flat before the first point";

    // Difficulty is still 0.1, where the curve would give an aim chance of 0.08, so 0.9 can only
    // be the level's own value.
    level.EnemySkill.AimChance = 0.9f;
    level.EnemySkill.WindUpSeconds = 0.7f;
    v = ResolveBotSkill(settings, &level, false);
    EXPECT_FLOAT_EQ(v.aimChance, 0.9f) << "the level's own field wins";
    EXPECT_FLOAT_EQ(*v.windUpSeconds, 0.7f);

    // The same level, with its enemy aim chance of 0.9 and its Difficulty, is resolved for an
    // ally. No ally source sets an aim chance, so the ally must not aim, while its aim error comes
    // from AllySkill.
    const BotSkillValues ally = ResolveBotSkill(settings, &level, true);
    EXPECT_FALSE(ally.aims()) << "the other side's fields are its own";
    EXPECT_FLOAT_EQ(ally.aimErrorDegrees, 7.0f);
}

// One data mistake: the asset file to write, its text, and the complete error line expected for
// it. The file path is relative to the assets folder.
struct BadSettings {
    const char* name;
    const char* file;
    const char* text;
    const char* error;
};
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }

// Builds a small asset folder for each case from templates and a level that the rows refer to; the
// test then adds the case's own file. The folder is removed after each case.
class SettingsDataErrors : public testing::TestWithParam<BadSettings> {
  protected:
    void SetUp() override {
        // Runs before each case on the one global registry, so registering the same types again
        // must be harmless.
        RegisterSettingsTypes(engine::data::Registry::Global());
        // The last folder has to be called "assets", because the expected errors begin with that
        // name.
        root = testing_support::ScratchDir(std::string("settings-") + GetParam().name) / "assets";
        fs::remove_all(root.parent_path());
        // The root has no tag and no controller, which is what EnemyOfTheWrongSide relies on to
        // have this template refused as an enemy.
        Write("templates/character.json", R"({ "type": "Template", "root": { "name": "Character" } })");
        // The tag sits on a child, not on the root, so the effect check must look through the
        // whole template to find it.
        Write("templates/tagged.json",
              R"({ "type": "Template", "root": { "name": "Effect", "children": [ { "tag": "Enemy" } ] } })");
        Write("levels/ok.json", R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" } })");
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    void Write(const std::string& rel, const std::string& text) {
        // An output stream does not create missing folders, so without this the write would fail
        // without a message.
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

// Loads the whole folder and looks for the expected line among all the errors. Others may be
// present: the level in NegativeTimer also leaves out Enemies, which is an error of its own.
TEST_P(SettingsDataErrors, AreReportedAtLoadWithFileFieldAndExpectation) {
    const BadSettings& c = GetParam();
    Write(c.file, c.text);
    engine::data::AssetDatabase db(root);
    const auto errors = db.LoadEverything();
    // The whole line must be equal, so changing the wording of a message or the way a number is
    // printed breaks the matching row.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end()) << "errors were:\n"
                                                                              << testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsDataErrors,
    testing::Values(
        BadSettings{"EmptyLevelList", "settings/levels.json", R"({ "type": "LevelsSetting", "_levels": [] })",
                    "assets/settings/levels.json: /_levels: expected 1 to 10000 levels, got 0"},
        BadSettings{"NegativeTimer", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "LevelTimer": -5 })",
                    "assets/levels/bad.json: /LevelTimer: expected a match length from 5 to 3600 s, got -5"},
        BadSettings{
            "EnemyWithoutTemplate", "levels/bad.json",
            R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "Enemies": [ { "Position": [1, 0, 1] } ] })",
            "assets/levels/bad.json: /Enemies/0/Character: expected a path to a Template asset under the assets "
            "folder, got nothing (the field is required)"},
        BadSettings{"NoEnemies", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" }, "Enemies": [] })",
                    "assets/levels/bad.json: /Enemies: expected 1 to 100 enemies, got 0"},
        BadSettings{"EnemiesLeftOut", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" } })",
                    "assets/levels/bad.json: /Enemies: expected 1 to 100 enemies, got nothing (the field is required)"},
        BadSettings{"EnemyOfTheWrongSide", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "Enemies": [ { "Character": "templates/character.json" } ] })",
                    "assets/levels/bad.json: /Enemies/0/Character: expected an enemy's template (its root tagged "
                    "\"Enemy\" with a BotController)"},
        BadSettings{"EffectThatIsACharacter", "settings/game.json",
                    R"({ "type": "GameSettings", "LevelSettings": "settings/levels.json",
                         "NickNames": "settings/names.txt", "DeathEffect": "templates/tagged.json" })",
                    "assets/settings/game.json: /DeathEffect: expected an effect (no character controller, no crown, "
                    "no object tagged as a character), got \"templates/tagged.json\""},
        BadSettings{"LevelWithoutPlayer", "levels/bad.json", R"({ "type": "LevelData" })",
                    "assets/levels/bad.json: /Player: expected an object (CharacterInfo), got nothing (the field is "
                    "required)"},
        BadSettings{"SettingsWithoutLevels", "settings/game.json", R"({ "type": "GameSettings", "RespawnDelay": -1 })",
                    "assets/settings/game.json: /LevelSettings: expected a path to a LevelsSetting asset under the "
                    "assets folder, got nothing (the field is required)"},
        BadSettings{"NegativeDuration", "settings/game.json", R"({ "type": "GameSettings", "RespawnDelay": -1 })",
                    "assets/settings/game.json: /RespawnDelay: expected a delay from 0.1 to 3600 s, got -1"},
        BadSettings{"AimChanceAboveOne", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "EnemySkill": { "AimChance": 1.5 } })",
                    "assets/levels/bad.json: /EnemySkill/AimChance: expected an aim chance from 0 to 1, got 1.5"},
        BadSettings{"SkillOfTheWrongType", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "AllySkill": { "ReactionSeconds": "fast" } })",
                    "assets/levels/bad.json: /AllySkill/ReactionSeconds: expected a number, got \"fast\""},
        BadSettings{"DifficultyOutOfRange", "levels/bad.json",
                    R"({ "type": "LevelData", "Player": { "Character": "templates/character.json" },
                         "Difficulty": -0.1 })",
                    "assets/levels/bad.json: /Difficulty: expected a difficulty (0 easiest, 1 hardest) from 0 to 1, "
                    "got -0.1"},
        BadSettings{"CurvePointsOutOfOrder", "settings/game.json",
                    R"({ "type": "GameSettings", "EnemyDifficulty": { "CooldownSeconds": [[0.5, 2], [0.2, 1]] } })",
                    "assets/settings/game.json: /EnemyDifficulty/CooldownSeconds/1/0: expected a difficulty not "
                    "below the point before (points in rising order)"},
        BadSettings{
            "CurveValueOutOfRange", "settings/game.json",
            R"({ "type": "GameSettings", "EnemyDifficulty": { "WindUpSeconds": [[0, 9]] } })",
            "assets/settings/game.json: /EnemyDifficulty/WindUpSeconds/0/1: expected a wind-up time from 0 to 5 s, "
            "got 9"},
        BadSettings{"CurvePointBeyondTheHardest", "settings/game.json",
                    R"({ "type": "GameSettings", "AllyDifficulty": { "AimChance": [[0, 0.2], [1.5, 0.9]] } })",
                    "assets/settings/game.json: /AllyDifficulty/AimChance/1/0: expected a difficulty (0 easiest, 1 "
                    "hardest) from 0 to 1, got 1.5"}),
    testing_support::CaseName());

}  // namespace
