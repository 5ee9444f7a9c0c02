/*
 * Gathers the registrations of the player's components, the aim indicator among them, into one
 * call; a new player component needs its own RegisterType added to this list.
 */
#include "game/player/register_player.h"

#include "game/player/aim_indicator.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_controller.h"
#include "game/player/player_hooked_state.h"
#include "game/player/player_init_state.h"
#include "game/player/player_input_state.h"
#include "game/player/player_respawn_state.h"

void RegisterPlayerTypes(engine::data::Registry& r) {
    PlayerController::RegisterType(r);
    PlayerInputState::RegisterType(r);
    PlayerAttackState::RegisterType(r);
    PlayerHookedState::RegisterType(r);
    PlayerInitState::RegisterType(r);
    PlayerRespawnState::RegisterType(r);
    AimIndicator::RegisterType(r);
}
