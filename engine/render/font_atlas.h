#pragma once
// FontAtlas: the glyphs of one TrueType font baked once as a signed distance field (stb_truetype)
// into a one-channel bitmap, with the metrics to lay text out. CPU only; the renderer uploads the
// bitmap as a texture and draws glyphs of any size from it: a distance field stays crisp when
// magnified (titles, the countdown) and gives outlines for free (a second, wider threshold).
//
// Coverage: printable ASCII, Latin-1, Latin Extended-A (U+0100..U+017F), the general punctuation
// block (U+2000..U+206F: ’ ‘ “ ” – — … and friends), the euro sign, the eight arrows
// U+2190..U+2199, the up-pointing triangle ▲ (U+25B2) and the disc ● (U+25CF). A code point
// outside it, or one the font has no glyph for, draws as the font's own missing-glyph box. Pen
// advances include the font's kerning between neighbours.

#include "engine/core/result.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class FontAtlas {
  public:
    struct GlyphQuad {
        glm::vec2 p0, p1;    // pixels relative to the pen, y up (p0 bottom-left)
        glm::vec2 uv0, uv1;  // atlas coordinates (uv0 at p0)
    };

    // Errors name the path: a missing or unreadable file, or one that is not a TrueType font.
    static Result<std::unique_ptr<FontAtlas>> Load(const std::string& ttfPath, float bakePixelHeight = 40.0f);
    ~FontAtlas();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
    float bakePixelHeight() const { return bakeHeight_; }
    float ascent() const { return ascent_; }    // pixels above the baseline at bake size
    float descent() const { return descent_; }  // pixels below the baseline (positive)
    // Distance-field units (0..1 of the texture's value) per pixel at bake size: an outline of w
    // pixels on text drawn at h pixels lowers the edge by w * bakePixelHeight / h * this.
    float fieldPerPixel() const { return fieldPerPixel_; }
    // The widest outline in bake pixels that the field holds.
    float maxOutlinePixels() const { return float(kPadding) - 1.0f; }

    // Whether the font has its own glyph for a code point inside the coverage (not the box).
    bool Covers(std::uint32_t codePoint) const;
    // Advances the pen (pixels at `pixelHeight`) and returns the glyph's quad for one code
    // point. `previous` is the code point before it on the line (0 at the start): the kerning
    // between the two moves the pen first.
    GlyphQuad Glyph(std::uint32_t codePoint, float pixelHeight, float& penX, std::uint32_t previous = 0) const;
    // The kerning between two code points, in pixels at `pixelHeight` (negative: closer).
    float Kerning(std::uint32_t left, std::uint32_t right, float pixelHeight) const;
    float MeasureWidth(std::string_view utf8, float pixelHeight) const;

    // Next code point of a UTF-8 string; a malformed sequence reads as U+FFFD (drawn as the box).
    static std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i);

    static constexpr int kPadding = 6;  // bake pixels of field around each glyph

  private:
    FontAtlas() = default;
    struct Baked;
    int Slot(std::uint32_t codePoint) const;  // the baked glyph, the box when none

    std::vector<std::uint8_t> bitmap_;
    std::unique_ptr<Baked> baked_;
    int width_ = 0, height_ = 0;
    float bakeHeight_ = 0, ascent_ = 0, descent_ = 0, fieldPerPixel_ = 0;
};

}  // namespace engine::render
