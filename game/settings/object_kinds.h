#pragma once
// The kinds of object that the game's designer references name (field_rules.h): what an effect,
// a crown or a character of each side carries. Component types are named as registered, so that
// a low folder can say what a character is without including the character's code.

#include "engine/data/field_rules.h"

#include <string>
#include <vector>

namespace object_kinds {

// The controllers that make an object a character.
inline const std::vector<std::string> kControllers{"PlayerController", "BotController"};
// The tags of characters and of their crowns.
inline const std::vector<std::string> kCharacterTags{"Player", "Allies", "Enemy", "Crown"};

// An effect is shown and switched off by whoever plays it (a clone of a template, or a child
// object switched on): it is no character and wears no crown, so playing it never adds a
// character or a second crown to the match.
inline const engine::data::ObjectKind kEffect{
    "an effect (no character controller, no crown, no object tagged as a character)",
    "",
    {},
    kControllers,
    kCharacterTags};

// The crown a character wears when it leads: an object tagged "Crown".
inline const engine::data::ObjectKind kCrown{"the crown (an object tagged \"Crown\")", "Crown", {}, kControllers, {}};

// A character's visible body (hidden while it is knocked out): no controller of its own.
inline const engine::data::ObjectKind kBody{"the character's body (no character controller)", "", {}, kControllers, {}};

// Character templates, by side.
inline const engine::data::ObjectKind kPlayer{
    "the player's template (its root tagged \"Player\" with a PlayerController)",
    "Player",
    {"PlayerController"},
    {},
    {}};
inline const engine::data::ObjectKind kEnemy{
    "an enemy's template (its root tagged \"Enemy\" with a BotController)", "Enemy", {"BotController"}, {}, {}};
inline const engine::data::ObjectKind kAlly{
    "an ally's template (its root tagged \"Allies\" with a BotController)", "Allies", {"BotController"}, {}, {}};

}  // namespace object_kinds
