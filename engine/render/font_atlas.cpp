/*
 * Turns a font file into a single distance-field bitmap plus the metrics for laying out text. Load
 * does all the rasterising: it bakes the covered glyphs into numbered slots, packs their bitmaps
 * into rows and copies the pixels into the atlas. Afterwards Slot maps a code point to its baked
 * glyph, and Glyph and Kerning scale the stored bake-size metrics to the requested height.
 * MeasureWidth runs the same pen movement as drawing does.
 */
#include "engine/render/font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace engine::render {

namespace {

struct Range {
    std::uint32_t first, last;  // both included
};
// What translated text needs besides ASCII (see the header).
constexpr std::array<Range, 8> kCoverage = {{
    {0x20, 0x7E},      // ASCII
    {0xA0, 0x17F},     // Latin-1 and Latin Extended-A
    {0x2000, 0x206F},  // general punctuation
    {0x20AC, 0x20AC},  // euro sign
    {0x2190, 0x2199},  // arrows
    {0x25B2, 0x25B2},  // the up-pointing triangle and
    {0x25CF, 0x25CF},  // the disc: the sides' marks
    {0xFFFD, 0xFFFD},  // the replacement character, where the font has one
}};
// One past the last arrow, 0x2199, so the direct table needs 8602 entries and only the three code
// points beyond it go into the searched list.
constexpr std::uint32_t kIndexEnd = 0x219A;  // direct lookup below this; above, a short search
constexpr int kAtlasWidth = 1024;
constexpr unsigned char kOnEdge = 128;

}  // namespace

struct FontAtlas::Baked {
    struct Glyph {
        int glyph = 0;                       // the font's glyph index (kerning)
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels
        float xoff = 0, yoff = 0;            // bake pixels from the pen to the top-left, y down
        float advance = 0;                   // bake pixels
    };
    // `info` points into these bytes and kerning still reads them after loading, so they must stay
    // unchanged for as long as the atlas lives.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 0;
    std::vector<Glyph> glyphs;                                  // slot 0 is the missing-glyph box
    std::vector<std::uint16_t> index;                           // code point -> slot, below kIndexEnd
    std::vector<std::pair<std::uint32_t, std::uint16_t>> high;  // the few above it
};

// Defined here because destroying the unique_ptr needs the complete Baked type, which the header
// only declares.
FontAtlas::~FontAtlas() = default;

Result<std::unique_ptr<FontAtlas>> FontAtlas::Load(const std::string& path, float bakeHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot open the font file"};
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->baked_ = std::make_unique<Baked>();
    Baked& b = *atlas->baked_;
    b.ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (b.ttf.empty() || stbtt_GetFontOffsetForIndex(b.ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&b.info, b.ttf.data(), stbtt_GetFontOffsetForIndex(b.ttf.data(), 0)))
        return Error{path + ": not a TrueType font"};
    b.scale = stbtt_ScaleForPixelHeight(&b.info, bakeHeight);
    atlas->bakeHeight_ = bakeHeight;
    // 128 / 6 is about 21.3 per pixel, so the field falls from the edge value to 0 just as the
    // padding ends; in texture units that is about 0.084 per pixel.
    const float distScale = float(kOnEdge) / float(kPadding);  // field value per bake pixel
    atlas->fieldPerPixel_ = distScale / 255.0f;

    // Bake every covered glyph (the box first), shelf-packed into rows of the atlas width.
    b.index.assign(kIndexEnd, 0);
    struct Bitmap {
        unsigned char* pixels;
        int w, h;
    };
    std::vector<Bitmap> bitmaps;
    // Appends to `bitmaps` and `glyphs` together, so one index serves both in the packing and
    // copying loops. A glyph with no outline, such as the space, yields null pixels and gets a
    // zero-size bitmap but keeps its advance.
    const auto bake = [&](int glyph) {
        Baked::Glyph g;
        g.glyph = glyph;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&b.info, glyph, &advance, &bearing);
        g.advance = float(advance) * b.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* pixels =
            stbtt_GetGlyphSDF(&b.info, b.scale, glyph, kPadding, kOnEdge, distScale, &w, &h, &xoff, &yoff);
        g.xoff = float(xoff);
        g.yoff = float(yoff);
        bitmaps.push_back({pixels, pixels ? w : 0, pixels ? h : 0});
        b.glyphs.push_back(g);
    };
    // Must come first: it puts the box in slot 0, the value that unfilled index entries hold.
    bake(0);
    for (const Range& r : kCoverage)
        for (std::uint32_t cp = r.first; cp <= r.last; ++cp) {
            const int glyph = stbtt_FindGlyphIndex(&b.info, int(cp));
            if (glyph == 0) continue;  // the box
            // Read before bake() appends, so it is the index the new glyph is about to take.
            const auto slot = std::uint16_t(b.glyphs.size());
            if (cp < kIndexEnd)
                b.index[cp] = slot;
            else
                b.high.push_back({cp, slot});
            bake(glyph);
        }
    // The one-pixel margin and gaps keep neighbouring glyphs from touching in the atlas.
    int x = 1, y = 1, rowHeight = 0;
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& bm = bitmaps[i];
        // A bitmap 40 wide at x = 990 would need 1031 columns, so it opens a new row below the
        // tallest bitmap of the current one.
        if (x + bm.w + 1 > kAtlasWidth) {
            x = 1;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        Baked::Glyph& g = b.glyphs[i];
        g.x0 = x;
        g.y0 = y;
        g.x1 = x + bm.w;
        g.y1 = y + bm.h;
        x += bm.w + 1;
        rowHeight = std::max(rowHeight, bm.h);
    }
    // Doubles from 64 until the last row and its margin fit: 300 rows needed gives a height of
    // 512.
    int height = 64;
    while (height < y + rowHeight + 1) height *= 2;
    atlas->width_ = kAtlasWidth;
    atlas->height_ = height;
    atlas->bitmap_.assign(std::size_t(kAtlasWidth) * std::size_t(height), 0);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const Bitmap& bm = bitmaps[i];
        const Baked::Glyph& g = b.glyphs[i];
        for (int row = 0; row < bm.h; ++row)
            std::copy_n(
                bm.pixels + std::size_t(row) * std::size_t(bm.w), bm.w,
                atlas->bitmap_.begin() + std::ptrdiff_t(std::size_t(g.y0 + row) * kAtlasWidth + std::size_t(g.x0)));
        stbtt_FreeSDF(bm.pixels, nullptr);
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&b.info, &ascent, &descent, &gap);
    atlas->ascent_ = float(ascent) * b.scale;
    // The font measures descent as negative below the baseline; the sign is flipped to match the
    // positive value descent() promises.
    atlas->descent_ = -float(descent) * b.scale;
    return atlas;
}

// Needs i < s.size() on entry and always moves `i` forward by at least one byte, so decoding loops
// end. The bytes E2 82 AC read as 2, then 0x82, then 0x20AC, the euro sign.
std::uint32_t FontAtlas::DecodeUtf8(std::string_view s, std::size_t& i) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return kReplacement;
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts with it and a
        // valid character there survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

int FontAtlas::Slot(std::uint32_t cp) const {
    if (cp < kIndexEnd) return baked_->index[cp];
    for (const auto& [code, slot] : baked_->high)
        if (code == cp) return slot;
    return 0;
}

bool FontAtlas::Covers(std::uint32_t cp) const { return Slot(cp) != 0; }

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right, float pixelHeight) const {
    // Zero marks the start of a line, where there is no neighbour to kern against.
    if (left == 0) return 0.0f;
    const int a = baked_->glyphs[std::size_t(Slot(left))].glyph, b = baked_->glyphs[std::size_t(Slot(right))].glyph;
    if (a == 0 || b == 0) return 0.0f;
    // The font's kerning units become bake pixels through `scale`, then pixels at the requested
    // height.
    return float(stbtt_GetGlyphKernAdvance(&baked_->info, a, b)) * baked_->scale * (pixelHeight / bakeHeight_);
}

FontAtlas::GlyphQuad FontAtlas::Glyph(std::uint32_t cp, float pixelHeight, float& penX, std::uint32_t previous) const {
    const Baked::Glyph& g = baked_->glyphs[std::size_t(Slot(cp))];
    // Kerning shifts the pen before the quad is placed, whereas the advance is added after it,
    // ready for the next glyph.
    penX += Kerning(previous, cp, pixelHeight);
    const float s = pixelHeight / bakeHeight_;
    const float w = float(g.x1 - g.x0), h = float(g.y1 - g.y0);
    GlyphQuad q;
    // stb's y grows downwards from the baseline; ours grows upwards.
    q.p0 = {penX + g.xoff * s, -(g.yoff + h) * s};
    q.p1 = {penX + (g.xoff + w) * s, -g.yoff * s};
    // Bitmap rows run downwards, so the quad's bottom corner p0 takes the larger row, y1.
    q.uv0 = {float(g.x0) / float(width_), float(g.y1) / float(height_)};
    q.uv1 = {float(g.x1) / float(width_), float(g.y0) / float(height_)};
    penX += g.advance * s;
    return q;
}

float FontAtlas::MeasureWidth(std::string_view s, float pixelHeight) const {
    float pen = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::uint32_t cp = DecodeUtf8(s, i);
        // The quad is discarded; only the pen movement matters, which includes kerning and the
        // last glyph's full advance.
        Glyph(cp, pixelHeight, pen, previous);
        previous = cp;
    }
    return pen;
}

}  // namespace engine::render
