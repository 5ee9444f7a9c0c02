#include "game/leaderboard/leader_board_controller.h"

#include "engine/core/log.h"

#include <algorithm>
#include <string>

namespace {
constexpr std::size_t kShownPlaces = 3;
}

std::vector<std::shared_ptr<CharacterData>> LeaderBoardController::Rank() const {
    std::vector<std::shared_ptr<CharacterData>> ranking = CurrentData;
    std::stable_sort(ranking.begin(), ranking.end(), [](const auto& a, const auto& b) { return a->Score < b->Score; });
    std::reverse(ranking.begin(), ranking.end());
    return ranking;
}

void LeaderBoardController::OnCreated() {
    PlayerScoreChangedEvent.Subscribe([this](std::shared_ptr<CharacterData> data) { OnPointEvent(data); });
}

void LeaderBoardController::RefreshRows() {
    const auto ranking = Rank();
    const std::size_t rows = std::min(kShownPlaces, PlaceControllers.size());
    for (std::size_t i = 0; i < rows; ++i) {
        LeaderBoardPlaceController* row = PlaceControllers[i].get();
        if (!row) continue;
        const bool hasRecord = i < ranking.size();
        if (hasRecord) row->SetData(ranking[i]);
        if (row->object().activeSelf() != hasRecord) row->object().SetActive(hasRecord);
    }
}

void LeaderBoardController::UpdatePlaces() { RefreshRows(); }

void LeaderBoardController::OnPointEvent(const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    engine::log::Info("Score changed: " + data->NickName + " has " + std::to_string(data->Score));
    if (std::find(CurrentData.begin(), CurrentData.end(), data) == CurrentData.end()) CurrentData.push_back(data);
    RefreshRows();
}

std::int32_t LeaderBoardController::GetPlayerPlace() const {
    const auto ranking = Rank();
    for (std::size_t i = 0; i < ranking.size(); ++i)
        if (ranking[i]->IsPlayer) return static_cast<std::int32_t>(i);
    return -1;
}

bool LeaderBoardController::IsFirstPlace(const std::shared_ptr<CharacterData>& data) const {
    const auto ranking = Rank();
    return data && !ranking.empty() && ranking.front() == data;
}

void LeaderBoardController::RegisterType(engine::data::Registry& r) {
    r.Component<LeaderBoardController>("LeaderBoardController")
        .Field("PlaceControllers", &LeaderBoardController::PlaceControllers);
}
