#pragma once
// Where a match stands, in one line for the developer's tools (run-scene's last line,
// screenshot's): the match's state, the characters in play and the scores, e.g.
//
//   match GameState (playing, timer 00:41), 9 of 9 characters in play, scores: player's side 3, enemies 2 (the player:
//   2, place 1 of 9)
//
// or "no match in this scene" where there is no game root (the start-up scene).

#include "engine/core/world.h"

#include <string>

namespace app {

std::string DescribeMatch(engine::World& world);

}  // namespace app
