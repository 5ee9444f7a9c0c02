#pragma once
// StateComponent: a component that serves one state of a state machine (the match's level
// building, play and end states; later the characters' states). Owners keep typed handles to
// their state components, so a designer's reference to an object resolves to the component that
// serves a state, not to whatever component the object lists first.

#include "engine/core/component.h"
#include "game/statemachine/records.h"

class StateComponent : public engine::Component, public OrrinStateMachine::IStateController {};
