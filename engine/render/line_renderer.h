#pragma once
// LineRenderer: a polyline drawn as a thin tube (GL lines are one pixel wide whatever the width).
// With `useWorldSpace` false, the points are in the local space of its object (the hook's rope:
// points in the space of the hook head's parent).

#include "engine/core/component.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine::render {

class LineRenderer : public Component {
  public:
    bool useWorldSpace = false;                  // designer field
    float width = 0.05f;                         // designer field: tube diameter in metres
    glm::vec4 color{0.35f, 0.25f, 0.15f, 1.0f};  // designer field

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int count) { points_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
    // Out-of-range indices are a programmer error (asserted).
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    const std::vector<glm::vec3>& points() const { return points_; }

  protected:
    friend class RenderScene;
    bool expected_ = false;  // counted by the render scene
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    std::vector<glm::vec3> points_ = std::vector<glm::vec3>(2, glm::vec3(0.0f));
};

}  // namespace engine::render
