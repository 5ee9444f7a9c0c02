/*
 * Poses a character's body in each late frame: it picks the clip for the animator's state, samples
 * it into a joint pose, fades from the previous one, adds whole-body effects such as pop-in, lean
 * and stretch, and gives the renderer a matrix per mesh joint. Bind resolves names to indices
 * beforehand, with -1 for a name not found, and the frame code works on those indices. The
 * finished rig matrices stay in drawn_, from which the crown, the rope's hand end and the
 * knock-out tumble take their positions, so these depend on the pose being computed first.
 */
#include "game/animations/body_poser.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/ease.h"
#include "game/animations/knockout_tumble.h"
#include "game/settings/player_settings_store.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

using engine::animation::kMaxJoints;

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kTeleport = 1.5f;            // metres in one frame: a respawn, not a walk
constexpr float kVelocitySmoothing = 12.0f;  // 1/s
constexpr float kPopSeconds = 0.35f;
constexpr float kCatchSquashSeconds = 0.18f;
constexpr float kThrowStretchSeconds = 0.25f;
constexpr float kCrownBobHz = 1.4f;
constexpr float kRopeCollapsed = 0.05f;  // metres: a rope this short is at rest

// Share of the remaining gap to close in this frame. Being exponential, two half frames close as
// much as one whole frame, so smoothing does not depend on the frame rate; rate 12 at 1/60 s gives
// about 0.18.
float Smooth(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// Yaw of a rotation in degrees (a heading: 0 faces +Z, 90 faces +X).
float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z) / kDegrees;
}

// Brings an angle into the range from -180 to 180. fmod keeps the sign of its argument, so a
// negative remainder needs another 360: -200 becomes -20, then 340, then 160.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

}  // namespace

void BodyPoser::RegisterType(engine::data::Registry& r) {
    r.Component<BodyPoser>("BodyPoser")
        .Field("animator", &BodyPoser::animator)
        .Field("clips", &BodyPoser::clips)
        .Field("joints", &BodyPoser::joints)
        .Field("strideLength", &BodyPoser::strideLength, engine::data::Range{0.01, 50, "a stride", "m"})
        .Field("leanPerSpeed", &BodyPoser::leanPerSpeed, engine::data::Range{0, 90, "a lean", "degrees per m/s"})
        .Field("maxLean", &BodyPoser::maxLean, engine::data::Range{0, 45, "a lean", "degrees"})
        .Field("stillSpeed", &BodyPoser::stillSpeed, engine::data::Range{0, 50, "a speed", "m/s"})
        .Field("walkState", &BodyPoser::walkState)
        .Field("idleState", &BodyPoser::idleState)
        .Field("windUpState", &BodyPoser::windUpState)
        .Field("throwState", &BodyPoser::throwState)
        .Field("draggedState", &BodyPoser::draggedState)
        .Field("torsoJoint", &BodyPoser::torsoJoint)
        .Field("handJoint", &BodyPoser::handJoint)
        .Field("handPoint", &BodyPoser::handPoint, engine::data::Range{-10, 10, "a position", "m"})
        .Field("crown", &BodyPoser::crown)
        .Field("headJoint", &BodyPoser::headJoint)
        .Field("crownBob", &BodyPoser::crownBob, engine::data::Range{0, 0.5, "a bob", "m"})
        .Field("rope", &BodyPoser::rope)
        .Field("tumble", &BodyPoser::tumble)
        .Check([](const BodyPoser& p, engine::data::Checker& c) {
            engine::animation::CheckRig(p.joints, "/joints", c);
            // The negated comparison also rejects NaN, for which every ordered comparison is
            // false. The stride must not be 0 because OnLateFrame divides by it.
            if (!(p.strideLength > 0.0f)) c.Fail("/strideLength", "a stride above 0 metres");
            if (!(p.leanPerSpeed >= 0.0f)) c.Fail("/leanPerSpeed", "0 or more degrees per metre per second");
            if (!(p.maxLean >= 0.0f && p.maxLean <= 45.0f)) c.Fail("/maxLean", "from 0 to 45 degrees");
            if (!(p.stillSpeed >= 0.0f)) c.Fail("/stillSpeed", "a speed of 0 or more metres per second");
            if (!(p.crownBob >= 0.0f && p.crownBob <= 0.5f)) c.Fail("/crownBob", "from 0 to 0.5 metres");
            for (const std::string* name : {&p.torsoJoint, &p.handJoint, &p.headJoint})
                if (!p.joints.empty() && !name->empty() && !engine::animation::FindJoint(p.joints, *name))
                    c.Fail(name == &p.torsoJoint  ? "/torsoJoint"
                           : name == &p.handJoint ? "/handJoint"
                                                  : "/headJoint",
                           "the name of one of the joints");
        });
}

void BodyPoser::Bind() {
    // Set before the early return below, so an incomplete set-up is not tried again; bound_ then
    // stays as it was and Bind adds no clips.
    bound = true;
    renderer_ = GetComponent<engine::render::MeshRenderer>();
    character_ = placement().parent() ? placement().parent() : &placement();
    parents_ = engine::animation::ParentIndices(joints);
    torso_ = engine::animation::FindJoint(joints, torsoJoint).value_or(-1);
    hand_ = engine::animation::FindJoint(joints, handJoint).value_or(-1);
    head_ = engine::animation::FindJoint(joints, headJoint).value_or(-1);

    // The mesh names its joints in the order its parts do; the renderer takes them so.
    meshToRig_.fill(-1);
    meshJoints_ = 0;
    if (auto* filter = GetComponent<engine::render::MeshFilter>(); filter && filter->EnsureMesh()) {
        const auto& names = filter->sharedMesh->jointNames();
        // Capped because the per-joint arrays have a fixed size; mesh joints past the cap are not
        // passed to the renderer.
        meshJoints_ = int(std::min<std::size_t>(names.size(), kMaxJoints));
        for (int i = 0; i < meshJoints_; ++i) {
            meshToRig_[std::size_t(i)] = engine::animation::FindJoint(joints, names[std::size_t(i)]).value_or(-1);
            if (meshToRig_[std::size_t(i)] < 0)
                engine::log::Warn(object().name() + ": the body's mesh names joint \"" + names[std::size_t(i)] +
                                  "\", which its rig lacks (it stays at rest)");
        }
    }

    const engine::Animator* a = animator.get();
    if (!a || !a->controller || !clips) return;
    const auto& states = a->controller->states;
    // One slot per controller state, at the state's own index, so a state index selects its clip
    // directly. A state without a clip of its name keeps a default one.
    bound_.assign(states.size(), {});
    std::vector<std::string> unknown;
    for (std::size_t s = 0; s < states.size(); ++s)
        if (const auto* clip = clips->Find(states[s].name))
            bound_[s] = engine::animation::BoundClip(*clip, joints, &unknown);
    for (const std::string& name : unknown)
        engine::log::Warn(object().name() + ": a pose clip names joint \"" + name + "\", which the body's rig lacks");
    const auto index = [&](const std::string& n) { return a->controller->FindState(n).value_or(-1); };
    walk_ = index(walkState);
    idle_ = index(idleState);
    windUp_ = index(windUpState);
    throw_ = index(throwState);
    dragged_ = index(draggedState);
}

void BodyPoser::OnStart() {
    if (!bound) Bind();
}

void BodyPoser::OnEnabled() {
    popClock_ = 0.0f;  // a body that (re)appears pops in
    // Forgets the old place, so the first frame after reappearing counts no step.
    hasPosition_ = false;
}

void BodyPoser::OnDisabled() {
    // Hidden: a knock-out. The rope goes back to its rest point (the hook is at rest too), and
    // the tumble shows the body falling away.
    if (engine::render::LineRenderer* line = rope.get(); line && ropeRestKnown_ && line->positionCount() > 0)
        line->SetPosition(0, ropeRest_);
    // Hands over the matrices as the last late frame left them, so the tumble starts from the pose
    // last drawn.
    if (KnockoutTumble* t = tumble.get(); t && t->enabled() && bound && renderer_)
        t->Play(drawn_, meshToRig_, meshJoints_);
}

// Walking slower than stillSpeed shows the idle clip while the animator stays in its walk state.
// With stillSpeed at 0 the swap never happens.
int BodyPoser::EffectiveClip(float speed) const {
    const engine::Animator* a = animator.get();
    const int state = a ? a->stateIndex() : -1;
    if (state == walk_ && speed < stillSpeed && idle_ >= 0) return idle_;
    return state;
}

// Builds one matrix in the body's own space, applied on top of every joint. Each effect is
// multiplied on the right, so the last one added acts first: lean, then throw stretch, then pop-in
// scale. It advances popClock_, so call it once per frame.
glm::mat4 BodyPoser::BodyMatrix(float dt, int state) {
    glm::mat4 body(1.0f);
    const glm::quat toBody = glm::inverse(placement().rotation());
    glm::vec3 v = toBody * velocity_;
    v.y = 0.0f;
    const float speed = glm::length(v);

    // Pop in: an overshooting scale from nothing; with the player's reduced motion it grows to
    // its size and stops there.
    if (popClock_ < kPopSeconds) {
        const engine::tween::Ease ease =
            CurrentPlayerSettings().reducedMotion ? engine::tween::Ease::OutQuad : engine::tween::Ease::OutBack;
        // OutBack passes 1 before settling, which gives the overshoot. The lower limit keeps the
        // scale from going negative, which would turn the body inside out.
        const float s = std::max(0.0f, engine::tween::Evaluate(ease, popClock_ / kPopSeconds));
        body = glm::scale(body, glm::vec3(s));
        popClock_ += dt;
    }
    if (state == dragged_) {
        // Squash on the catch, then stretch along the pull (the way the body is being moved).
        if (stateClock_ < kCatchSquashSeconds) {
            const float u = stateClock_ / kCatchSquashSeconds;
            // Half a sine wave: the factor falls from 1 to 0.7 at 0.09 s and is back at 1 at 0.18
            // s.
            const float squash = 1.0f - 0.3f * std::sin(u * kPi);
            body = body * engine::animation::StretchAlong({0, 1, 0}, squash);
        } else if (speed > 0.5f) {
            // 3% per metre per second, up to 35%: 5 m/s gives 1.15, and from about 11.7 m/s it
            // stays at 1.35.
            const float stretch = 1.0f + std::min(0.35f, speed * 0.03f);
            // Uses the whole velocity, vertical part included. Its length cannot be 0 here,
            // because the flat part alone exceeds 0.5.
            const glm::vec3 pull = glm::normalize(toBody * velocity_);
            // The paired translations centre the stretch 0.9 m above the body's origin instead of
            // at the origin.
            body = body * glm::translate(glm::mat4(1.0f), {0, 0.9f, 0}) *
                   engine::animation::StretchAlong(pull, stretch) * glm::translate(glm::mat4(1.0f), {0, -0.9f, 0});
        }
        // A dragged body takes neither the throw stretch nor the lean.
        return body;
    }
    if (state == throw_ && stateClock_ < kThrowStretchSeconds) {
        // Starts at 1.25 and eases off linearly: 1.125 after 0.125 s, 1 after 0.25 s.
        const float stretch = 1.0f + 0.25f * (1.0f - stateClock_ / kThrowStretchSeconds);
        body = body * glm::translate(glm::mat4(1.0f), {0, 1.0f, 0}) *
               engine::animation::StretchAlong({0, 0, 1}, stretch) * glm::translate(glm::mat4(1.0f), {0, -1.0f, 0});
    }
    // Lean into the velocity, pivoting at the feet.
    if (speed > 1e-3f) {
        const float lean = std::min(maxLean, speed * leanPerSpeed) * kDegrees;
        // Up cross velocity gives the axis that tips the top towards the movement: for motion
        // along +Z it is +X, which turns +Y towards +Z. The speed test above keeps normalize away
        // from a zero vector.
        const glm::vec3 axis = glm::normalize(glm::cross(glm::vec3(0, 1, 0), v));
        body = body * glm::mat4_cast(glm::angleAxis(lean, axis));
    }
    return body;
}

void BodyPoser::OnLateFrame() {
    if (!bound) Bind();
    if (!renderer_) return;
    const float dt = world().clock().deltaTime;
    const engine::Animator* a = animator.get();

    // Motion of the character's root object: walked distance and a smoothed velocity.
    const glm::vec3 position = character_->position();
    glm::vec3 step = hasPosition_ ? position - lastPosition_ : glm::vec3(0.0f);
    lastPosition_ = position;
    hasPosition_ = true;
    // A respawn counts as no movement, so it neither advances the walk cycle nor throws the body
    // into a lean. lastPosition_ already holds the new place, so the next step is measured from
    // there.
    if (glm::length(step) > kTeleport) step = glm::vec3(0.0f);
    const glm::vec3 flat(step.x, 0.0f, step.z);
    distance_ += glm::length(flat);
    if (dt > 0.0f) velocity_ += (step / dt - velocity_) * Smooth(kVelocitySmoothing, dt);
    const float speed = glm::length(glm::vec3(velocity_.x, 0.0f, velocity_.z));

    // 1. The clip, cross-faded on a change.
    const int state = a ? a->stateIndex() : -1;
    // Follows the animator's state, not the clip, so swapping walk for idle at low speed does not
    // restart the clock.
    if (state != lastState_) stateClock_ = 0.0f;
    lastState_ = state;
    const int clip = EffectiveClip(speed);
    if (clip != clip_) {
        // shown_ is the previous frame's blended pose, so a change in the middle of a fade goes on
        // from there without a jump. With no earlier clip there is nothing to fade from.
        if (clip_ >= 0 && clips) fade_.Begin(shown_, clips->crossFade);
        clip_ = clip;
    }
    pose_.Reset();
    if (clip >= 0 && std::size_t(clip) < bound_.size()) {
        const engine::animation::BoundClip& c = bound_[std::size_t(clip)];
        float t = a ? a->normalizedTime() : 0.0f;
        if (clip == walk_) {
            // The walk's phase comes from ground covered, not from time, so the feet keep pace
            // with the movement: 3.5 m at a stride of 1.4 m is 2.5 cycles, so t is 0.5.
            const double cycles = distance_ / double(strideLength);
            t = float(cycles - std::floor(cycles));
        } else if (c.once() && a && a->controller) {
            // A clip that plays once runs on the state clock and holds its end at 1; other clips
            // except the walk keep the animator's normalized time.
            t = std::min(1.0f, stateClock_ / a->controller->states[std::size_t(clip)].length);
        }
        c.Sample(t, pose_);
    }
    fade_.Apply(pose_, dt);
    // Saved before the torso is twisted, so the twist is not carried into a later fade.
    shown_ = pose_;

    // 2. The wind-up turns the torso ahead to the throw's heading.
    if (state == windUp_ && torso_ >= 0 && a) {
        // Wrapping takes the short way round: heading 170 with the character at -170 differs by
        // 340, which becomes -20.
        const float ahead = WrapDegrees(a->GetFloat("Heading") - Yaw(character_->rotation()));
        const float twist = std::clamp(ahead, -70.0f, 70.0f) * kDegrees;
        auto& torso = pose_.joints[std::size_t(torso_)];
        // Multiplied on the left, so the twist is added after the clip's own rotation of the
        // torso.
        torso.rotation = glm::angleAxis(twist, glm::vec3(0, 1, 0)) * torso.rotation;
    }

    // 3. The body as a whole, then every joint.
    std::array<glm::mat4, kMaxJoints> rig{};
    engine::animation::ComposeMatrices(joints, parents_, pose_, rig);
    const glm::mat4 body = BodyMatrix(dt, state);
    for (std::size_t j = 0; j < joints.size() && j < drawn_.size(); ++j) drawn_[j] = body * rig[j];
    for (int i = 0; i < meshJoints_; ++i) {
        const int r = meshToRig_[std::size_t(i)];
        // Reorders from rig to mesh order. A joint the rig lacks gets the body matrix alone, so it
        // still follows the pop-in and the lean.
        meshOrder_[std::size_t(i)] = r >= 0 ? drawn_[std::size_t(r)] : body;
    }
    renderer_->SetJointMatrices(std::span<const glm::mat4>(meshOrder_.data(), std::size_t(meshJoints_)));
    stateClock_ += dt;

    // 4. Crown and rope.
    PlaceCrownAndRope();
    crownClock_ += dt;
}

// Reads drawn_, so before this frame's matrices are computed it gives the previous frame's hand.
// Without a hand joint, handPoint stays fixed to the body.
glm::vec3 BodyPoser::handWorld() const {
    const glm::mat4 m = hand_ >= 0 ? drawn_[std::size_t(hand_)] : glm::mat4(1.0f);
    return placement().TransformPoint(glm::vec3(m * glm::vec4(handPoint, 1.0f)));
}

void BodyPoser::PlaceCrownAndRope() {
    if (engine::SceneObject* c = crown.get()) {
        engine::Placement& p = c->placement();
        // Read once only: later the local position includes the bob and the head's motion, and
        // taking it as the rest point would make the crown drift.
        if (!crownRestKnown_) {
            crownRest_ = p.localPosition();
            crownRestKnown_ = true;
        }
        // Crowns are children of the body: the head's matrix carries the rest point along.
        const glm::mat4 head = head_ >= 0 ? drawn_[std::size_t(head_)] : glm::mat4(1.0f);
        const float bob = crownBob * std::sin(crownClock_ * 2.0f * kPi * kCrownBobHz);
        p.SetLocalPosition(glm::vec3(head * glm::vec4(crownRest_, 1.0f)) + glm::vec3(0, bob, 0));
    }
    engine::render::LineRenderer* line = rope.get();
    if (!line || line->positionCount() < 2) return;
    // Must be captured before point 0 is first moved below; OnDisabled puts this value back.
    if (!ropeRestKnown_) {
        ropeRest_ = line->GetPosition(0);
        ropeRestKnown_ = true;
    }
    const glm::vec3 tip = line->GetPosition(1);
    // Measured from the stored rest point, since point 0 itself is moved to the hand while the
    // rope is out.
    if (glm::length(tip - ropeRest_) < kRopeCollapsed) {
        line->SetPosition(0, tip);  // at rest: nothing to draw
        return;
    }
    const glm::vec3 hand = handWorld();
    // The hand is in world space, so a line that keeps local points needs it converted.
    line->SetPosition(0, line->useWorldSpace ? hand : line->placement().InverseTransformPoint(hand));
}
