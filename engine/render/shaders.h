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
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLitFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// User interface: text samples the glyphs' distance field and fills everything above its edge
// (vParams.y), anti-aliased over about a pixel whatever the size, over an outline band from the
// lower edge vParams.z (none when negative): the two layers are blended here as two stacked quads
// would blend them, so an outlined glyph costs one quad; shapes are a rounded box (or circle)
// distance field in pixels, anti-aliased over one pixel, with an optional radial cut.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
layout(location = 4) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    vOutline = aOutline;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage;
    if (vParams.x < 0.0) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        float fill = vColor.a * smoothstep(vParams.y - w, vParams.y + w, d);
        float band = vParams.z < 0.0 ? 0.0 : vOutline.a * smoothstep(vParams.z - w, vParams.z + w, d);
        // The glyph over its outline ("over" of two non-premultiplied layers), handed on as one
        // non-premultiplied colour for the usual blend.
        float alpha = fill + band * (1.0 - fill);
        vec3 rgb = (vColor.rgb * fill + vOutline.rgb * band * (1.0 - fill)) / max(alpha, 1e-6);
        fragColor = vec4(rgb, alpha);
        return;
    } else {
        vec2 q = abs(vUv) - (vParams.xy - vec2(vParams.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.z;
        coverage = clamp(0.5 - d, 0.0, 1.0);
        if (vParams.w < 1.0) {
            float turn = atan(vUv.x, vUv.y) / 6.2831853;  // 0 at the top, clockwise
            if (turn < 0.0) turn += 1.0;
            if (turn > vParams.w) coverage = 0.0;
        }
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

}  // namespace engine::render::shaders
