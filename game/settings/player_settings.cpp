/*
 * Loads the player's settings from the preferences store, repairs values that cannot be used, and
 * writes the settings back as one batch. ReadPlayerSettings checks each value on its own; ReadKeys
 * then checks the key codes against each other and stores its repairs at once. BindKey changes
 * only the bindings it is given: they reach the store when a caller passes them to
 * StorePlayerSettings.
 */
#include "game/settings/player_settings.h"

#include "engine/core/log.h"
#include "engine/core/path_text.h"

#include <algorithm>
#include <string>

namespace {

// Indexed by KeyAction, like kActionNames and KeyBindings::codes: all three must keep the enum's
// order, or a stored key comes back as another action's. StorePlayerSettings lists these entries
// by index, so a new action needs a line there too.
constexpr std::array<const char*, kKeyActionCount> kKeyPreferences{"KeyUp", "KeyDown", "KeyLeft", "KeyRight",
                                                                   "KeyPause"};
constexpr std::array<const char*, kKeyActionCount> kActionNames{"Up", "Down", "Left", "Right", "Pause"};

bool ReadFlag(engine::Preferences& p, const char* key, bool fallback) {
    return engine::ReadCheckedInt(p, key, 0, 1, fallback ? 1 : 0, "0 or 1") == 1;
}

std::string Where(const engine::Preferences& p, std::string_view key) {
    return "preferences file " + engine::PathText(p.file()) + ": /" + std::string(key);
}

// Checks each code's range, then reserved keys, then duplicates. Duplicates come last because a
// repair can cause one: a KeyUp of 41 becomes its default 26, and if KeyLeft is stored as 26 the
// two now clash and all keys go back to their defaults.
KeyBindings ReadKeys(engine::Preferences& p) {
    const KeyBindings defaults;
    KeyBindings keys;
    for (std::size_t i = 0; i < kKeyActionCount; ++i)
        keys.codes[i] = engine::ReadCheckedInt(p, kKeyPreferences[i], keycode::kFirst, keycode::kLast,
                                               defaults.codes[i], "a key code from 4 to 231");
    bool replaced = false;
    for (std::size_t i = 0; i < kKeyActionCount; ++i) {
        // Escape and F11 (41 and 68) lie inside 4 to 231, so the range check above lets them
        // through.
        if (IsReservedKey(keys.codes[i])) {
            engine::log::Warn(Where(p, kKeyPreferences[i]) + ": expected a key other than Escape and F11 (kept for " +
                              "pause and fullscreen), got " + std::to_string(keys.codes[i]) + "; using the default");
            keys.codes[i] = defaults.codes[i];
            replaced = true;
        }
    }
    // Two actions on one key cannot both work: every key goes back to its default, once.
    for (std::size_t i = 0; i < kKeyActionCount; ++i)
        for (std::size_t j = i + 1; j < kKeyActionCount; ++j)
            if (keys.codes[i] == keys.codes[j]) {
                engine::log::Warn(Where(p, kKeyPreferences[j]) + ": expected a key no other action uses, got " +
                                  std::to_string(keys.codes[j]) + " (also " + kKeyPreferences[i] +
                                  "); using the default keys");
                // The loops run on after this, but the defaults are all different codes, so no
                // later pair matches and the warning comes once.
                keys = defaults;
                replaced = true;
            }
    if (replaced) {
        for (std::size_t i = 0; i < kKeyActionCount; ++i) (void)p.SetInt(kKeyPreferences[i], keys.codes[i]);
    }
    return keys;
}

}  // namespace

std::optional<KeyAction> KeyBindings::ActionOf(int code) const {
    const auto it = std::find(codes.begin(), codes.end(), code);
    if (it == codes.end()) return std::nullopt;
    // The position in codes is the enum's value: by default code 4 sits at index 2,
    // KeyAction::Left.
    return KeyAction(it - codes.begin());
}

BindOutcome BindKey(KeyBindings& keys, KeyAction action, int code) {
    if (!IsBindableKey(code)) return BindOutcome::Reserved;
    int& mine = keys.codes[std::size_t(action)];
    const std::optional<KeyAction> holder = keys.ActionOf(code);
    // From the defaults, binding Up to 22 gives Down 26 and Up 22, so no two actions share a key.
    // The holder is written first, while `mine` still has the old code. Binding an action to the
    // key it already has is no swap and ends as Bound.
    if (holder && *holder != action) {
        keys.codes[std::size_t(*holder)] = mine;
        mine = code;
        return BindOutcome::Swapped;
    }
    mine = code;
    return BindOutcome::Bound;
}

PlayerSettings ReadPlayerSettings(engine::Preferences& p) {
    const PlayerSettings defaults;
    // A version this game does not know is a newer game's file: its keys are read as ours are,
    // each one checked, and the version becomes ours.
    if (p.HasKey(kSettingsVersionKey) || p.HoldsOther(kSettingsVersionKey))
        (void)engine::ReadCheckedInt(p, kSettingsVersionKey, kPlayerSettingsVersion, kPlayerSettingsVersion,
                                     kPlayerSettingsVersion, "settings version 1");
    PlayerSettings s;
    s.audio = engine::audio::ReadAudioSettings(p);
    s.colourBlindSides = ReadFlag(p, "ColourBlindSides", defaults.colourBlindSides);
    s.textSize = engine::ReadCheckedInt(p, "TextSize", kTextSizes.front(), kTextSizes.back(), defaults.textSize,
                                        "100, 125 or 150 (percent)");
    // The range only bounds the value: 110 passes it, is none of the three sizes, and becomes 100
    // here and in the store.
    if (std::find(kTextSizes.begin(), kTextSizes.end(), s.textSize) == kTextSizes.end()) {
        engine::log::Warn(Where(p, "TextSize") + ": expected 100, 125 or 150 (percent), got " +
                          std::to_string(s.textSize) + "; using " + std::to_string(defaults.textSize));
        s.textSize = defaults.textSize;
        (void)p.SetInt("TextSize", s.textSize);
    }
    s.reducedMotion = ReadFlag(p, "ReducedMotion", defaults.reducedMotion);
    s.keys = ReadKeys(p);
    return s;
}

bool StorePlayerSettings(engine::Preferences& p, const PlayerSettings& s) {
    const KeyBindings& k = s.keys;
    return p.SetInts({{kSettingsVersionKey, kPlayerSettingsVersion},
                      {engine::audio::kEffectsVolumeKey, s.audio.effectsVolume},
                      {engine::audio::kInterfaceVolumeKey, s.audio.interfaceVolume},
                      {engine::audio::kMutedKey, s.audio.muted ? 1 : 0},
                      {engine::audio::kVibrationKey, s.audio.vibration ? 1 : 0},
                      {"ColourBlindSides", s.colourBlindSides ? 1 : 0},
                      {"TextSize", s.textSize},
                      {"ReducedMotion", s.reducedMotion ? 1 : 0},
                      {kKeyPreferences[0], k.codes[0]},
                      {kKeyPreferences[1], k.codes[1]},
                      {kKeyPreferences[2], k.codes[2]},
                      {kKeyPreferences[3], k.codes[3]},
                      {kKeyPreferences[4], k.codes[4]}});
}

std::string_view KeyPreference(KeyAction action) { return kKeyPreferences[std::size_t(action)]; }
std::string_view ActionName(KeyAction action) { return kActionNames[std::size_t(action)]; }
