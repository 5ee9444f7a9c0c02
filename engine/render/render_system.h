#pragma once
// RenderSystem: the world's render phase. It exists only when a renderer was attached (the game
// binary's play and screenshot modes, renderer tests); headless runs never create one, and the
// game never requires it.
//
// The pieces drawn by other engine layers plug in through narrow callbacks, so this folder
// depends on nothing but the core:
//   - the camera: `cameraSource` may fill the view (returning true); otherwise the scene's main
//     Camera component is used, and without one the last view (`camera`) is kept;
//   - the user interface: every `uiSource` appends its shapes and text to the frame's draw list.

#include "engine/core/world_system.h"
#include "engine/render/camera_view.h"
#include "engine/render/renderer.h"
#include "engine/render/ui_draw_list.h"

#include <functional>
#include <vector>

namespace engine {
class World;
}

namespace engine::render {

class RenderSystem : public WorldSystem {
  public:
    using CameraSource = std::function<bool(CameraView&)>;
    using UiSource = std::function<void(UiDrawList&, glm::vec2 screenSize)>;
    using Present = std::function<void()>;

    explicit RenderSystem(World& world) : world_(world) {}

    // Attaches the renderer (owned by the platform or the test) and what shows a finished frame
    // (a buffer swap; nothing offscreen). Detach with null before the renderer dies.
    void Attach(Renderer* renderer, Present present = {}) {
        renderer_ = renderer;
        present_ = std::move(present);
    }
    Renderer* renderer() const { return renderer_; }

    CameraSource cameraSource;
    std::vector<UiSource> uiSources;
    CameraView camera;  // the view used when no source gives one
    LightSettings light;

    const FrameStats& lastFrame() const { return lastFrame_; }
    // Draws one frame now (what the render phase does).
    void RenderFrame();

    void OnRenderPhase() override { RenderFrame(); }

  private:
    World& world_;
    Renderer* renderer_ = nullptr;
    Present present_;
    UiDrawList ui_;
    FrameStats lastFrame_;
};

}  // namespace engine::render
