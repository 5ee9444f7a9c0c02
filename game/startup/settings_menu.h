#pragma once
// SettingsMenu: the settings screen's logic, on the root of its scene data
// (templates/ui/settings_screen.json). Each of the screen's buttons is bound to one operation
// below; every change is stored at once through the player's settings (player_settings_store.h,
// found as a service) and shows at once in the value labels.
//
//   effects / interface volume   steps of 10 from 0 to 100
//   mute, vibration, colour-blind-safe sides, reduced motion   on / off (a run muted only from
//                                the command line shows kMutedForThisRun; its toggle unmutes)
//   text size                    100% -> 125% -> 150% -> 100%
//   keys (the desktop only)      Remap<Action> waits for the next key (TakeKey): it is bound,
//                                swapped with the action that had it, or refused when reserved
//                                (Escape cancels the wait; F11 is refused)
//   "Restore defaults"           every setting back to its default
//   Close                        raises `closed` and destroys the screen
//
// Opening: the panel grows to its size and the dim fades in over `OpenSeconds`, on the frame's
// unscaled time (opened from the pause overlay, game time stands still); with the player's
// reduced motion the screen is there at once.
//
// Without a registered settings store (a headless scene) the screen shows the defaults and the
// buttons change nothing.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "game/settings/player_settings.h"

#include <functional>
#include <optional>
#include <string>

class PlayerSettingsStore;

// The mute value of a run muted without storing it (`play --mute`).
inline constexpr const char* kMutedForThisRun = "On (this run)";

class SettingsMenu : public engine::Component {
  public:
    // Designer fields: the labels that show each value.
    engine::Handle<engine::ui::Label> EffectsValue, InterfaceValue, MuteValue, VibrationValue, ColourBlindValue,
        TextSizeValue, ReducedMotionValue;
    engine::Handle<engine::ui::Label> KeyUpValue, KeyDownValue, KeyLeftValue, KeyRightValue, KeyPauseValue;
    engine::Handle<engine::ui::Label> Status;       // what a key choice is waiting for, or why it was refused
    engine::Handle<engine::SceneObject> KeysGroup;  // the key rows: shown where there is a keyboard
    engine::Handle<engine::SceneObject> Panel;      // grows in as the screen opens
    engine::Handle<engine::ui::Image> Dim;          // fades in as the screen opens
    float OpenSeconds = 0.2f;

    // The operations the buttons are bound to.
    void EffectsDown() { StepVolume(&engine::audio::AudioSettings::effectsVolume, -10); }
    void EffectsUp() { StepVolume(&engine::audio::AudioSettings::effectsVolume, 10); }
    void InterfaceDown() { StepVolume(&engine::audio::AudioSettings::interfaceVolume, -10); }
    void InterfaceUp() { StepVolume(&engine::audio::AudioSettings::interfaceVolume, 10); }
    void ToggleMute();
    void ToggleVibration();
    void ToggleColourBlindSides();
    void NextTextSize();
    void ToggleReducedMotion();
    void RemapUp() { AwaitKey(KeyAction::Up); }
    void RemapDown() { AwaitKey(KeyAction::Down); }
    void RemapLeft() { AwaitKey(KeyAction::Left); }
    void RemapRight() { AwaitKey(KeyAction::Right); }
    void RemapPause() { AwaitKey(KeyAction::Pause); }
    void RestoreDefaults();
    void Close();

    // ---- from the program ----
    // Names keys on the screen (the program knows the keyboard); unset: "key <code>".
    void SetKeyNames(std::function<std::string(int code)> name);
    // Shows or hides the key rows (hidden until the program says there is a keyboard).
    void ShowKeys(bool shown);
    // The action waiting for its new key, if any.
    std::optional<KeyAction> awaitingKey() const { return awaiting_; }
    // The key pressed while an action waits (a key position code, player_settings.h). Escape
    // cancels the wait.
    void TakeKey(int code);
    // Stops waiting for a key, changing nothing.
    void CancelKey();

    engine::Event<> closed;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;

  private:
    void StepVolume(int engine::audio::AudioSettings::*volume, int step);
    void Change(const std::function<void(PlayerSettings&)>& edit);
    void AwaitKey(KeyAction action);
    void Refresh();
    void PlayOpening();
    std::string KeyName(int code) const;
    static PlayerSettingsStore* Store();

    std::function<std::string(int)> keyName_;
    std::optional<KeyAction> awaiting_;
    std::string status_;
};
