#pragma once
// PlayerSettings: what the player chooses on the settings screen, kept in the preferences store
// beside the level (preferences.h), one whole number per key:
//   "SettingsVersion"                   the format of the keys below (kPlayerSettingsVersion)
//   "EffectsVolume" .. "Vibration"      sound and vibration (engine/audio/audio_settings.h)
//   "ColourBlindSides"                  0 or 1 (default 0): the sides' colour-blind-safe palette
//   "TextSize"                          100, 125 or 150 percent (default 100)
//   "ReducedMotion"                     0 or 1 (default 0): no shake, no flashes, softer pops
//   "KeyUp", "KeyDown", "KeyLeft",      desktop keys, as the keyboard's key position codes (USB
//   "KeyRight", "KeyPause"              usage numbers: W 26, S 22, A 4, D 7, P 19)
// Read at start: a value out of its range, of the wrong kind, or a key that is reserved or
// bound twice is warned about once (file, key, what was expected) and replaced by its default
// in memory and in the file; every other key of the file is left as it is.

#include "engine/audio/audio_settings.h"
#include "engine/core/preferences.h"

#include <array>
#include <optional>
#include <string_view>

inline constexpr int kPlayerSettingsVersion = 1;
inline constexpr const char* kSettingsVersionKey = "SettingsVersion";

// The remappable desktop actions, in the order of KeyBindings::codes.
enum class KeyAction { Up, Down, Left, Right, Pause };
inline constexpr std::size_t kKeyActionCount = 5;

// Key position codes this file names (the keyboard's USB usage numbers).
namespace keycode {
inline constexpr int kA = 4, kD = 7, kP = 19, kS = 22, kW = 26;
inline constexpr int kEscape = 41, kF11 = 68;
// Every key of a keyboard lies in [kFirst, kLast] (letters up to the right-hand modifiers).
inline constexpr int kFirst = 4, kLast = 231;
}  // namespace keycode

struct KeyBindings {
    std::array<int, kKeyActionCount> codes{keycode::kW, keycode::kS, keycode::kA, keycode::kD, keycode::kP};

    int operator[](KeyAction a) const { return codes[std::size_t(a)]; }
    // The action bound to `code`, if any.
    std::optional<KeyAction> ActionOf(int code) const;
    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;
};

// Escape (pause and back) and F11 (fullscreen) keep their meaning: never bound to an action.
constexpr bool IsReservedKey(int code) { return code == keycode::kEscape || code == keycode::kF11; }
constexpr bool IsBindableKey(int code) {
    return code >= keycode::kFirst && code <= keycode::kLast && !IsReservedKey(code);
}

enum class BindOutcome { Bound, Swapped, Reserved };
// Binds `code` to `action`. A key that another action holds is swapped: that action takes this
// action's old key. A reserved or unknown key changes nothing.
BindOutcome BindKey(KeyBindings& keys, KeyAction action, int code);

inline constexpr std::array<int, 3> kTextSizes{100, 125, 150};

struct PlayerSettings {
    engine::audio::AudioSettings audio;
    bool colourBlindSides = false;
    int textSize = 100;  // percent, one of kTextSizes
    bool reducedMotion = false;
    KeyBindings keys;

    float textScale() const { return float(textSize) / 100.0f; }
};

PlayerSettings ReadPlayerSettings(engine::Preferences& preferences);
// Stores every setting and the version with one write; false when the file could not be
// written (the store reported why; the values stay in memory).
bool StorePlayerSettings(engine::Preferences& preferences, const PlayerSettings& settings);

// The stored name of an action's key ("KeyUp", ...), and the action's name on screen ("Up", ...).
std::string_view KeyPreference(KeyAction action);
std::string_view ActionName(KeyAction action);
