/*
 * Writes one score record into a row's widgets. Each widget is tested on its own, so a row lacking
 * one still fills the others. The texts are copies of the record's values, so SetData must run
 * again after a score changes.
 */
#include "game/leaderboard/leader_board_place_controller.h"

#include "game/leaderboard/side_mark.h"

#include <string>

void LeaderBoardPlaceController::SetData(const std::shared_ptr<CharacterData>& data) {
    if (!data) return;
    if (Background) Background->SetColor(data->IsPlayer ? PlayerColor : BotColor);
    if (NickName) NickName->SetText(std::to_string(data->Score) + " - " + data->NickName);
    // The leading :: reaches the free function, which the member of the same name hides here.
    if (SideMark) SideMark->SetText(std::string(::SideMark(data->Side)));
}

void LeaderBoardPlaceController::RegisterType(engine::data::Registry& r) {
    r.Component<LeaderBoardPlaceController>("LeaderBoardPlaceController")
        .Field("NickName", &LeaderBoardPlaceController::NickName)
        .Field("Background", &LeaderBoardPlaceController::Background)
        .Field("SideMark", &LeaderBoardPlaceController::SideMark)
        .Field("PlayerColor", &LeaderBoardPlaceController::PlayerColor)
        .Field("BotColor", &LeaderBoardPlaceController::BotColor);
}
