#pragma once
// Placement: where a scene object is. Local position, rotation and scale relative to the parent
// placement (or the world when there is none); world values are derived on demand.
//
// Conventions: Y is up. A heading of 0 degrees faces +Z, 90 degrees faces +X (a right-handed
// rotation about +Y). Euler angles are in degrees and applied Z first, then X, then Y
// (q = qY * qX * qZ), so (pitch, heading, roll) = (x, y, z).

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// Told when the world pose of a placement it watches may have changed (see Placement::Watch).
// Called inside the setter, so it must be cheap and must not move anything itself.
class PlacementWatcher {
  public:
    virtual void OnPlacementChanged() = 0;

  protected:
    ~PlacementWatcher() = default;
};

class Placement {
  public:
    explicit Placement(SceneObject& owner) : owner_(&owner) {}
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    SceneObject& object() const { return *owner_; }

    // --- local pose (relative to the parent) ---
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        MarkChanged();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        MarkChanged();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        MarkChanged();
    }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = QuatFromEuler(degrees);
        MarkChanged();
    }

    // --- change tracking ---
    // Goes up whenever the world pose (position, rotation or scale) may have changed: a setter
    // of this placement or of any ancestor was called, or the parent changed. Equal counts mean
    // an unchanged world pose, so a cached copy of it (a collider's shape) is still good.
    std::uint64_t changeCount() const { return changeCount_; }
    // `watcher` is told of every such change until Unwatch (it must unwatch before it dies).
    // Watching twice is harmless.
    void Watch(PlacementWatcher& watcher);
    void Unwatch(PlacementWatcher& watcher);

    // --- world pose ---
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;  // product of the scales up the chain (ignores skew)
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    // SetPosition then SetRotation, told to the subtree and its watchers once (a walking
    // character's root carries a deep subtree).
    void SetPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    // Unit axes of the world rotation.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // --- conversions ---
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;         // local point -> world
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;  // world point -> local
    glm::vec3 TransformDirection(const glm::vec3& local) const;     // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 TransformVector(const glm::vec3& local) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    // --- hierarchy ---
    Placement* parent() const { return parent_; }
    const std::vector<Placement*>& children() const { return children_; }
    // Room for `count` children, so that parenting that many here later allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    Placement* Find(std::string_view path) const;  // "a/b/c" below this placement
    // keepWorldPose: the object stays where it is in the world (its local pose is recomputed);
    // otherwise its local pose is kept and it moves with the new parent. Null = the world.
    void SetParent(Placement* parent, bool keepWorldPose = true);
    bool IsChildOf(const Placement& ancestor) const;  // true for itself too

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);  // degrees, each in [0, 360)

  private:
    friend class SceneObject;
    friend class World;
    void DetachFromParent();
    // Bumps the change count of this placement and its subtree and tells their watchers.
    void MarkChanged();

    SceneObject* owner_;
    Placement* parent_ = nullptr;
    std::vector<Placement*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t changeCount_ = 0;
    std::vector<PlacementWatcher*> watchers_;  // usually none; one per collider on the object
};

}  // namespace engine
