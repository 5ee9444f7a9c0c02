#pragma once
// MatchWatch: follows a simulated match frame by frame. It checks the game's invariants after
// every frame and counts what designers read from a match (knock-outs, the time of the first
// score).
//
// Invariants, each broken one reported as one line naming the frame, the match time and what
// was seen:
// - at most one crown is visible;
// - no character in play (its body shown) is outside the arena (the bounds of the floors, walls
//   and obstacles of its navigation mesh, half a character's width around them, up to 10 units
//   above);
// - a character's score never decreases;
// - the sum of all scores equals the number of knock-outs (a character's body being hidden);
// - a hooked character is attached to exactly one hook head: no two heads hold the same
//   character, a head holds only a hooked character, and a character hanging on a head is that
//   head's catch until it is knocked out;
// - every leaderboard row shows the record of its place in the ranking.
//
// It starts watching when the match starts (the countdown's end); characters are those the
// level builder spawned, found by their controllers.

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/physics/bounds.h"
#include "game/settings/settings.h"
#include "match_characters.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class HookController;
class HookVictim;

namespace app {

class MatchWatch {
  public:
    // After every frame. Returns the first broken invariant, or none.
    std::optional<std::string> Check(engine::World& world);

    bool started() const { return started_; }
    int knockOuts() const { return knockOuts_; }
    // Seconds from the match's start to its first score; negative while nobody scored.
    double firstScoreSeconds() const { return firstScoreSeconds_; }
    double playedSeconds() const { return playedSeconds_; }
    // The sum of the scores of one side (the player's side is the player and the allies).
    int Score(bool playerSide) const;
    int characterCount() const { return static_cast<int>(characters_.size()); }

  private:
    struct Character {
        engine::SceneObject* object = nullptr;
        engine::Handle<HookVictim> victim;
        std::shared_ptr<CharacterData> data;
        Side side = Side::Enemies;
        int lastScore = 0;
        bool bodyShown = true;
    };
    void Start(engine::World& world);
    std::optional<std::string> Broken(const engine::World& world, const std::string& what) const;

    bool started_ = false;
    std::vector<Character> characters_;
    std::vector<engine::Handle<HookController>> heads_;
    engine::Bounds arena_{};
    int knockOuts_ = 0;
    double startTime_ = 0.0;
    double firstScoreSeconds_ = -1.0;
    double playedSeconds_ = 0.0;
};

}  // namespace app
