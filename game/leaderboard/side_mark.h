#pragma once
// The mark a row of the leaderboard or of the result card shows for its character's side, so that
// the sides never differ by colour alone: the shapes of the markers under the bots, a disc for
// the player's side (their ring) and a triangle for the enemies.

#include "game/settings/settings.h"

#include <string_view>

inline constexpr std::string_view kAlliesMark = "\u25CF";   // black circle
inline constexpr std::string_view kEnemiesMark = "\u25B2";  // black up-pointing triangle

constexpr std::string_view SideMark(CharacterSide side) {
    return side == CharacterSide::Enemies ? kEnemiesMark : kAlliesMark;
}
