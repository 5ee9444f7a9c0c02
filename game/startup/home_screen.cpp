/*
 * Fills the level label and shows or hides the settings button once, in OnStart; the button
 * operations then just hand over to the world or the settings screen. The stored level is not read
 * again afterwards, so a later change does not reach the label.
 */
#include "game/startup/home_screen.h"

#include "engine/core/preferences.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "game/startup/settings_screen.h"

std::string HomeScreen::LevelText(std::int32_t storedLevel) {
    // Widened to 64 bits before adding 1, so a stored 2147483647 shows as 2147483648 instead of
    // overflowing.
    const std::int64_t shown = std::int64_t(storedLevel < 0 ? 0 : storedLevel) + 1;
    return "Level " + std::to_string(shown);
}

void HomeScreen::OnStart() {
    if (engine::ui::Label* label = LevelLabel.get()) {
        const engine::Preferences* store = engine::Services::Find<engine::Preferences>();
        label->SetText(LevelText(store ? store->GetInt("Level", 0) : 0));
    }
    if (engine::ui::Button* settings = SettingsButton.get()) settings->object().SetActive(SettingsScreenAvailable());
}

void HomeScreen::Play() { world().LoadScene(kStartupSceneIndex); }

void HomeScreen::OpenSettings() { OpenSettingsScreen(); }

void HomeScreen::Quit() { world().Quit(); }

void HomeScreen::RegisterType(engine::data::Registry& r) {
    r.Component<HomeScreen>("HomeScreen")
        .Field("LevelLabel", &HomeScreen::LevelLabel)
        .Field("SettingsButton", &HomeScreen::SettingsButton)
        .Operation("Play", &HomeScreen::Play)
        .Operation("OpenSettings", &HomeScreen::OpenSettings)
        .Operation("Quit", &HomeScreen::Quit);
}
