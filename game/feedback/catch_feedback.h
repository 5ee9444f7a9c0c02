#pragma once
// CatchFeedback: the moment of a catch as the player sees it. It listens to the world's
// CatchEvents and shows, without ever changing the match:
//   - a short white flash on the caught body;
//   - a line in the catch feed ("Ada hooked Ufo"; the newest on top, the player's own lines in
//     their colour, each fading out after `feedSeconds`);
//   - a brief camera shake when the player catches or is caught;
//   - a "+1" that rises over the thrower and fades when its victim is knocked out;
//   - a banner when the crown changes hands ("Ada takes the crown!");
//   - while the player is being dragged, an arrow at the screen's edge towards the catcher.
// Shake and flashes follow GameSettings.MotionEffects: off, the camera is never moved. The
// player's reduced motion (player_settings.h) turns them off too, keeps the "+1" low and fades
// the banner in instead of cutting it in.
// Every text is written into storage reserved at start, so catches allocate nothing.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/ui/graphic.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {
class MeshRenderer;
}
namespace engine::ui {
class Canvas;
}

class CatchFeedback : public engine::Component {
  public:
    // ---- designer fields ----
    std::vector<engine::Handle<engine::ui::Label>> feedRows;  // top to bottom
    float feedSeconds = 4.0f;                                 // a line shows this long, fading at the end
    engine::Color lineColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color playerLineColor{1.0f, 0.85f, 0.3f, 1.0f};
    std::vector<engine::Handle<engine::SceneObject>> plusOnes;  // world labels, used in turn
    float plusOneSeconds = 1.0f;
    float plusOneHeight = 2.6f;  // metres over the thrower's feet
    float plusOneRise = 1.2f;    // metres risen over its time
    engine::Handle<engine::ui::Label> banner;
    float bannerSeconds = 2.0f;
    engine::Handle<engine::ui::Label> arrow;  // its object's UiRect is moved to the screen's edge
    float arrowMargin = 90.0f;                // canvas units from the edge
    float flashSeconds = 0.15f;
    float shakeSeconds = 0.3f;
    float shakeAmplitude = 0.25f;  // metres

    static void RegisterType(engine::data::Registry& r);

    // The camera's offset from its rig this frame (zero when still).
    const glm::vec3& shakeOffset() const { return shake_; }

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

  private:
    static constexpr std::size_t kTextBytes = 96;
    struct FeedLine {
        std::array<char, kTextBytes> text{};
        float age = 1e9f;
        bool player = false;
    };
    struct Drag {
        engine::Handle<engine::SceneObject> thrower, victim;
    };
    struct Rising {
        engine::Handle<engine::SceneObject> over;
        float age = 1e9f;
    };
    struct Flash {
        engine::render::MeshRenderer* renderer = nullptr;
        engine::Handle<engine::SceneObject> body;
        float age = 1e9f;
    };

    void OnCaught(engine::SceneObject& thrower, engine::SceneObject& victim);
    void OnKnockedOut(engine::SceneObject& victim);
    void OnCrownTaken(engine::SceneObject& leader);
    bool MotionEffects() const;
    void UpdateFeed(float dt);
    void UpdateRising(float dt);
    void UpdateFlashes(float dt);
    void UpdateArrow();
    void UpdateShake(float dt);

    std::array<FeedLine, 3> feed_{};
    std::array<Drag, 16> drags_{};
    std::vector<Rising> rising_;                                    // one per plusOnes entry
    std::vector<engine::Handle<engine::ui::Label>> plusOneLabels_;  // the labels of plusOnes, found at the start
    engine::Handle<engine::ui::UiRect> arrowRect_;                  // arrow's rectangle, found once
    engine::Handle<engine::ui::Canvas> arrowCanvas_;                // and the canvas it is drawn on
    std::size_t nextRising_ = 0;
    std::array<Flash, 8> flashes_{};
    std::size_t nextFlash_ = 0;
    float bannerAge_ = 1e9f;
    float shakeAge_ = 1e9f;
    glm::vec3 shake_{0.0f};
    engine::Handle<engine::SceneObject> catcher_;  // of the player, while dragged
    engine::Handle<engine::SceneObject> player_;
    std::uint64_t caught_ = 0, knockedOut_ = 0, crown_ = 0;
    bool feedDirty_ = false;
};
