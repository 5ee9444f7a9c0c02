#pragma once
// StateComponent: a component that serves one state of a character's state machine. Owners keep
// typed handles to their state components, so a designer's reference to an object resolves to
// the component that serves a state, not to whatever component the object lists first. (The
// match's own three states have their own types, which the game root refers to.)

#include "engine/core/component.h"
#include "game/statemachine/records.h"

class StateComponent : public engine::Component, public OrrinStateMachine::IStateController {};
