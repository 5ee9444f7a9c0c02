#pragma once
// The match's leaderboard: every character's score record, ranked by score, the first three
// places shown on the rows, and the player's place and the leader for the rest of the game.
//
// Ranking: highest score first; among equal scores the record registered later comes first
// (a stable ascending sort, then reversed). The player registers last, so it wins every tie.
// Each operation ranks afresh; nothing is cached (the rows and places rank into a kept list of
// indices, so a score change in a steady match allocates nothing). The leaderboard never changes a score.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "game/leaderboard/leader_board_place_controller.h"
#include "game/leaderboard/player_score_changed_event.h"
#include "game/settings/settings.h"

#include <cstdint>
#include <memory>
#include <vector>

class LeaderBoardController : public engine::Component {
  public:
    // Every registered record in registration order; only appended to, never reordered.
    std::vector<std::shared_ptr<CharacterData>> CurrentData;
    // Raised by throwers after their score rose; the leaderboard re-ranks before it returns.
    ::PlayerScoreChangedEvent PlayerScoreChangedEvent;
    // Rows of the first, second and third place (designer data); later rows are never touched.
    std::vector<engine::Handle<LeaderBoardPlaceController>> PlaceControllers;

    // Ranks and refreshes the rows (after level building).
    void UpdatePlaces();
    // The player's 0-based place (0 = first), or -1 when no record is the player's.
    std::int32_t GetPlayerPlace() const;
    // True exactly when `data` (by identity) holds first place; false for unregistered records.
    bool IsFirstPlace(const std::shared_ptr<CharacterData>& data) const;

    // The ranking as a new list (CurrentData is left as it is).
    std::vector<std::shared_ptr<CharacterData>> Rank() const;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;

  private:
    void OnPointEvent(const std::shared_ptr<CharacterData>& data);
    // Indices into CurrentData in ranking order, in `order_` (valid until the next call).
    const std::vector<std::size_t>& RankedIndices() const;

    mutable std::vector<std::size_t> order_;
    // Rows 0..2 get places 0..2; a row without a record to show is hidden.
    void RefreshRows();
};
