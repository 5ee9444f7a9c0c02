#pragma once
// Raised by a thrower right after its own score record's Score rose by one (bots included).
// Listeners run in subscription order, synchronously, before the raise returns.

#include "engine/core/event.h"
#include "game/settings/settings.h"

#include <memory>

class PlayerScoreChangedEvent : public engine::Event<std::shared_ptr<CharacterData>> {};
