#pragma once
// Entry records the game root hands to the match's state components: the level being built
// (LevelInitialization) and the level being played (GameState). The state components declare
// their EnterData as these records.

#include "game/statemachine/records.h"

#include <cstdint>

struct LevelBuilderEnterData : OrrinStateMachine::EnterDataBase {
    std::int32_t Level = 0;
};

struct GameStateEnterData : OrrinStateMachine::EnterDataBase {
    std::int32_t Level = 0;
};
