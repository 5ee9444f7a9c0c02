/*
 * Draws a separate copy of a body tumbling over. TakeBody takes the source's mesh and colours
 * once; Play freezes the joint matrices in mesh order and rewinds clock_; OnLateFrame then
 * multiplies the frozen joints by one common matrix. The clock decides whether a fall is running,
 * so a second Play restarts it.
 */
#include "game/animations/knockout_tumble.h"

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "engine/tween/ease.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kCentre = 0.9f;  // metres above the feet: the body turns about its middle
}  // namespace

void KnockoutTumble::RegisterType(engine::data::Registry& r) {
    r.Component<KnockoutTumble>("KnockoutTumble")
        .Field("body", &KnockoutTumble::body)
        .Field("duration", &KnockoutTumble::duration, engine::data::Range{0.01, 3, "a duration", "s"})
        .Field("turns", &KnockoutTumble::turns, engine::data::Range{0, 10, "a number of turns"})
        .Check([](const KnockoutTumble& t, engine::data::Checker& c) {
            // The negated form also rejects NaN, and zero must stay out because OnLateFrame
            // divides by duration.
            if (!(t.duration > 0.0f && t.duration <= 3.0f)) c.Fail("/duration", "from above 0 to 3 seconds");
            if (!(t.turns >= 0.0f && t.turns <= 10.0f)) c.Fail("/turns", "from 0 to 10 turns");
        });
}

// Tried once, from OnStart or an earlier Play. If a piece is missing, renderer_ goes back to null,
// which turns Play and OnLateFrame into no-ops.
void KnockoutTumble::TakeBody() {
    took_ = true;
    renderer_ = GetComponent<engine::render::MeshRenderer>();
    auto* filter = GetComponent<engine::render::MeshFilter>();
    engine::render::MeshRenderer* source = body.get();
    if (!renderer_ || !filter || !source || !source->filter()) {
        renderer_ = nullptr;
        return;
    }
    filter->sharedMesh = source->filter()->EnsureMesh();
    renderer_->additionalVertexStreams = source->additionalVertexStreams;
    renderer_->color = source->color;
    renderer_->SetEnabled(false);
}

void KnockoutTumble::OnStart() {
    if (!took_) TakeBody();
}

void KnockoutTumble::Play(const std::array<glm::mat4, engine::animation::kMaxJoints>& rig,
                          const std::array<int, engine::animation::kMaxJoints>& meshToRig, int meshJoints) {
    if (!took_) TakeBody();
    if (!renderer_ || !object().activeInHierarchy()) return;
    // The streams may have been recoloured since start.
    if (engine::render::MeshRenderer* source = body.get())
        renderer_->additionalVertexStreams = source->additionalVertexStreams;
    meshJoints_ = std::clamp(meshJoints, 0, engine::animation::kMaxJoints);
    for (int i = 0; i < meshJoints_; ++i) {
        const int r = meshToRig[std::size_t(i)];
        from_[std::size_t(i)] = r >= 0 ? rig[std::size_t(r)] : glm::mat4(1.0f);
    }
    clock_ = 0.0f;
    renderer_->SetEnabled(true);
}

void KnockoutTumble::OnLateFrame() {
    if (!renderer_ || !playing()) return;
    const float u = std::min(1.0f, clock_ / duration);
    // InBack dips below zero first, so the body swells slightly before it shrinks.
    const float shrink = 1.0f - engine::tween::Evaluate(engine::tween::Ease::InBack, u);
    const float hop = 0.6f * std::sin(u * kPi);
    const float angle = turns * 2.0f * kPi * engine::tween::Evaluate(engine::tween::Ease::OutQuad, u);
    // Read from the bottom up: the middle drops to the origin, is scaled and turned there, then is
    // lifted back. Halfway through, hop is 0.6, so the middle stands at 1.5 metres.
    glm::mat4 fall = glm::translate(glm::mat4(1.0f), {0, kCentre + hop, 0});
    fall = glm::rotate(fall, angle, glm::vec3(1, 0, 0));
    fall = glm::scale(fall, glm::vec3(std::max(0.0f, shrink)));
    fall = glm::translate(fall, {0, -kCentre, 0});
    for (int i = 0; i < meshJoints_; ++i) drawn_[std::size_t(i)] = fall * from_[std::size_t(i)];
    renderer_->SetJointMatrices(std::span<const glm::mat4>(drawn_.data(), std::size_t(meshJoints_)));
    // Advanced after the matrices are set, so a fall begins at u = 0 with the frozen pose
    // unchanged.
    clock_ += world().clock().deltaTime;
    if (!playing()) renderer_->SetEnabled(false);
}
