/*
 * Turns button presses into edits of the stored player settings and redraws the value labels from
 * the store. An edit goes through Change, which copies the current settings, alters the copy,
 * stores it and calls Refresh; muting has its own path through the store. Choosing a key takes two
 * calls: AwaitKey remembers the action, and a later TakeKey binds the pressed key or keeps
 * waiting. The labels are never read back, so the store, awaiting_ and status_ together decide
 * what shows.
 */
#include "game/startup/settings_menu.h"

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/animations/ui_tweens.h"
#include "game/settings/player_settings_store.h"

#include <algorithm>
#include <iterator>

namespace {

const char* OnOff(bool on) { return on ? "On" : "Off"; }

constexpr float kOpeningScale = 0.9f;  // of the panel's size, where it starts to grow

void Show(const engine::Handle<engine::ui::Label>& label, const std::string& text) {
    if (engine::ui::Label* l = label.get()) l->SetText(text);
}

}  // namespace

void SettingsMenu::OnStart() {
    Refresh();
    PlayOpening();
}

// Each final value is read before the start value is written, since the tween must end on what the
// scene data set. A panel of scale 1 starts at 0.9 and grows back to 1. Returning early leaves
// both objects untouched, already in their final look.
void SettingsMenu::PlayOpening() {
    if (OpenSeconds <= 0.0f || CurrentPlayerSettings().reducedMotion) return;
    auto& tweens = world().System<engine::tween::TweenSystem>();
    if (engine::SceneObject* panel = Panel.get()) {
        engine::Placement& p = panel->placement();
        const glm::vec3 size = p.localScale();
        p.SetLocalScale(size * kOpeningScale);
        tweens.Scale(p, size, OpenSeconds).SetEase(engine::tween::Ease::OutQuad).SetUnscaledTime().SetOwner(*this);
    }
    if (engine::ui::Image* dim = Dim.get()) {
        const engine::Color shown = dim->color();
        // Only the alpha starts at zero; the colour stays, so the fade does not shift its hue.
        dim->SetColor({shown.r, shown.g, shown.b, 0.0f});
        ui_tweens::ColorTo(tweens, *dim, shown, OpenSeconds)
            .SetEase(engine::tween::Ease::OutQuad)
            .SetUnscaledTime()
            .SetOwner(*this);
    }
}

PlayerSettingsStore* SettingsMenu::Store() { return engine::Services::Find<PlayerSettingsStore>(); }

// Without a store the edit is never called, yet the labels are still redrawn. The edit works on a
// copy of all the settings, so whatever it leaves alone is stored back unchanged.
void SettingsMenu::Change(const std::function<void(PlayerSettings&)>& edit) {
    if (PlayerSettingsStore* store = Store()) {
        PlayerSettings s = store->current();
        edit(s);
        (void)store->Set(s);  // a failed write was warned about; the choice holds for this run
    }
    Refresh();
}

// The member pointer picks which volume to step, so one body serves all four buttons. The clamp
// holds the ends: 95 + 10 gives 100, and 0 - 10 stays 0.
void SettingsMenu::StepVolume(int engine::audio::AudioSettings::*volume, int step) {
    Change([&](PlayerSettings& s) { s.audio.*volume = std::clamp(s.audio.*volume + step, 0, 100); });
}

// Does not use Change, because the store's muted() can be true while the stored audio.muted is
// false; flipping the stored value would then mute instead of unmute.
void SettingsMenu::ToggleMute() {
    // From what the player hears: a run muted by the command line is unmuted (stored Off).
    if (PlayerSettingsStore* store = Store()) (void)store->SetMuted(!store->muted());
    Refresh();
}
void SettingsMenu::ToggleVibration() {
    Change([](PlayerSettings& s) { s.audio.vibration = !s.audio.vibration; });
}
void SettingsMenu::ToggleColourBlindSides() {
    Change([](PlayerSettings& s) { s.colourBlindSides = !s.colourBlindSides; });
}
void SettingsMenu::ToggleReducedMotion() {
    Change([](PlayerSettings& s) { s.reducedMotion = !s.reducedMotion; });
}

void SettingsMenu::NextTextSize() {
    Change([](PlayerSettings& s) {
        const auto* at = std::find(kTextSizes.begin(), kTextSizes.end(), s.textSize);
        // The last size and a stored size that is not in the list both go to the first one. The
        // end test comes first, as std::next must not be applied to the end.
        s.textSize = at == kTextSizes.end() || std::next(at) == kTextSizes.end() ? kTextSizes.front() : *std::next(at);
    });
}

void SettingsMenu::RestoreDefaults() {
    // A pending key wait is dropped before Change, whose Refresh would otherwise still draw "..."
    // and the old prompt.
    awaiting_.reset();
    status_.clear();
    Change([](PlayerSettings& s) { s = PlayerSettings{}; });
}

void SettingsMenu::Close() {
    awaiting_.reset();
    // Listeners run before the screen's object is handed over for destruction, so they are called
    // while this component still exists.
    closed.Invoke();
    world().Destroy(object());
}

void SettingsMenu::SetKeyNames(std::function<std::string(int)> name) {
    keyName_ = std::move(name);
    // Key labels drawn earlier used the previous names or the "key <code>" fallback, so they are
    // drawn again.
    Refresh();
}

void SettingsMenu::ShowKeys(bool shown) {
    if (engine::SceneObject* keys = KeysGroup.get()) keys->SetActive(shown);
}

std::string SettingsMenu::KeyName(int code) const { return keyName_ ? keyName_(code) : "key " + std::to_string(code); }

// Asking for another key while one is awaited simply replaces the action; the earlier one keeps
// its key.
void SettingsMenu::AwaitKey(KeyAction action) {
    awaiting_ = action;
    status_ = "Press a key for " + std::string(ActionName(action)) + " (Escape cancels)";
    Refresh();
}

void SettingsMenu::CancelKey() {
    awaiting_.reset();
    status_.clear();
    Refresh();
}

void SettingsMenu::TakeKey(int code) {
    if (!awaiting_) return;
    if (code == keycode::kEscape) {
        CancelKey();
        return;
    }
    const KeyAction action = *awaiting_;
    // BindKey works on this copy, so a reserved key returns below with nothing stored. Without a
    // store the defaults stand in and the outcome is still reported, but Change writes nothing.
    PlayerSettings s = Store() ? Store()->current() : PlayerSettings{};
    switch (BindKey(s.keys, action, code)) {
        case BindOutcome::Reserved:
            // Still waiting: the player tries another key.
            status_ = KeyName(code) + " is kept for the game; press another key for " + std::string(ActionName(action));
            Refresh();
            return;
        case BindOutcome::Swapped:
            status_ = KeyName(code) + " was in use: the actions swapped keys";
            break;
        case BindOutcome::Bound:
            status_.clear();
            break;
    }
    // Cleared before Change so that its Refresh shows the new key name instead of "...". Only the
    // keys are carried over into the stored settings.
    awaiting_.reset();
    Change([&](PlayerSettings& stored) { stored.keys = s.keys; });
}

// Redraws every label from scratch, so callers need not know which values an edit touched;
// restoring the defaults, for instance, changes many at once.
void SettingsMenu::Refresh() {
    const PlayerSettings s = Store() ? Store()->current() : PlayerSettings{};
    Show(EffectsValue, std::to_string(s.audio.effectsVolume) + "%");
    Show(InterfaceValue, std::to_string(s.audio.interfaceVolume) + "%");
    // True when the run is muted but the stored choice is not. With a stored mute the plain "On"
    // shows, even if the run is muted as well.
    const bool runOnly = Store() && Store()->mutedForThisRun() && !s.audio.muted;
    Show(MuteValue, runOnly ? kMutedForThisRun : OnOff(s.audio.muted));
    Show(VibrationValue, OnOff(s.audio.vibration));
    Show(ColourBlindValue, OnOff(s.colourBlindSides));
    Show(TextSizeValue, std::to_string(s.textSize) + "%");
    Show(ReducedMotionValue, OnOff(s.reducedMotion));
    // The order must match the numeric values of KeyAction, since the same index picks the label,
    // the awaited action and the key code. A new action needs its label added here, or the loop
    // would read past the array.
    const engine::Handle<engine::ui::Label>* keyLabels[] = {&KeyUpValue, &KeyDownValue, &KeyLeftValue, &KeyRightValue,
                                                            &KeyPauseValue};
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        const bool waiting = awaiting_ && std::size_t(*awaiting_) == i;
        Show(*keyLabels[i], waiting ? std::string("...") : KeyName(s.keys.codes[i]));
    }
    Show(Status, status_);
}

void SettingsMenu::RegisterType(engine::data::Registry& r) {
    r.Component<SettingsMenu>("SettingsMenu")
        .Field("EffectsValue", &SettingsMenu::EffectsValue)
        .Field("InterfaceValue", &SettingsMenu::InterfaceValue)
        .Field("MuteValue", &SettingsMenu::MuteValue)
        .Field("VibrationValue", &SettingsMenu::VibrationValue)
        .Field("ColourBlindValue", &SettingsMenu::ColourBlindValue)
        .Field("TextSizeValue", &SettingsMenu::TextSizeValue)
        .Field("ReducedMotionValue", &SettingsMenu::ReducedMotionValue)
        .Field("KeyUpValue", &SettingsMenu::KeyUpValue)
        .Field("KeyDownValue", &SettingsMenu::KeyDownValue)
        .Field("KeyLeftValue", &SettingsMenu::KeyLeftValue)
        .Field("KeyRightValue", &SettingsMenu::KeyRightValue)
        .Field("KeyPauseValue", &SettingsMenu::KeyPauseValue)
        .Field("Status", &SettingsMenu::Status)
        .Field("KeysGroup", &SettingsMenu::KeysGroup)
        .Field("Panel", &SettingsMenu::Panel)
        .Field("Dim", &SettingsMenu::Dim)
        .Field("OpenSeconds", &SettingsMenu::OpenSeconds, engine::data::Range{0, 2, "a duration", "s"})
        .Operation("EffectsDown", &SettingsMenu::EffectsDown)
        .Operation("EffectsUp", &SettingsMenu::EffectsUp)
        .Operation("InterfaceDown", &SettingsMenu::InterfaceDown)
        .Operation("InterfaceUp", &SettingsMenu::InterfaceUp)
        .Operation("ToggleMute", &SettingsMenu::ToggleMute)
        .Operation("ToggleVibration", &SettingsMenu::ToggleVibration)
        .Operation("ToggleColourBlindSides", &SettingsMenu::ToggleColourBlindSides)
        .Operation("NextTextSize", &SettingsMenu::NextTextSize)
        .Operation("ToggleReducedMotion", &SettingsMenu::ToggleReducedMotion)
        .Operation("RemapUp", &SettingsMenu::RemapUp)
        .Operation("RemapDown", &SettingsMenu::RemapDown)
        .Operation("RemapLeft", &SettingsMenu::RemapLeft)
        .Operation("RemapRight", &SettingsMenu::RemapRight)
        .Operation("RemapPause", &SettingsMenu::RemapPause)
        .Operation("RestoreDefaults", &SettingsMenu::RestoreDefaults)
        .Operation("Close", &SettingsMenu::Close);
}
