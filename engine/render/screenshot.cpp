// PNG output of Renderer::SaveScreenshot.
#include "engine/render/renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::render {

Result<void> Renderer::SaveScreenshot(const std::string& path) {
    const std::vector<std::uint8_t> pixels = ReadPixels();
    // Rows are tightly packed at width_ * 4 bytes and already run top to bottom, so no flip is
    // needed; stb returns 0 on failure.
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4))
        return Error{path + ": cannot write the screenshot"};
    return Ok();
}

}  // namespace engine::render
