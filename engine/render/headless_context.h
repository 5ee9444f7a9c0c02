#pragma once
// HeadlessContext: an OpenGL ES 3 context with no window and no display server, on Mesa's
// surfaceless EGL platform. Renderer tests and benchmarks draw into an offscreen target with it.
// libEGL is opened at run time, like every GL function, so nothing links a GL library.

#include "engine/core/result.h"
#include "engine/render/gl_api.h"

#include <memory>

namespace engine::render {

class HeadlessContext {
  public:
    // Creates the context, makes it current on this thread and loads `gl`.
    static Result<std::unique_ptr<HeadlessContext>> Create();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    GlApi& gl() { return gl_; }

  private:
    HeadlessContext() = default;
    struct Egl;
    std::unique_ptr<Egl> egl_;
    GlApi gl_;
};

}  // namespace engine::render
