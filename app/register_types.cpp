/*
 * Fills one registry with the types of the engine and the game by calling the registration
 * function of one library after another. The engine's calls come first and the game's follow, all
 * writing to the registry the caller passes in. No call here returns a result that is looked at.
 */
#include "register_types.h"

#include "engine/animation/register_animation.h"
#include "engine/camera/register_camera.h"
#include "engine/navigation/register_navigation.h"
#include "engine/physics/register_physics.h"
#include "engine/render/render_types.h"
#include "engine/services/service_settings.h"
#include "engine/ui/register_ui_types.h"
#include "game/ads/register_ads_types.h"
#include "game/analytics/lvl_events.h"
#include "game/animations/register_body_pose.h"
#include "game/animations/tween_append_sequence.h"
#include "game/bots/register_bots.h"
#include "game/character/register_character.h"
#include "game/effects/register_effects.h"
#include "game/feedback/register_feedback.h"
#include "game/hook/register_hook.h"
#include "game/joystick/floating_joystick.h"
#include "game/leaderboard/register_leaderboard_types.h"
#include "game/match/game_root.h"
#include "game/meshutility/meshutility_types.h"
#include "game/player/register_player.h"
#include "game/sdk/sdk_init.h"
#include "game/settings/settings.h"
#include "game/sound/sound_events.h"
#include "game/startup/register_startup_types.h"

// The registry stays the caller's. A library takes part through two edits in this file, its header
// above and its call below; including the header alone registers nothing.
void RegisterAllTypes(engine::data::Registry& registry) {
    // Each subsystem adds its registration call here.
    engine::RegisterServiceTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavigationTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterCameraTypes(registry);
    engine::ui::RegisterUiTypes(registry);
    engine::render::RegisterRenderTypes(registry);
    // From here on the calls go to the game's libraries, which use the global namespace except for
    // the one that is qualified below.
    RegisterSettingsTypes(registry);
    RegisterSoundEventTypes(registry);
    RegisterMatchTypes(registry);
    RegisterAnalyticsTypes(registry);
    RegisterLeaderboardTypes(registry);
    RegisterAdsTypes(registry);
    RegisterStartupTypes(registry);
    RegisterEffectsTypes(registry);
    RegisterCharacterTypes(registry);
    RegisterHookTypes(registry);
    RegisterBotsTypes(registry);
    RegisterJoystickTypes(registry);
    RegisterPlayerTypes(registry);
    // A different function from engine::RegisterAnimationTypes above, despite the shared name; the
    // qualifier tells them apart, and both calls are needed.
    Nimbo::Animations::RegisterAnimationTypes(registry);
    RegisterBodyPoseTypes(registry);
    RegisterFeedbackTypes(registry);
    RegisterSdkTypes(registry);
    RegisterMeshUtilityTypes(registry);
}
