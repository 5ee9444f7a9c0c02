/*
 * Registers the leaderboard's row, controller and fade components by calling each class's own
 * RegisterType on the same registry.
 */
#include "game/leaderboard/register_leaderboard_types.h"

#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/leader_board_fade.h"
#include "game/leaderboard/leader_board_place_controller.h"

void RegisterLeaderboardTypes(engine::data::Registry& r) {
    LeaderBoardPlaceController::RegisterType(r);
    LeaderBoardController::RegisterType(r);
    LeaderBoardFade::RegisterType(r);
}
