#pragma once
// BodyPoser: poses a character's body, a rigid-part rig drawn in one piece by the MeshRenderer on
// the same object. Presentation only: it reads the character (its animator, where its root
// object goes) and writes nothing but its own drawing (joint matrices, the crown's bob, the
// rope's first point).
//
// Every frame (late handlers, after the animator's transitions):
//   1. the clip of the animator's state is sampled (PoseClips, designer data) and cross-faded
//      from the pose shown until then when the clip changes. The walk clip's time is the
//      distance the root object has walked over `strideLength` (one cycle per stride, so the
//      feet never slide); a walking state without motion shows the idle clip.
//   2. the wind-up state turns the torso ahead towards the animator's "Heading" (the throw's
//      heading, in degrees of world yaw), so a watcher sees where the throw will go.
//   3. the whole body leans into its velocity; a dragged body squashes on the catch and then
//      stretches along the pull; a throw stretches the body along the throw; a body that
//      reappears pops in with an overshoot (without one under the player's reduced motion,
//      player_settings.h). Squash and stretch keep the volume.
//   4. the crown bobs over the head; the rope starts at the hand while the hook is out.
// When the body is hidden (a knock-out) it hands its last pose to the KnockoutTumble, if any.

#include "engine/animation/animator.h"
#include "engine/animation/pose.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

class KnockoutTumble;

class BodyPoser : public engine::Component {
  public:
    // ---- designer fields ----
    engine::Handle<engine::Animator> animator;  // the character's body animator
    std::shared_ptr<engine::animation::PoseClips> clips;
    std::vector<engine::animation::RigJoint> joints;  // the rig the mesh's parts name
    float strideLength = 1.6f;                        // metres walked per walk cycle
    float leanPerSpeed = 2.5f;                        // degrees of lean per metre per second
    float maxLean = 12.0f;                            // degrees
    float stillSpeed = 0.3f;                          // below it (m/s) a walking state shows the idle clip
    std::string walkState = "WalkState", idleState = "IdleState", windUpState = "WindUpState",
                throwState = "HookIdleState", draggedState = "TakeHookState";
    std::string torsoJoint = "torso", handJoint = "armR";
    glm::vec3 handPoint{0.0f};                  // the hand, in the body's space at rest
    engine::Handle<engine::SceneObject> crown;  // bobs over the head joint
    std::string headJoint = "head";
    float crownBob = 0.05f;                             // metres
    engine::Handle<engine::render::LineRenderer> rope;  // its first point follows the hand
    engine::Handle<KnockoutTumble> tumble;

    // The matrices drawn last frame, in the body's space (one per joint of `joints`).
    const std::array<glm::mat4, engine::animation::kMaxJoints>& matrices() const { return drawn_; }
    // The hand in world space, as drawn.
    glm::vec3 handWorld() const;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

  private:
    void Bind();
    int EffectiveClip(float speed) const;
    glm::mat4 BodyMatrix(float dt, int state);
    void PlaceCrownAndRope();

    engine::render::MeshRenderer* renderer_ = nullptr;
    engine::Placement* character_ = nullptr;           // the root object the body belongs to
    std::vector<engine::animation::BoundClip> bound_;  // per animator state index
    std::array<int, engine::animation::kMaxJoints> parents_{};
    std::array<int, engine::animation::kMaxJoints> meshToRig_{};  // the mesh's joint order
    int meshJoints_ = 0;
    int walk_ = -1, idle_ = -1, windUp_ = -1, throw_ = -1, dragged_ = -1;
    int torso_ = -1, hand_ = -1, head_ = -1;
    bool bound = false;

    engine::animation::Pose pose_, shown_;
    engine::animation::CrossFade fade_;
    int clip_ = -1;  // the clip shown (an animator state index)
    int lastState_ = -1;
    float stateClock_ = 0.0f;  // seconds in the animator's state, as seen here
    double distance_ = 0.0;    // metres walked
    glm::vec3 lastPosition_{0.0f};
    bool hasPosition_ = false;
    glm::vec3 velocity_{0.0f};  // smoothed, world space
    float popClock_ = 1e9f;     // seconds since the body reappeared
    float crownClock_ = 0.0f;
    glm::vec3 crownRest_{0.0f};
    bool crownRestKnown_ = false;
    glm::vec3 ropeRest_{0.0f};
    bool ropeRestKnown_ = false;
    std::array<glm::mat4, engine::animation::kMaxJoints> drawn_{};
    std::array<glm::mat4, engine::animation::kMaxJoints> meshOrder_{};
};
