/*
 * Hands one registry to the controller and the five bot states in turn; a new bot component needs
 * its own call here.
 */
#include "game/bots/register_bots.h"

#include "game/bots/bot_attack_state.h"
#include "game/bots/bot_controller.h"
#include "game/bots/bot_hooked_state.h"
#include "game/bots/bot_init_state.h"
#include "game/bots/bot_move_state.h"
#include "game/bots/bot_respawn_state.h"

void RegisterBotsTypes(engine::data::Registry& r) {
    BotController::RegisterType(r);
    BotInitState::RegisterType(r);
    BotMoveState::RegisterType(r);
    BotAttackState::RegisterType(r);
    BotHookedState::RegisterType(r);
    BotRespawnState::RegisterType(r);
}
