#pragma once
// LevelBuilderState: the state component of the match's level-initialisation state. On entry
// it spawns the level's characters (the enemies in level order, then the allies, then the
// player), gives each a fresh score record (bots a random nick name, distinct within the match
// while the list has names left; the player "Player"),
// registers the records with the leaderboard in that order and ranks them once, announces the
// level (GameRoot::SendLevelStarted), and fires LevelInitialized.
//
// Tutorial: while the stored "Level" is 0 (a fresh install; the debug override does not count
// here, so a tester with the override on still sees it) and, with GameSettings'
// TutorialStoredAsDone, until the preference "TutorialDone" is 1 (stored when the tutorial is
// completed, so a retry of the first level does not show it again), the tutorial panel is shown and
// LevelInitialized waits for the first press of the primary pointer that begins while the panel
// is up (a press that began in the frame the panel appeared counts). With the switch on and
// TutorialSteps on the panel (tutorial_steps.h), LevelInitialized waits instead for the player to
// do its steps (drag to aim, let go to throw) and follows in the frame of the last one.
// Otherwise everything runs inside OnEntered, so the countdown has started when the game root's
// start-up returns.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/match/match_records.h"
#include "game/settings/settings.h"
#include "game/statemachine/records.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::data {
class Registry;
}

class LevelBuilderState : public engine::Component, public OrrinStateMachine::IStateController {
  public:
    using EnterData = LevelBuilderEnterData;  // Level: filled by the game root, not read here
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    // ---- designer field ----
    engine::Handle<engine::SceneObject> TutorialPanel;  // starts hidden; only the tutorial shows it

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  private:
    // A name drawn uniformly from the settings' nick-name list (see nick_names.h) among those
    // no bot of this match has yet (two bots of one name could not be told apart on the
    // leaderboard); from the whole list once every name is taken; "" when the list is empty,
    // which the game's data checks refuse. One draw of the random source either way.
    std::string GetRandomName();
    engine::Routine StartInit();
    engine::Routine DoTutorial();
    void SpawnBot(const CharacterInfo& info, CharacterSide side);
    void SpawnPlayer(const CharacterInfo& info);

    std::vector<std::string> givenNames_;  // the bots' names of this match
};
