#pragma once
// BoneAttacher: keeps its object at the world position of a bone of an animated model (a prop
// held in a hand), every frame. Rotation and scale stay its own. Without a bone it does nothing.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

class BoneAttacher : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> Bone;  // the bone (or any object) to follow

  protected:
    void OnFrame() override;
};
