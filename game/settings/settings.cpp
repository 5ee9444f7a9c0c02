#include "game/settings/settings.h"

#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "game/settings/difficulty_target.h"
#include "game/settings/object_kinds.h"

using engine::data::Checker;
using engine::data::Count;
using engine::data::Range;
using engine::data::Registry;
using engine::data::Required;

std::shared_ptr<LevelData> LevelsSetting::GetLevel(int level) const {
    GA_ASSERT(Count() > 0, "the data check refuses an empty level list");
    if (level < 0) level = 0;  // never read before the list (callers clamp a damaged stored level)
    if (level < Count()) return _levels[static_cast<std::size_t>(level)];
    return _levels[static_cast<std::size_t>(engine::random::Range(0, Count()))];
}

namespace {

// The arena is 40 m across: a spawn point lies inside it, and no designer distance needs more
// than its diagonal.
constexpr Range kPosition{-50, 50, "a position", "m"};
constexpr Range kHeading{-360, 360, "an angle", "degrees"};
constexpr Range kSpeed{0.1, 50, "a speed", "m/s"};
// Characters a level may spawn on each side: the navigation crowd holds every character of a
// match at once (the game scene's check adds the sides up against its surface's maxAgents).
constexpr std::size_t kMaxCharactersPerSide = 100;

// A character record must name a character of its side.
void CheckSide(const std::vector<CharacterInfo>& list, const char* field, const engine::data::ObjectKind& kind,
               Checker& c) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Character && !kind.Matches(list[i].Character->root))
            c.Fail(std::string(field) + "/" + std::to_string(i) + "/Character", kind.expected);
}

}  // namespace

void DebugSettings::RegisterType(Registry& r) {
    r.Struct<DebugSettings>("DebugSettings")
        .Field("Enabled", &DebugSettings::Enabled)
        .Field("Level", &DebugSettings::Level, Range{0, 9999, "a level number (from 0)"})
        .Field("Loop", &DebugSettings::Loop);
}

void CharacterInfo::RegisterType(Registry& r) {
    r.Struct<CharacterInfo>("CharacterInfo")
        .Field("Character", &CharacterInfo::Character, Required{})
        .Field("Position", &CharacterInfo::Position, kPosition)
        .Field("Rotation", &CharacterInfo::Rotation, kHeading);
}

void LevelData::RegisterType(Registry& r) {
    r.Asset<LevelData>("LevelData")
        .Field("Enemies", &LevelData::Enemies, Count{1, kMaxCharactersPerSide, "enemies"}, Required{})
        .Field("Allies", &LevelData::Allies, Count{0, kMaxCharactersPerSide, "allies"})
        .Field("Player", &LevelData::Player, Required{})
        .Field("LevelTimer", &LevelData::LevelTimer, Range{5, 3600, "a match length", "s"})
        .Field("Difficulty", &LevelData::Difficulty, kDifficultyRange)
        .Field("EnemySkill", &LevelData::EnemySkill)
        .Field("AllySkill", &LevelData::AllySkill)
        .Check([](const LevelData& l, Checker& c) {
            CheckSide(l.Enemies, "/Enemies", object_kinds::kEnemy, c);
            CheckSide(l.Allies, "/Allies", object_kinds::kAlly, c);
            if (l.Player.Character && !object_kinds::kPlayer.Matches(l.Player.Character->root))
                c.Fail("/Player/Character", object_kinds::kPlayer.expected);
        });
}

void LevelsSetting::RegisterType(Registry& r) {
    r.Asset<LevelsSetting>("LevelsSetting")
        .Field("_levels", &LevelsSetting::_levels, engine::data::Count{1, 10000, "levels"}, Required{})
        .Check([](const LevelsSetting& s, Checker& c) {
            for (std::size_t i = 0; i < s._levels.size(); ++i)
                if (!s._levels[i]) c.Fail("/_levels/" + std::to_string(i), "a path to a LevelData asset");
        });
}

void CharacterData::RegisterType(Registry& r) {
    r.Asset<CharacterData>("CharacterData")
        .Field("NickName", &CharacterData::NickName)
        .Field("Score", &CharacterData::Score, Range{0, 2147483647, "a score"})
        .Field("IsPlayer", &CharacterData::IsPlayer);
}

void GameSettings::RegisterType(Registry& r) {
    // Durations of a throw and turns are short by the game's rules; waits may be long, but no
    // longer than an hour. A caught character hangs on the hook until the throw's end: a throw
    // longer than a third of the arena carries it out through a wall.
    r.Asset<GameSettings>("GameSettings")
        .Field("DebugSettings", &GameSettings::DebugSettings)
        .Field("PlayerMoveSpeed", &GameSettings::PlayerMoveSpeed, kSpeed)
        .Field("PlayerRotationSpeed", &GameSettings::PlayerRotationSpeed, Range{0.1, 100, "a turning rate", "per s"})
        .Field("BotMoveSpeed", &GameSettings::BotMoveSpeed, kSpeed)
        .Field("BotRotationSpeedToHook", &GameSettings::BotRotationSpeedToHook, Range{0.01, 10, "a turn time", "s"})
        .Field("HookDistance", &GameSettings::HookDistance, Range{0.5, 15, "a throw distance", "m"})
        .Field("StartHookTime", &GameSettings::StartHookTime, Range{0.05, 10, "a throw time", "s"})
        .Field("EndHookTime", &GameSettings::EndHookTime, Range{0.05, 10, "a pull-in time", "s"})
        .Field("HookImpactDelay", &GameSettings::HookImpactDelay, Range{0, 10, "a delay", "s"})
        .Field("LevelSettings", &GameSettings::LevelSettings, Required{})
        .UnreadField("EnemyPrefab", &GameSettings::EnemyPrefab)
        .UnreadField("AlliesPrefab", &GameSettings::AlliesPrefab)
        .Field("NickNames", &GameSettings::NickNames, Required{})
        .UnreadField("CharacterData", &GameSettings::CharacterData)
        .Field("RespawnDelay", &GameSettings::RespawnDelay, Range{0.1, 3600, "a delay", "s"})
        .Field("ImpactEffect", &GameSettings::ImpactEffect, object_kinds::kEffect)
        .Field("DeathEffect", &GameSettings::DeathEffect, object_kinds::kEffect)
        .Field("EnemySkill", &GameSettings::EnemySkill)
        .Field("AllySkill", &GameSettings::AllySkill)
        .Field("EnemyDifficulty", &GameSettings::EnemyDifficulty)
        .Field("AllyDifficulty", &GameSettings::AllyDifficulty)
        .Field("MotionEffects", &GameSettings::MotionEffects)
        .Field("ThrowAlongRelease", &GameSettings::ThrowAlongRelease)
        .Field("TutorialStoredAsDone", &GameSettings::TutorialStoredAsDone)
        .Field("ResultCard", &GameSettings::ResultCard);
}

void RegisterSettingsTypes(Registry& r) {
    RegisterBotSkillTypes(r);
    RegisterDifficultyTargetTypes(r);
    DebugSettings::RegisterType(r);
    CharacterInfo::RegisterType(r);
    LevelData::RegisterType(r);
    LevelsSetting::RegisterType(r);
    CharacterData::RegisterType(r);
    GameSettings::RegisterType(r);
}
