#pragma once
// GLSL bodies of the renderer's programs. Each is compiled with a first line for the context's
// flavour ("#version 300 es" plus precision, or "#version 330 core").

namespace engine::render::shaders {

// Lit, flat-shaded pass. The renderer lights every face on the CPU and hands over the result
// as the vertex colour, so the shaders only place and fill.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// User interface. One vertex layout, two programs, so that each pixel runs only the code of its
// own kind (the software rasteriser runs both sides of a branch for every pixel). Everything but
// the position and uv is the same at a quad's four corners, hence `flat`. Both write
// premultiplied colour, blended with (one, one minus source alpha).
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vOutline = aOutline;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Text: one sample of the glyphs' distance field fills everything above its edge (vParams.y) and
// an outline band from the lower edge vParams.z, anti-aliased over vParams.w of field (about a
// pixel at the text's size, set per glyph); the glyph over its outline is the "over" of the two
// layers, so an outlined glyph costs one quad. Without an outline vOutline is transparent.
inline constexpr const char* kUiTextFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = vParams.w;
    float fill = vColor.a * smoothstep(vParams.y - w, vParams.y + w, d);
    float band = vOutline.a * smoothstep(vParams.z - w, vParams.z + w, d) * (1.0 - fill);
    fragColor = vec4(vColor.rgb * fill + vOutline.rgb * band, fill + band);
}
)";

// Shapes: a rounded box (or circle) distance field in pixels (vParams: half size, corner radius),
// anti-aliased over one pixel, with a radial cut: vParams.w is the fill's end as a pseudo-angle
// clockwise from the top (0 to 4 for a whole turn, see the renderer; above 4, no cut), compared
// with the pixel's own, which needs no trigonometry.
inline constexpr const char* kUiShapeFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
out vec4 fragColor;
void main() {
    vec2 q = abs(vUv) - (vParams.xy - vec2(vParams.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    float r = vUv.x / max(abs(vUv.x) + abs(vUv.y), 1e-6);
    float turn = vUv.y >= 0.0 ? r : (vUv.x >= 0.0 ? 2.0 - r : -2.0 - r);
    if (turn < 0.0) turn += 4.0;
    coverage *= step(turn, vParams.w);
    float a = vColor.a * coverage;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

}  // namespace engine::render::shaders
