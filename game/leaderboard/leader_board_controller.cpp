/*
 * Keeps the list of score records and derives places from it on demand. A raised score event adds
 * an unknown record, then refreshes the rows. Rows, the player's place and Rank all go through
 * RankedIndices, which sorts indices so that registration order, the tie-breaker, survives.
 * Records in CurrentData must not be null, because ranking dereferences them unchecked.
 */
#include "game/leaderboard/leader_board_controller.h"

#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace {
constexpr std::size_t kShownPlaces = 3;
}

// Highest score first, the later record first among equal scores: the order of a stable ascending
// sort reversed, as a strict order, so std::sort (which needs no scratch memory) gives it.
const std::vector<std::size_t>& LeaderBoardController::RankedIndices() const {
    order_.resize(CurrentData.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const auto sa = CurrentData[a]->Score, sb = CurrentData[b]->Score;
        // Scores 5, 7, 5 rank as indices 1, 2, 0. Comparing the distinct indices leaves no two
        // entries equal, so the result does not depend on std::sort being unstable.
        return sa != sb ? sa > sb : a > b;
    });
    return order_;
}

std::vector<std::shared_ptr<CharacterData>> LeaderBoardController::Rank() const {
    std::vector<std::shared_ptr<CharacterData>> ranking;
    ranking.reserve(CurrentData.size());
    for (std::size_t i : RankedIndices()) ranking.push_back(CurrentData[i]);
    return ranking;
}

void LeaderBoardController::OnCreated() {
    PlayerScoreChangedEvent.Subscribe([this](std::shared_ptr<CharacterData> data) { OnPointEvent(data); });
}

void LeaderBoardController::RefreshRows() {
    const auto& ranking = RankedIndices();
    const std::size_t rows = std::min(kShownPlaces, PlaceControllers.size());
    for (std::size_t i = 0; i < rows; ++i) {
        LeaderBoardPlaceController* row = PlaceControllers[i].get();
        if (!row) continue;
        const bool hasRecord = i < ranking.size();
        // Filled before it is activated, so a row that appears already shows its record.
        if (hasRecord) row->SetData(CurrentData[ranking[i]]);
        if (row->object().activeSelf() != hasRecord) row->object().SetActive(hasRecord);
    }
}

void LeaderBoardController::UpdatePlaces() { RefreshRows(); }

void LeaderBoardController::OnPointEvent(const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    if (engine::log::InfoHeard())
        engine::log::Info("Score changed: " + data->NickName + " has " + std::to_string(data->Score));
    // Compared by pointer, so two records with the same contents remain separate entries.
    if (std::find(CurrentData.begin(), CurrentData.end(), data) == CurrentData.end()) CurrentData.push_back(data);
    RefreshRows();
}

std::int32_t LeaderBoardController::GetPlayerPlace() const {
    const auto& ranking = RankedIndices();
    for (std::size_t i = 0; i < ranking.size(); ++i)
        if (CurrentData[ranking[i]]->IsPlayer) return static_cast<std::int32_t>(i);
    return -1;
}

bool LeaderBoardController::IsFirstPlace(const std::shared_ptr<CharacterData>& data) const {
    // First place: the highest score, the latest record among equals.
    const CharacterData* first = nullptr;
    // Finds the head of the ranking in one pass without sorting; >= lets a later equal score take
    // over, matching RankedIndices. With no records `first` stays null and the answer is false.
    for (const auto& d : CurrentData)
        if (!first || d->Score >= first->Score) first = d.get();
    return data && first == data.get();
}

void LeaderBoardController::RegisterType(engine::data::Registry& r) {
    r.Component<LeaderBoardController>("LeaderBoardController")
        .Field("PlaceControllers", &LeaderBoardController::PlaceControllers);
}
