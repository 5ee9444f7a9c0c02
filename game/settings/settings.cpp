#include "game/settings/settings.h"

#include "engine/core/assert.h"
#include "engine/core/random.h"
#include "game/settings/difficulty_target.h"

using engine::data::Checker;
using engine::data::Registry;

std::shared_ptr<LevelData> LevelsSetting::GetLevel(int level) const {
    GA_ASSERT(Count() > 0, "the data check refuses an empty level list");
    if (level < 0) level = 0;  // never read before the list (callers clamp a damaged stored level)
    if (level < Count()) return _levels[static_cast<std::size_t>(level)];
    return _levels[static_cast<std::size_t>(engine::random::Range(0, Count()))];
}

void DebugSettings::RegisterType(Registry& r) {
    r.Struct<DebugSettings>("DebugSettings")
        .Field("Enabled", &DebugSettings::Enabled)
        .Field("Level", &DebugSettings::Level)
        .Field("Loop", &DebugSettings::Loop)
        .Check([](const DebugSettings& d, Checker& c) {
            if (d.Level < 0) c.Fail("/Level", "a level number of 0 or more");
        });
}

void CharacterInfo::RegisterType(Registry& r) {
    r.Struct<CharacterInfo>("CharacterInfo")
        .Field("Character", &CharacterInfo::Character)
        .Field("Position", &CharacterInfo::Position)
        .Field("Rotation", &CharacterInfo::Rotation)
        .Check([](const CharacterInfo& info, Checker& c) {
            if (!info.Character) c.Fail("/Character", "a character template (a path under assets/)");
        });
}

void LevelData::RegisterType(Registry& r) {
    r.Asset<LevelData>("LevelData")
        .Field("Enemies", &LevelData::Enemies)
        .Field("Allies", &LevelData::Allies)
        .Field("Player", &LevelData::Player)
        .Field("LevelTimer", &LevelData::LevelTimer)
        .Field("Difficulty", &LevelData::Difficulty)
        .Field("EnemySkill", &LevelData::EnemySkill)
        .Field("AllySkill", &LevelData::AllySkill)
        .Check([](const LevelData& l, Checker& c) {
            if (l.LevelTimer < 0) c.Fail("/LevelTimer", "a match length of 0 seconds or more");
            if (l.Difficulty && !(*l.Difficulty >= kMinDifficulty && *l.Difficulty <= kMaxDifficulty))
                c.Fail("/Difficulty", "a difficulty from 0 (easiest) to 1 (hardest)");
            // The player record is required even when the field is left out.
            if (!l.Player.Character) c.Fail("/Player/Character", "a character template (a path under assets/)");
        });
}

void LevelsSetting::RegisterType(Registry& r) {
    r.Asset<LevelsSetting>("LevelsSetting")
        .Field("_levels", &LevelsSetting::_levels)
        .Check([](const LevelsSetting& s, Checker& c) {
            if (s._levels.empty()) c.Fail("/_levels", "at least one level");
            for (std::size_t i = 0; i < s._levels.size(); ++i)
                if (!s._levels[i]) c.Fail("/_levels/" + std::to_string(i), "a path to a LevelData asset");
        });
}

void CharacterData::RegisterType(Registry& r) {
    r.Asset<CharacterData>("CharacterData")
        .Field("NickName", &CharacterData::NickName)
        .Field("Score", &CharacterData::Score)
        .Field("IsPlayer", &CharacterData::IsPlayer);
}

void GameSettings::RegisterType(Registry& r) {
    r.Asset<GameSettings>("GameSettings")
        .Field("DebugSettings", &GameSettings::DebugSettings)
        .Field("PlayerMoveSpeed", &GameSettings::PlayerMoveSpeed)
        .Field("PlayerRotationSpeed", &GameSettings::PlayerRotationSpeed)
        .Field("BotMoveSpeed", &GameSettings::BotMoveSpeed)
        .Field("BotRotationSpeedToHook", &GameSettings::BotRotationSpeedToHook)
        .Field("HookDistance", &GameSettings::HookDistance)
        .Field("StartHookTime", &GameSettings::StartHookTime)
        .Field("EndHookTime", &GameSettings::EndHookTime)
        .Field("HookImpactDelay", &GameSettings::HookImpactDelay)
        .Field("LevelSettings", &GameSettings::LevelSettings)
        .Field("PlayerPrefab", &GameSettings::PlayerPrefab)
        .UnreadField("EnemyPrefab", &GameSettings::EnemyPrefab)
        .UnreadField("AlliesPrefab", &GameSettings::AlliesPrefab)
        .Field("NickNames", &GameSettings::NickNames)
        .UnreadField("CharacterData", &GameSettings::CharacterData)
        .Field("RespawnDelay", &GameSettings::RespawnDelay)
        .Field("ImpactEffect", &GameSettings::ImpactEffect)
        .Field("DeathEffect", &GameSettings::DeathEffect)
        .Field("EnemySkill", &GameSettings::EnemySkill)
        .Field("AllySkill", &GameSettings::AllySkill)
        .Field("EnemyDifficulty", &GameSettings::EnemyDifficulty)
        .Field("AllyDifficulty", &GameSettings::AllyDifficulty)
        .Field("MotionEffects", &GameSettings::MotionEffects)
        .Field("ThrowAlongRelease", &GameSettings::ThrowAlongRelease)
        .Field("TutorialStoredAsDone", &GameSettings::TutorialStoredAsDone)
        .Check([](const GameSettings& s, Checker& c) {
            if (!s.LevelSettings) c.Fail("/LevelSettings", "a path to the LevelsSetting asset");
            if (!s.NickNames) c.Fail("/NickNames", "a path to the nick-name text (one name per line)");
            for (auto [name, v] : {std::pair{"/StartHookTime", s.StartHookTime},
                                   {"/EndHookTime", s.EndHookTime},
                                   {"/RespawnDelay", s.RespawnDelay},
                                   {"/HookImpactDelay", s.HookImpactDelay},
                                   {"/BotRotationSpeedToHook", s.BotRotationSpeedToHook}})
                if (v < 0) c.Fail(name, "a duration of 0 seconds or more");
        });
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
