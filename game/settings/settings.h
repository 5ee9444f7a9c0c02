#pragma once
// The designer data that drives a match: the global settings asset with its debug override,
// the level list, the level records, the spawn records, and the per-character score record.
// Everything here is loaded from assets/ and only read at run time, except CharacterData.

#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "engine/data/text_asset.h"
#include "game/settings/bot_skill.h"
#include "game/settings/singleton_settings_asset.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Debug override of the level number (nested in GameSettings).
struct DebugSettings {
    bool Enabled = false;  // the level comes from Level and nothing is stored
    std::int32_t Level = 0;
    bool Loop = true;  // true: "next level" replays the same level

    static void RegisterType(engine::data::Registry& r);
};

// One character to spawn: its template, spawn point and heading (only Rotation.y is used).
struct CharacterInfo {
    std::shared_ptr<engine::data::Template> Character;
    glm::vec3 Position{0.0f};
    glm::vec3 Rotation{0.0f};  // Euler degrees

    static void RegisterType(engine::data::Registry& r);
};

// One level: the enemies (spawned first), the allies, the player, the match length, and how
// well each side's bots fight (bot_skill.h: the fields left out come from Difficulty through the
// settings asset's curves, else from the settings asset).
class LevelData {
  public:
    std::vector<CharacterInfo> Enemies;
    std::vector<CharacterInfo> Allies;
    CharacterInfo Player;
    std::int32_t LevelTimer = 60;     // seconds
    std::optional<float> Difficulty;  // 0 (easiest) to 1 (hardest); what `tune` sets
    BotSkill EnemySkill;
    BotSkill AllySkill;

    static void RegisterType(engine::data::Registry& r);
};

// The levels in play order.
class LevelsSetting {
  public:
    int Count() const { return static_cast<int>(_levels.size()); }
    // The level at `level`, without adjustment of the index (level must be in [0, Count)).
    const std::shared_ptr<LevelData>& operator[](int level) const {
        return _levels.at(static_cast<std::size_t>(level));
    }
    // The level at `level`; past the end of the list a level chosen at random on every call.
    std::shared_ptr<LevelData> GetLevel(int level) const;

    std::vector<std::shared_ptr<LevelData>> _levels;

    static void RegisterType(engine::data::Registry& r);
};

// The two sides of a match: the player with its allies, and the enemies.
enum class CharacterSide : std::uint8_t { Allies, Enemies };

// A character's score record, created at run time by the level builder.
class CharacterData {
  public:
    std::string NickName;
    std::int32_t Score = 0;
    bool IsPlayer = false;
    // Whose side the character fights on (the player's record: Allies). Set by the level
    // builder from the level's lists; not designer data.
    CharacterSide Side = CharacterSide::Allies;

    static void RegisterType(engine::data::Registry& r);
};

// The global settings asset; one per game, referenced by the game root.
class GameSettings : public SingletonSettingsAsset<GameSettings> {
  public:
    ::DebugSettings DebugSettings;
    float PlayerMoveSpeed = 5.0f;         // distance units per second
    float PlayerRotationSpeed = 10.0f;    // heading interpolation rate, per second
    float BotMoveSpeed = 3.5f;            // navigation agent speed
    float BotRotationSpeedToHook = 0.3f;  // seconds of a bot's turn before it throws
    float HookDistance = 8.0f;            // distance units the hook head travels
    float StartHookTime = 0.4f;           // seconds out
    float EndHookTime = 0.4f;             // seconds back
    float HookImpactDelay = 0.2f;         // seconds between the player's catch and its pull-in
    std::shared_ptr<LevelsSetting> LevelSettings;
    // The player's template is each level's (LevelData::Player): there is no global one.
    std::shared_ptr<engine::data::Template> EnemyPrefab;   // read by no code
    std::shared_ptr<engine::data::Template> AlliesPrefab;  // read by no code
    std::shared_ptr<engine::data::TextAsset> NickNames;    // one name per line
    std::shared_ptr<::CharacterData> CharacterData;        // read by no code
    float RespawnDelay = 3.0f;                             // seconds
    std::shared_ptr<engine::data::Template> ImpactEffect;
    std::shared_ptr<engine::data::Template> DeathEffect;
    // The bots' skill where a level sets none, and the curves a level's Difficulty goes through
    // (bot_skill.h).
    BotSkill EnemySkill;
    BotSkill AllySkill;
    BotSkillCurve EnemyDifficulty;
    BotSkillCurve AllyDifficulty;
    // Camera shake and flashes on catches. Off, the camera's position never deviates from its
    // rig and no body flashes (for players who are sensitive to motion).
    bool MotionEffects = true;

    // Designer switches; each one's false is the original rule exactly.
    // True: on releasing the joystick the player faces the direction it was let go at, at once,
    // so the hook leaves along it. False: the throw leaves along the facing the walk's turning
    // had reached (a quick flick may leave well off the drag).
    bool ThrowAlongRelease = false;
    // True: the first level's tutorial is two steps the player does (tutorial_steps.h) and, once
    // completed, is stored as done and not shown again. False: its panel waits for the first
    // press and shows whenever the stored level is 0 (every retry of the first level).
    bool TutorialStoredAsDone = false;
    // True: the result screen shows a card with the full ranking, and after a loss Retry comes
    // first and Next is offered as "Skip". False: the win or lose panel and the buttons alone.
    bool ResultCard = false;

    static void RegisterType(engine::data::Registry& r);
};

// Registers every type of this file.
void RegisterSettingsTypes(engine::data::Registry& r);
