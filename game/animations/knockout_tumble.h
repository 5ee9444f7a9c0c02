#pragma once
// KnockoutTumble: the fall of a knocked-out body. The body itself is hidden at once (that is the
// game's knock-out); this object, a sibling of the body under the character's root, draws the
// body's last pose tumbling over and shrinking away for `duration` seconds, then draws nothing.
// Its MeshRenderer takes the body's mesh and colours at start and stays disabled between falls.
// Presentation only: it moves nothing but its own drawing.

#include "engine/animation/rig.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/render/mesh_renderer.h"

#include <glm/mat4x4.hpp>

#include <array>

class KnockoutTumble : public engine::Component {
  public:
    // ---- designer fields ----
    engine::Handle<engine::render::MeshRenderer> body;  // the body drawn while in play
    float duration = 0.5f;                              // seconds
    float turns = 1.25f;                                // tumbles over in that time

    // Starts a fall from the body's pose: joint matrices in the rig's order, and for each joint
    // of the mesh the rig joint it maps to (-1: the body's own matrix).
    void Play(const std::array<glm::mat4, engine::animation::kMaxJoints>& rig,
              const std::array<int, engine::animation::kMaxJoints>& meshToRig, int meshJoints);
    bool playing() const { return clock_ < duration; }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnLateFrame() override;

  private:
    void TakeBody();

    engine::render::MeshRenderer* renderer_ = nullptr;
    bool took_ = false;
    float clock_ = 1e9f;
    int meshJoints_ = 0;
    std::array<glm::mat4, engine::animation::kMaxJoints> from_{};
    std::array<glm::mat4, engine::animation::kMaxJoints> drawn_{};
};
