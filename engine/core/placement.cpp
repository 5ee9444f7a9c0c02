/*
 * Keeps only local values and derives world ones by recursing up through the parents, so moving a
 * parent never rewrites its children. World setters run the same chain backwards to find the local
 * value, then call MarkChanged, which travels down the subtree. SetParent joins the two: it reads
 * the world pose under the old parent and writes it back under the new one.
 */
#include "engine/core/placement.h"
#include "engine/core/assert.h"

#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::vec3 Placement::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

glm::quat Placement::rotation() const {
    // Renormalized so that rounding errors do not build up along a deep chain.
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

glm::vec3 Placement::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Placement::SetPosition(const glm::vec3& world) {
    // For a parent at (10, 0, 0) with scale 2 and no rotation, world (14, 0, 0) is stored as local
    // (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    MarkChanged();
}

void Placement::SetRotation(const glm::quat& world) {
    // The parent's inverse goes on the left, so that parent rotation times local rotation gives
    // back `world`.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    MarkChanged();
}

void Placement::SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
    MarkChanged();
}

void Placement::MarkChanged() {
    ++changeCount_;
    // Loops over the live list, so a watcher must not call Watch or Unwatch on this placement from
    // its callback. This placement's watchers hear of the change before those of its children.
    for (PlacementWatcher* w : watchers_) w->OnPlacementChanged();
    for (Placement* child : children_) child->MarkChanged();
}

void Placement::Watch(PlacementWatcher& watcher) {
    if (std::find(watchers_.begin(), watchers_.end(), &watcher) == watchers_.end()) watchers_.push_back(&watcher);
}

void Placement::Unwatch(PlacementWatcher& watcher) { std::erase(watchers_, &watcher); }

glm::mat4 Placement::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Placement::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Placement::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotate, then move, matching the matrix product in localToWorldMatrix; the result
    // is a point in the parent's space, which the parent converts further.
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Placement::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes the steps in reverse, starting from the topmost ancestor. The division needs every
    // scale component on the chain to be nonzero.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return (glm::inverse(localRotation_) * (p - localPosition_)) / localScale_;
}

// Scale is left out, so a unit direction stays a unit direction even under a scaled parent.
glm::vec3 Placement::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Placement::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Placement::TransformVector(const glm::vec3& local) const {
    // As for a point but without the move, so an offset keeps its meaning wherever the object
    // stands.
    glm::vec3 v = localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformVector(v) : v;
}

glm::vec3 Placement::InverseTransformVector(const glm::vec3& world) const {
    glm::vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    return (glm::inverse(localRotation_) * v) / localScale_;
}

Placement* Placement::Find(std::string_view path) const {
    const Placement* at = this;
    // Each name is looked up among direct children only, and the first match in child order wins.
    // An empty path returns this placement, "a/" ends at "a", and a missing name ends the walk
    // with null.
    while (!path.empty() && at) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Placement* next = nullptr;
        for (const Placement* child : at->children_)
            if (child->owner_->name() == name) {
                next = child;
                break;
            }
        at = next;
    }
    return const_cast<Placement*>(at);
}

bool Placement::IsChildOf(const Placement& ancestor) const {
    for (const Placement* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// Only unlinks, keeping the order of the remaining siblings and the local pose; it tells no
// watcher, which is left to the caller.
void Placement::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Placement::SetParent(Placement* parent, bool keepWorldPose) {
    // IsChildOf also holds for the placement itself, so this refuses self-parenting too. A cycle
    // would make the recursions endless.
    GA_ASSERT(!parent || !parent->IsChildOf(*this), "a placement cannot become a child of its own child");
    if (parent == parent_) return;
    // Read before the links change, since OnParentChanged is given the earlier state.
    const bool wasActive = owner_->activeInHierarchy();
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (keepWorldPose) {
        // Must be taken while the old parent is still linked, because these values are derived
        // through it.
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale relative to the new parent, axis by axis (exact when rotations align; a skewed
        // parent chain cannot be represented by a local scale anyway).
        localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
    }
    // Also needed after the setters above, since the scale is written after they have notified.
    // Keeping the world pose therefore raises the count by three, otherwise by one.
    MarkChanged();
    owner_->OnParentChanged(wasActive);
}

glm::quat Placement::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Placement::EulerFromQuat(const glm::quat& qIn) {
    // Inverse of QuatFromEuler: R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R row 1, col 2 = -sin(x)
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Both atan2 calls divide out a common factor cos(x). Beyond about 89.2 degrees of pitch it is
    // nearly zero, and heading and roll turn about the same axis, so only their combination can be
    // recovered.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything in y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // Brings an angle into [0, 360): -90 becomes 270. Values just under a full turn snap to 0, so
    // a rounding error such as -0.0001 does not read as 359.9999.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0) deg += 360.0f;
        return deg >= 359.9995f ? 0.0f : deg;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

}  // namespace engine
