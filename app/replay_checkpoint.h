#pragma once
// ReplayCheckpoints: takes the state of a match that a replay must find again (each character's
// place, state, score and whether it is in play, a hash of its facing and its hook, and a hash of
// the match's own state and the score records), and says what differs between two of them.
//
// Characters are the game root's, in spawn order, looked up once per game root: taking a
// checkpoint in steady play reads a few fields per character and allocates nothing.

#include "replay_format.h"

#include <optional>
#include <string>
#include <vector>

class GameRoot;
class HookController;
class PlayerController;
class BotController;
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace app {

class ReplayCheckpoints {
  public:
    // The checkpoint of `world` now, labelled with `frame` and `seconds` (since the match's
    // scene was built). Without a game root it holds no characters.
    ReplayCheckpoint Take(std::uint32_t frame, double seconds);

    // The index of a character's object in spawn order, or -1 (after a Take of the same root).
    int IndexOf(const engine::SceneObject& character) const;
    int playerIndex() const { return playerIndex_; }
    // A character's name for messages: its nick name, "Player", or its index.
    std::string NameOf(int index) const;

  private:
    struct Entry {
        const engine::SceneObject* object = nullptr;
        const PlayerController* player = nullptr;
        const BotController* bot = nullptr;
        const HookController* hook = nullptr;
    };
    void Find(GameRoot& root);

    GameRoot* root_ = nullptr;
    std::vector<Entry> entries_;
    int playerIndex_ = -1;
};

// The first difference between a recorded checkpoint and a replayed one, in words ("Ufo (3):
// position (1.20, 0.00, 4.31) recorded, (1.20, 0.00, 4.35) replayed"), or none when they agree.
std::optional<std::string> CheckpointDifference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& replayed,
                                                const ReplayCheckpoints& names);

}  // namespace app
