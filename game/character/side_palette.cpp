/*
 * Swaps a character's body and marker colours between two palettes. The template's own colours are
 * copied at start, before a first swap can overwrite them, and Apply then writes one set or the
 * other as the settings change, until the component is destroyed.
 */
#include "game/character/side_palette.h"

#include "engine/core/services.h"
#include "game/settings/player_settings_store.h"

#include <algorithm>

void SidePalette::OnStart() {
    if (auto* body = Body.get(); body && body->colors)
        for (const auto& c : *body->colors) usualBody_.push_back(c.baseColor);
    if (auto* marker = Marker.get()) usualMarker_ = marker->color;
    if (PlayerSettingsStore* store = engine::Services::Find<PlayerSettingsStore>())
        subscription_ = store->changed.Subscribe([this](const PlayerSettings& s) { Apply(s.colourBlindSides); });
    // Covers a choice that was already on at start; when it is off, the template's colours are
    // already right.
    if (CurrentPlayerSettings().colourBlindSides) Apply(true);
}

void SidePalette::OnDestroyed() {
    if (subscription_ == 0) return;
    if (PlayerSettingsStore* store = engine::Services::Find<PlayerSettingsStore>())
        store->changed.Unsubscribe(subscription_);
    subscription_ = 0;
}

void SidePalette::Apply(bool colourBlind) {
    // Settings changes that leave this choice alone end here, without a repaint.
    if (colourBlind == colourBlind_) return;
    colourBlind_ = colourBlind;
    if (auto* body = Body.get(); body && body->colors) {
        const std::vector<engine::Color>& from = colourBlind ? ColourBlindBody : usualBody_;
        // With 3 colours given for 5 sub-meshes, the first 3 change and the last 2 stay as they
        // are.
        const std::size_t n = std::min(from.size(), body->colors->size());
        for (std::size_t i = 0; i < n; ++i) (*body->colors)[i].baseColor = from[i];
        body->Repaint();
    }
    if (auto* marker = Marker.get(); marker && usualMarker_) {
        const engine::Color& c = ColourBlindMarker;
        marker->color = colourBlind ? glm::vec4(c.r, c.g, c.b, c.a) : *usualMarker_;
    }
}

void SidePalette::RegisterType(engine::data::Registry& r) {
    r.Component<SidePalette>("SidePalette")
        .Field("Body", &SidePalette::Body)
        .Field("Marker", &SidePalette::Marker)
        .Field("ColourBlindBody", &SidePalette::ColourBlindBody)
        .Field("ColourBlindMarker", &SidePalette::ColourBlindMarker);
}
