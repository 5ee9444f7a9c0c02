#pragma once
// FontAtlas: glyphs of one TrueType font baked into a one-channel coverage bitmap (stb_truetype),
// with the metrics to lay text out. CPU only; the renderer uploads the bitmap as a texture.
// Covers printable ASCII and Latin-1; other code points draw as '?'.

#include "engine/core/result.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontAtlas {
  public:
    struct GlyphQuad {
        glm::vec2 p0, p1;    // pixels relative to the pen, y up (p0 bottom-left)
        glm::vec2 uv0, uv1;  // atlas coordinates (uv0 at p0)
    };

    static Result<std::unique_ptr<FontAtlas>> Load(const std::string& ttfPath, float bakePixelHeight = 40.0f);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
    float bakePixelHeight() const { return bakeHeight_; }
    float ascent() const { return ascent_; }    // pixels above the baseline at bake size
    float descent() const { return descent_; }  // pixels below the baseline (positive)

    // Advances the pen (pixels at `pixelHeight`) and returns the glyph's quad for one code point.
    GlyphQuad Glyph(std::uint32_t codePoint, float pixelHeight, float& penX) const;
    float MeasureWidth(std::string_view utf8, float pixelHeight) const;

    // Next code point of a UTF-8 string; malformed bytes read as '?'.
    static std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i);

  private:
    FontAtlas() = default;
    struct Packed;
    std::vector<std::uint8_t> bitmap_;
    std::shared_ptr<Packed> packed_;
    int width_ = 0, height_ = 0;
    float bakeHeight_ = 0, ascent_ = 0, descent_ = 0;
};

}  // namespace engine::render
