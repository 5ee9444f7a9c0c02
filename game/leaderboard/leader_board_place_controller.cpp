#include "game/leaderboard/leader_board_place_controller.h"

#include <string>

void LeaderBoardPlaceController::SetData(const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    if (Background) Background->SetColor(data->IsPlayer ? PlayerColor : BotColor);
    if (NickName) NickName->SetText(std::to_string(data->Score) + " - " + data->NickName);
}

void LeaderBoardPlaceController::RegisterType(engine::data::Registry& r) {
    r.Component<LeaderBoardPlaceController>("LeaderBoardPlaceController")
        .Field("NickName", &LeaderBoardPlaceController::NickName)
        .Field("Background", &LeaderBoardPlaceController::Background)
        .Field("PlayerColor", &LeaderBoardPlaceController::PlayerColor)
        .Field("BotColor", &LeaderBoardPlaceController::BotColor);
}
