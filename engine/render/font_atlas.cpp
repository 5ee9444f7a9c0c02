#include "engine/render/font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine::render {

namespace {
constexpr int kAsciiFirst = 32, kAsciiCount = 95;   // ' ' .. '~'
constexpr int kLatinFirst = 160, kLatinCount = 96;  // NBSP .. 'ÿ'
}  // namespace

struct FontAtlas::Packed {
    stbtt_packedchar ascii[kAsciiCount];
    stbtt_packedchar latin[kLatinCount];
};

Result<std::unique_ptr<FontAtlas>> FontAtlas::Load(const std::string& path, float bakeHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path + ": cannot open the font file"};
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return Error{path + ": not a TrueType font"};

    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->packed_ = std::make_shared<Packed>();
    atlas->width_ = 512;
    atlas->height_ = 512;
    atlas->bakeHeight_ = bakeHeight;
    atlas->bitmap_.assign(std::size_t(atlas->width_) * std::size_t(atlas->height_), 0);

    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas->bitmap_.data(), atlas->width_, atlas->height_, 0, 1, nullptr))
        return Error{path + ": cannot start packing the glyph atlas"};
    stbtt_PackSetOversampling(&pack, 1, 1);
    stbtt_pack_range ranges[2] = {};
    ranges[0].font_size = bakeHeight;
    ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = atlas->packed_->ascii;
    ranges[1].font_size = bakeHeight;
    ranges[1].first_unicode_codepoint_in_range = kLatinFirst;
    ranges[1].num_chars = kLatinCount;
    ranges[1].chardata_for_range = atlas->packed_->latin;
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!ok) return Error{path + ": the glyphs do not fit the atlas"};

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeHeight);
    atlas->ascent_ = float(ascent) * scale;
    atlas->descent_ = -float(descent) * scale;
    return atlas;
}

std::uint32_t FontAtlas::DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

FontAtlas::GlyphQuad FontAtlas::Glyph(std::uint32_t cp, float pixelHeight, float& penX) const {
    const stbtt_packedchar* chars = packed_->ascii;
    int index = '?' - kAsciiFirst;
    if (cp >= std::uint32_t(kAsciiFirst) && cp < std::uint32_t(kAsciiFirst + kAsciiCount)) {
        index = int(cp) - kAsciiFirst;
    } else if (cp >= std::uint32_t(kLatinFirst) && cp < std::uint32_t(kLatinFirst + kLatinCount)) {
        chars = packed_->latin;
        index = int(cp) - kLatinFirst;
    }
    const stbtt_packedchar& c = chars[index];
    const float s = pixelHeight / bakeHeight_;
    GlyphQuad q;
    // stb's y grows downwards from the baseline; ours grows upwards.
    q.p0 = {penX + c.xoff * s, -c.yoff2 * s};
    q.p1 = {penX + c.xoff2 * s, -c.yoff * s};
    q.uv0 = {float(c.x0) / float(width_), float(c.y1) / float(height_)};
    q.uv1 = {float(c.x1) / float(width_), float(c.y0) / float(height_)};
    penX += c.xadvance * s;
    return q;
}

float FontAtlas::MeasureWidth(std::string_view s, float pixelHeight) const {
    float pen = 0.0f;
    for (std::size_t i = 0; i < s.size();) Glyph(DecodeUtf8(s, i), pixelHeight, pen);
    return pen;
}

}  // namespace engine::render
