#pragma once
// SidePalette: a character's side colours, and the colour-blind-safe ones the player may choose
// (player_settings.h, "ColourBlindSides"). Designers give, per body sub-mesh, the base colour
// with the safe palette (`ColourBlindBody`, in the order of the body's VertexStreamsRecolorable
// colours) and the marker's colour (`ColourBlindMarker`); the colours the templates already
// carry are the usual palette. The choice applies at once: the body is repainted and the marker
// recoloured when the player's settings change. The safe palette keeps the sides apart for
// protanopia, deuteranopia and tritanopia (orange enemies, blue allies and player); the sides
// differ by the marker's shape too, in every mode.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/render/mesh_renderer.h"
#include "game/meshutility/vertex_streams_recolorable.h"

#include <optional>
#include <vector>

class SidePalette : public engine::Component {
  public:
    engine::Handle<Corvel::Runtime::MeshUtility::VertexStreamsRecolorable> Body;
    engine::Handle<engine::render::MeshRenderer> Marker;  // none: the player has no marker
    std::vector<engine::Color> ColourBlindBody;
    engine::Color ColourBlindMarker = engine::Color::White();

    bool colourBlind() const { return colourBlind_; }
    // Shows the safe palette (true) or the usual one.
    void Apply(bool colourBlind);

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnDestroyed() override;

  private:
    std::vector<engine::Color> usualBody_;
    std::optional<glm::vec4> usualMarker_;
    bool colourBlind_ = false;
    engine::SubscriptionId subscription_ = 0;
};
