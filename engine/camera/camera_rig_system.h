#pragma once
// CameraRigSystem: moves every enabled follow-camera rig in the world's camera phase.

#include "engine/core/world_system.h"

#include <vector>

namespace engine {

class FollowCameraRig;
class World;

class CameraRigSystem : public WorldSystem {
  public:
    explicit CameraRigSystem(World&) {}
    void OnCameraPhase(float dt) override;

    void Add(FollowCameraRig& rig);
    void Remove(FollowCameraRig& rig);

  private:
    std::vector<FollowCameraRig*> rigs_;
};

}  // namespace engine
