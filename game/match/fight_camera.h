#pragma once
// FightCamera: frames the fight. On the main camera, beside its follow rig: every frame it picks
// the points that matter (the followed player and its nearest opponents in play within
// `FrameRadius`, at most `MaxOpponents`), aims the rig at their middle and moves it along its
// designed direction just far enough that every one of them, feet to head, is on screen inside
// the margins and below the band the HUD's top panels take, whatever the window's shape. Two
// limits hold over that: never so far that a character at the aim is shorter than
// `MinCharacterHeight` of the screen's height (a portrait phone would otherwise frame the whole
// arena with tiny characters), and, where that allows, never nearer than `MinDistanceScale` of
// the designed distance. Opponents the limits leave off the screen get an edge arrow. The aim and the
// distance ease towards their new values (`Smoothing`), so a change of opponent does not jerk.
//
// After the camera has moved (late handler) it lists the opponents in play that are off the
// screen, with the point at the screen's edge nearest the way to them (EdgeArrows), for the HUD
// to draw an arrow there.
//
// Presentation only: it reads where characters are and moves only the camera. An opponent is an
// active object tagged "Enemy" whose body (`BodyPath` below it) is active. Without a rig, a
// camera or a screen size it does nothing.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace engine {
class FollowCameraRig;
namespace ui {
class UiRect;
}
namespace render {
class Camera;
struct CameraView;
}  // namespace render
}  // namespace engine

class FightCamera : public engine::Component {
  public:
    // ---- designer fields ----
    float FrameRadius = 20.0f;  // world units from the player: opponents farther away are not framed
    int MaxOpponents = 2;       // the nearest this many are framed
    float Margin = 0.06f;       // of the screen's width and height, kept clear at each edge
    float TopBand = 0.16f;      // of the screen's height, kept clear for the HUD's top panels
    // The HUD's top panels (the leaderboard, the timer): while shown, the band kept clear reaches
    // down to the lowest of them (at least TopBand, at most half the screen), so a panel that
    // grows with the text size or takes more of a landscape window's height still hides no one.
    std::vector<engine::Handle<engine::ui::UiRect>> TopPanels;
    float CharacterHeight = 2.0f;      // world units, feet to head (its box is half as wide)
    float MinCharacterHeight = 0.04f;  // of the screen's height
    float MinDistanceScale = 0.8f;     // of the rig's designed offset
    float Smoothing = 0.35f;           // seconds for the aim and distance to close ~63% of a change
    std::string BodyPath = "Body";

    struct EdgeArrow {
        glm::vec2 position{0.0f};   // screen pixels, origin bottom-left
        glm::vec2 direction{0.0f};  // unit, on the screen, from its middle towards the opponent
    };
    const std::vector<EdgeArrow>& edgeArrows() const { return arrows_; }
    // The distance from the aim the camera is easing to, world units (0 before the first frame).
    float targetDistance() const { return targetDistance_; }

    static constexpr std::size_t kMaxOpponents = 32;  // opponents followed; the rest are ignored

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;

  private:
    bool InPlay(const engine::SceneObject& opponent) const;
    void FindOpponents();
    // Every view the framing tries looks the same way (along -direction_, through the camera's
    // lens), so they differ only by where the camera stands: with `lens_` the view-projection of
    // that view from the origin, a camera `distance` back from an aim sees a point q at
    //   clip = lens_ * (q - aim, 1) - distance * back_,   back_ = lens_ * (direction_, 0),
    // a straight line in the distance. Each point is put through the lens once per aim, and the
    // searches over the distance below cost a few multiplications per point.
    void SetLens(glm::vec2 screen);
    // The feet and heads of the framed points, as seen from the aim (seen_).
    void SeeFrom(const glm::vec3& aim);
    // Whether every framed point fits the screen seen from `distance` back from the aim of SeeFrom.
    bool Fits(float distance) const;
    // The share of the screen's height the shown top panels take from the top edge.
    float PanelsBand(glm::vec2 screen) const;
    // The share of the screen's height a character takes (its box, feet to head, half its height
    // wide), seen from `distance` with the camera aimed at its feet (the same wherever it stands).
    float ApparentHeight(float distance) const;

    engine::FollowCameraRig* rig_ = nullptr;
    engine::render::Camera* camera_ = nullptr;
    glm::vec3 direction_{0.0f, 1.0f, 0.0f};  // unit, from the aim to the camera
    float baseDistance_ = 0.0f;
    std::vector<engine::Handle<engine::SceneObject>> opponents_;
    std::vector<glm::vec3> framed_;  // the points of this frame (feet)
    glm::mat4 lens_{1.0f};
    glm::vec4 back_{0.0f};
    std::vector<glm::vec4> seen_;     // SeeFrom's: a foot and a head per framed point
    std::array<glm::vec4, 8> box_{};  // the corners of a character's box at the aim, through the lens
    std::vector<EdgeArrow> arrows_;
    glm::vec3 aim_{0.0f};
    float distance_ = 0.0f, targetDistance_ = 0.0f;
    float topBand_ = 0.0f;  // this frame's band: TopBand or the panels' reach
    bool eased_ = false;    // aim_ and distance_ hold values
};
