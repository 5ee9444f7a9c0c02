#include "game/match/game_root.h"
#include "engine/core/assert.h"

#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "game/match/level_events_bridge.h"

#include <limits>

namespace {

constexpr const char* kLevelKey = "Level";
constexpr int kStartupSceneIndex = 0;

// The store the level number lives in; the application registers it at start-up. Without one
// (a bare test world) reads give 0 and writes are reported and dropped.
engine::Preferences* Store() { return engine::Services::Find<engine::Preferences>(); }

// A designer-set state component as the machine sees it, or none.
template <class C>
OrrinStateMachine::IStateController* ControllerOf(const engine::Handle<C>& component) {
    return component.get();
}

// What a run of the application keeps about its level: a slot of its world's context.
struct LevelRun {
    std::optional<std::int32_t> debugLevel;  // the debug override, once it has been read
    std::int32_t warnedAbout = 0;            // the damaged stored level last warned about
};

}  // namespace

std::optional<std::int32_t>& GameRoot::currentDebugLevel() {
    return engine::CurrentContext().Slot<LevelRun>().debugLevel;
}

const ::DebugSettings& GameRoot::debugSettings() const {
    static const ::DebugSettings kNone{};
    const auto settings = ::GameSettings::Instance();
    return settings ? settings->DebugSettings : kNone;
}

std::int32_t GameRoot::CurrentLevel() const {
    const ::DebugSettings& debug = debugSettings();
    if (!debug.Enabled) {
        const engine::Preferences* store = Store();
        const std::int32_t stored = store ? store->GetInt(kLevelKey, 0) : 0;
        if (stored >= 0) return stored;
        // A damaged store: play the first level (the next win stores level 1 over it).
        // One warning per run.
        std::int32_t& warnedAbout = world().context().Slot<LevelRun>().warnedAbout;
        if (warnedAbout != stored) {
            warnedAbout = stored;
            engine::log::Warn("preferences: /" + std::string(kLevelKey) +
                              ": expected a level number of 0 or more, got " + std::to_string(stored) +
                              "; level 0 is played");
        }
        return 0;
    }
    std::optional<std::int32_t>& debugLevel = world().context().Slot<LevelRun>().debugLevel;
    if (!debugLevel) debugLevel = debug.Level;
    return *debugLevel;
}

void GameRoot::SetCurrentLevel(std::int32_t value) {
    const ::DebugSettings& debug = debugSettings();
    if (!debug.Enabled) {
        if (engine::Preferences* store = Store())
            store->SetInt(kLevelKey, value);
        else
            engine::log::Warn("no preferences store: the level number is not saved");
        return;
    }
    if (debug.Loop) return;  // the same level is played again
    // The value itself is not used: callers pass level + 1. The last level number stays.
    std::optional<std::int32_t>& debugLevel = world().context().Slot<LevelRun>().debugLevel;
    if (debugLevel && *debugLevel < std::numeric_limits<std::int32_t>::max()) ++*debugLevel;
}

void GameRoot::Fire(Triggers trigger) {
    GA_ASSERT(stateMachine, "GameRoot::Fire before the game root has started");
    stateMachine->Fire(trigger);
}

void GameRoot::SendLevelStarted() { LevelStarted.Invoke(CurrentLevel()); }

void GameRoot::SendLevelFinished(bool isWin, std::int32_t place) { LevelFinished.Invoke(isWin, place, CurrentLevel()); }

void GameRoot::GoNextLevel() {
    // The largest level number is played again rather than wrapping to a negative one.
    const std::int32_t level = CurrentLevel();
    SetCurrentLevel(level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level);
    world().LoadScene(kStartupSceneIndex);
}

void GameRoot::GoRetry() { world().LoadScene(kStartupSceneIndex); }

void GameRoot::OnCreated() {
    ComponentSingleton<GameRoot>::OnCreated();
    // The field and GameSettings::Instance() must agree: the debug override is read through the
    // latter. Only the registered root speaks for the game: a second one was refused (and is
    // being destroyed), so its settings asset must not become the instance.
    if (Instance() == this) ::GameSettings::Prefer(GameSettings);
}

void GameRoot::OnStart() {
    // The scene loader refuses a game scene without settings or a level list, so reaching here
    // without them is a programmer error (a scene built by hand).
    GA_ASSERT(GameSettings && GameSettings->LevelSettings,
              "the scene loader refuses a game root without settings or levels");
    CurrentLevelData = GameSettings->LevelSettings->GetLevel(CurrentLevel());

    // The loader guarantees the bridge exists in a game scene; a hand-built world may lack it.
    if (auto* bridge = world().FindObjectOfType<LevelEventsBridge>())
        bridge->Init();
    else
        engine::log::Warn("the game scene has no level-events bridge: level start and finish are not reported");

    using OrrinStateMachine::ITransition;
    stateMachine = std::make_unique<Machine>(States::Default);
    stateMachine->Configure(States::Default, nullptr).Permit(Triggers::GameInitialized, States::LevelInitialization);
    stateMachine->Configure(States::LevelInitialization, ControllerOf(_levelBuilderState))
        .OnGetStateData([this](const std::shared_ptr<ITransition<States, Triggers>>&) {
            auto data = OrrinStateMachine::MakeRecord<LevelBuilderEnterData>();
            data->Level = CurrentLevel();
            return data;
        })
        .Permit(Triggers::LevelInitialized, States::GameState);
    stateMachine->Configure(States::GameState, ControllerOf(_gameState))
        .OnGetStateData([this](const std::shared_ptr<ITransition<States, Triggers>>&) {
            auto data = OrrinStateMachine::MakeRecord<GameStateEnterData>();
            data->Level = CurrentLevel();
            return data;
        })
        .Permit(Triggers::CanFinishLevel, States::EndGame);
    stateMachine->Configure(States::EndGame, ControllerOf(_endGameState));

    stateMachine->Fire(Triggers::GameInitialized);
}
