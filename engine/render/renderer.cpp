/*
 * Turns a render scene and an interface draw list into GL draw calls, with vertices transformed,
 * culled and lit on the CPU and streamed anew each frame. Render first fills `lit_`, which the
 * mesh code reads, then DrawGround draws the ground chosen last frame, BuildScene fills the opaque
 * and transparent vectors and chooses the next ground, and BuildUi collects interface pieces that
 * BatchUi sorts into few draw calls. The vectors and GL buffers are members, so their storage
 * carries over between frames. Create and Init need a current GL context, and drawing goes to the
 * target last set by UseOffscreenTarget or UseWindowTarget.
 */
#include "engine/render/renderer.h"

#include "engine/render/text_layout.h"

#include "engine/core/placement.h"
#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/shaders.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace engine::render {

namespace {

// Adding 0.5 before the cast rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 =
// 128. Lighting can push a component above 1; the clamp makes it saturate at 255 instead of
// wrapping.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void ToBytes(const glm::vec4& c, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = ToByte(c[i]);
}

// Returns a shader the caller has to delete, or an error carrying the driver's log, in which case
// the shader is already gone.
Result<GLuint> Compile(GlApi& gl, GLenum type, const char* body) {
    const char* header =
        gl.flavor == GlFlavor::Es3 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // GLSL wants #version ahead of all other code, so the header is the first string and the
    // shared body follows. The null lengths passed below mean both strings end at their
    // terminator.
    const char* sources[] = {header, body};
    const GLuint shader = gl.CreateShader(type);
    gl.ShaderSource(shader, 2, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.DeleteShader(shader);
        return Error{std::string("renderer: shader does not compile: ") + log};
    }
    return shader;
}

// Builds a program from two shader bodies. Each failing path deletes what was created before it,
// so an error leaves no GL object behind.
Result<GLuint> Link(GlApi& gl, const char* vertexBody, const char* fragmentBody) {
    auto vs = Compile(gl, GL_VERTEX_SHADER, vertexBody);
    if (!vs) return vs.error();
    auto fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentBody);
    if (!fs) {
        gl.DeleteShader(*vs);
        return fs.error();
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, *vs);
    gl.AttachShader(program, *fs);
    gl.LinkProgram(program);
    // The program is linked by now. GL keeps a deleted shader alive while it is attached, so these
    // two go away together with the program.
    gl.DeleteShader(*vs);
    gl.DeleteShader(*fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        gl.DeleteProgram(program);
        return Error{std::string("renderer: program does not link: ") + log};
    }
    return program;
}

// Grows a buffer object (orphaning the old storage) and streams `bytes` into it.
void Stream(GlApi& gl, GLenum target, std::size_t& capacity, const void* data, std::size_t bytes) {
    // Works on the buffer bound to `target`, so the caller must first bind the one `capacity`
    // belongs to. Doubling keeps reallocation rare: with 1000 bytes of room, a need for 1200
    // allocates 2000, and a need for 5000 allocates exactly 5000.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        gl.BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) gl.BufferSubData(target, 0, GLsizeiptr(bytes), data);
}

}  // namespace

// ------------------------------------------------------------------ life

Result<std::unique_ptr<Renderer>> Renderer::Create(GlApi& gl, const std::string& fontPath) {
    // The pointer owns the renderer before Init runs, so when Init fails the destructor deletes
    // the GL objects made up to that point.
    std::unique_ptr<Renderer> r(new Renderer(gl));
    if (auto ok = r->Init(fontPath); !ok) return ok.error();
    return r;
}

// Loads the font, links the three programs, lays out the three vertex arrays and uploads the glyph
// atlas. The font comes first because a missing file then fails before any GL object exists.
Result<void> Renderer::Init(const std::string& fontPath) {
    auto font = FontAtlas::Load(fontPath);
    if (!font) return font.error();
    font_ = std::move(*font);

    auto lit = Link(gl_, shaders::kLitVertex, shaders::kLitFragment);
    if (!lit) return lit.error();
    litProgram_ = *lit;
    auto text = Link(gl_, shaders::kUiVertex, shaders::kUiTextFragment);
    if (!text) return text.error();
    uiTextProgram_ = *text;
    auto shape = Link(gl_, shaders::kUiVertex, shaders::kUiShapeFragment);
    if (!shape) return shape.error();
    uiShapeProgram_ = *shape;
    uViewProj_ = gl_.GetUniformLocation(litProgram_, "uViewProj");
    uTextScreen_ = gl_.GetUniformLocation(uiTextProgram_, "uScreen");
    uShapeScreen_ = gl_.GetUniformLocation(uiShapeProgram_, "uScreen");
    uAtlas_ = gl_.GetUniformLocation(uiTextProgram_, "uAtlas");

    gl_.GenVertexArrays(1, &sceneVao_);
    gl_.GenBuffers(1, &sceneVbo_);
    gl_.GenBuffers(1, &sceneIbo_);
    // Order matters: a vertex array records the element buffer bound while it is bound, and each
    // VertexAttribPointer call records the array buffer bound at that moment. So the vertex array
    // is bound first, then the buffers, then the pointers are set.
    gl_.BindVertexArray(sceneVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo_);
    const auto stride3 = GLsizei(sizeof(Vertex3D));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride3, reinterpret_cast<void*>(offsetof(Vertex3D, position)));
    gl_.EnableVertexAttribArray(1);
    // Colours travel as four bytes, and GL_TRUE maps them back to 0 to 1, so 255 reads as 1.0 in
    // the shader.
    gl_.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride3,
                            reinterpret_cast<void*>(offsetof(Vertex3D, color)));

    // The ground's own stream (drawn and handed to the rasteriser before the rest is built).
    gl_.GenVertexArrays(1, &groundVao_);
    gl_.GenBuffers(1, &groundVbo_);
    gl_.GenBuffers(1, &groundIbo_);
    gl_.BindVertexArray(groundVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, groundIbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride3, reinterpret_cast<void*>(offsetof(Vertex3D, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride3,
                            reinterpret_cast<void*>(offsetof(Vertex3D, color)));

    gl_.GenVertexArrays(1, &uiVao_);
    gl_.GenBuffers(1, &uiVbo_);
    gl_.GenBuffers(1, &uiIbo_);
    gl_.BindVertexArray(uiVao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    // The attribute numbers and offsets have to agree with VertexUi and with the inputs of the
    // interface's vertex shader. Text and shapes share this layout, which lets both live in one
    // buffer.
    const auto strideUi = GLsizei(sizeof(VertexUi));
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, strideUi, reinterpret_cast<void*>(offsetof(VertexUi, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, strideUi, reinterpret_cast<void*>(offsetof(VertexUi, uv)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, strideUi,
                            reinterpret_cast<void*>(offsetof(VertexUi, color)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, strideUi, reinterpret_cast<void*>(offsetof(VertexUi, params)));
    gl_.EnableVertexAttribArray(4);
    gl_.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, strideUi,
                            reinterpret_cast<void*>(offsetof(VertexUi, outline)));
    // Unbound so that a later element buffer binding cannot change the interface's vertex array by
    // accident.
    gl_.BindVertexArray(0);

    gl_.GenTextures(1, &fontTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, fontTexture_);
    // Atlas rows are one byte per pixel with no padding. Under GL's default alignment of 4, a row
    // of 510 pixels would be read as 512 bytes and each following row would slip by two more.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->width(), font_->height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   font_->bitmap().data());
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete. Linear filtering also blends the distance field smoothly between texels.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL holds an error until it is read, so one query here covers all the setup calls above.
    if (const GLenum err = gl_.GetError(); err != GL_NO_ERROR)
        return Error{"renderer: GL error " + std::to_string(err) + " while setting up"};
    return Ok();
}

// Needs the GL context still current. GL skips zero names in the two array deletions, so those
// need no tests of their own.
Renderer::~Renderer() {
    FreeTarget();
    if (fontTexture_) gl_.DeleteTextures(1, &fontTexture_);
    const GLuint buffers[] = {sceneVbo_, sceneIbo_, groundVbo_, groundIbo_, uiVbo_, uiIbo_};
    gl_.DeleteBuffers(6, buffers);
    const GLuint arrays[] = {sceneVao_, groundVao_, uiVao_};
    gl_.DeleteVertexArrays(3, arrays);
    if (litProgram_) gl_.DeleteProgram(litProgram_);
    if (uiTextProgram_) gl_.DeleteProgram(uiTextProgram_);
    if (uiShapeProgram_) gl_.DeleteProgram(uiShapeProgram_);
}

// Zeroing the names makes a second call harmless. It also returns drawing to the window, since
// Render and ReadPixels bind `fbo_` and 0 is the default framebuffer.
void Renderer::FreeTarget() {
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (colorRb_) gl_.DeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) gl_.DeleteRenderbuffers(1, &depthRb_);
    fbo_ = colorRb_ = depthRb_ = 0;
}

// The size is checked before the old target is freed, so a bad size leaves the current target in
// use. `width_` and `height_` change only on success.
Result<void> Renderer::UseOffscreenTarget(int width, int height) {
    if (width <= 0 || height <= 0) return Error{"renderer: offscreen target size must be positive"};
    FreeTarget();
    gl_.GenFramebuffers(1, &fbo_);
    gl_.GenRenderbuffers(1, &colorRb_);
    gl_.GenRenderbuffers(1, &depthRb_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        FreeTarget();
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return Error{"renderer: the offscreen framebuffer is incomplete"};
    }
    width_ = width;
    height_ = height;
    return Ok();
}

// The size is kept at 1 or more because a window may report 0 by 0, and Render divides the width
// by the height for the projection.
void Renderer::UseWindowTarget(int w, int h) {
    FreeTarget();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

// ------------------------------------------------------------------ batches

void Renderer::EmitTriangle(std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices,
                            const glm::vec3 (&p)[3], const glm::vec4 (&base)[3], const glm::vec4 (&specular)[3]) {
    // One face normal, turned towards the camera so that thin two-sided geometry (rings, planes
    // seen from below) is lit on both sides; degenerate slivers take the up axis.
    glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    // The cross product is as long as twice the triangle's area. Dividing by a length near zero
    // would spread infinities or NaN into the colours.
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
    const glm::vec3 toCamera = glm::normalize(lit_.cameraPosition - centre);
    if (glm::dot(n, toCamera) < 0.0f) n = -n;
    const float diffuse = std::max(glm::dot(n, lit_.towardLight), 0.0f);
    // Cosine between the normal and the direction halfway between light and camera. If those two
    // are exactly opposite, the halfway vector is zero and this is NaN; but the normal faces the
    // camera, so `diffuse` is then 0 and the value is not used.
    const float facing = std::max(glm::dot(n, glm::normalize(lit_.towardLight + toCamera)), 0.0f);
    const glm::vec3 lit = lit_.ambient + lit_.lightColor * diffuse;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    float lastAlpha = -1.0f, highlight = 0.0f;  // the highlight, reused while the shininess repeats
    for (int k = 0; k < 3; ++k) {
        glm::vec3 rgb = glm::vec3(base[k]) * lit;
        const glm::vec3 specColor(specular[k]);
        // A face turned from the light gets no highlight, and a black specular colour adds
        // nothing, so both skip the costly power.
        if (diffuse > 0.0f && specColor != glm::vec3(0.0f)) {
            if (specular[k].w != lastAlpha) {
                lastAlpha = specular[k].w;
                // Alpha 0 gives exponent 8, a broad highlight, and alpha 1 gives 64, a tight one.
                // With `facing` at 0.9 that is about 0.43 against 0.001.
                highlight = std::pow(facing, 8.0f + 56.0f * std::clamp(lastAlpha, 0.0f, 1.0f));
            }
            rgb += specColor * highlight * lit_.lightColor;
        }
        Vertex3D& v = vertices.emplace_back();
        v.position = p[k];
        // Light changes the colour but not the alpha, so a transparent surface is equally
        // see-through in shade. Sums above 1 are clamped in ToBytes.
        ToBytes(glm::vec4(rgb, base[k].w), v.color);
    }
    // Each triangle brings its own three vertices, because the colour depends on its face normal
    // and neighbours could not share a corner.
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

// Transforms a mesh into world space, drops it if its bounds miss the view, then lights and
// appends its triangles. Returns false for an empty or unseen mesh and leaves `lowest` and
// `highest` untouched then. True means the bounds are in view, even if all triangles turned out to
// be back faces. `lit_` has to be filled before the call.
bool Renderer::AppendMesh(std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices, const Mesh& mesh,
                          const Mesh* streams, const glm::mat4& toWorld, const glm::vec4& tint, Cull cull,
                          std::span<const glm::mat4> joints, float* lowest, float* highest) {
    const std::size_t n = mesh.positions().size();
    // The mesh's index lists are used with the streams' vertices, so streams of another length are
    // ignored whole. Within matching streams, an empty colour or uv2 list falls back to the mesh's
    // own.
    if (streams && streams->positions().size() != n) streams = nullptr;
    const auto& positions = streams ? streams->positions() : mesh.positions();
    const auto& colors = streams && !streams->colors().empty() ? streams->colors() : mesh.colors();
    const auto& specular = streams && !streams->uv2().empty() ? streams->uv2() : mesh.uv2();
    // A list of the wrong length counts as absent: the tint alone then colours the mesh, or it
    // gets no highlight.
    const bool hasColors = colors.size() == n, hasSpecular = specular.size() == n;

    if (n == 0) return false;
    worldPositions_.resize(n);
    const auto& jointOf = mesh.joints();
    if (!joints.empty() && jointOf.size() == n) {
        // A rigid-part rig: one matrix per joint, so each joint's matrix is joined to the
        // placement once and every vertex costs what an unposed one does.
        glm::mat4 jointToWorld[kMaxJoints];
        // Matrices past kMaxJoints are ignored. Joints without a matrix get the plain placement
        // below, so their vertices appear unposed. The mesh's joint numbers index this array
        // directly and must be below kMaxJoints.
        for (std::size_t j = 0; j < joints.size() && j < std::size_t(kMaxJoints); ++j)
            jointToWorld[j] = toWorld * joints[j];
        for (std::size_t j = joints.size(); j < std::size_t(kMaxJoints); ++j) jointToWorld[j] = toWorld;
        for (std::size_t i = 0; i < n; ++i)
            worldPositions_[i] = glm::vec3(jointToWorld[jointOf[i]] * glm::vec4(positions[i], 1.0f));
    } else {
        for (std::size_t i = 0; i < n; ++i) worldPositions_[i] = glm::vec3(toWorld * glm::vec4(positions[i], 1.0f));
    }
    // The box is taken from the transformed vertices, so it follows pose and rotation exactly.
    // Testing it here spares an unseen mesh the lighting of its triangles, the larger share of the
    // work.
    glm::vec3 lo = worldPositions_[0], hi = worldPositions_[0];
    for (std::size_t i = 1; i < n; ++i) {
        lo = glm::min(lo, worldPositions_[i]);
        hi = glm::max(hi, worldPositions_[i]);
    }
    if (!InView(lo, hi)) return false;
    if (lowest) *lowest = lo.y;
    if (highest) *highest = hi.y;
    // The sign of a front face's winding normal against the way to the camera: the view is
    // mirrored (see camera_view.h), so the engine's front faces wind clockwise on screen.
    const float front = kFrontFaceIsClockwise ? 1.0f : -1.0f;
    const bool cullBack = cull == Cull::OutsideAndBackFaces;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.GetIndices(s);
        // Comparing `t + 2` with the size leaves out an incomplete triangle at the end, and an
        // empty list runs no step.
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            glm::vec3 p[3];
            glm::vec4 base[3], highlight[3];
            for (int k = 0; k < 3; ++k) p[k] = worldPositions_[list[t + std::size_t(k)]];
            // Dropping back faces here saves lighting triangles that GL would cull anyway. Any
            // corner can stand for the triangle, since the dot product's sign is the same at each
            // point of its plane. Faces seen exactly edge-on give 0 and are kept.
            if (cullBack && front * glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), lit_.cameraPosition - p[0]) < 0.0f)
                continue;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t i = list[t + std::size_t(k)];
                base[k] = hasColors ? colors[i] * tint : tint;
                highlight[k] = hasSpecular ? specular[i] : glm::vec4(0.0f);
            }
            EmitTriangle(vertices, indices, p, base, highlight);
        }
    }
    return true;
}

// False only when the box lies wholly outside one plane. A box past a corner of the view can still
// pass, which costs some work but cannot make a visible mesh vanish. The plane normals point
// inward and need not be unit length, as only the sign counts.
bool Renderer::InView(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const glm::vec4& plane : lit_.planes) {
        // The box's corner farthest along the plane's normal.
        const glm::vec3 far(plane.x >= 0.0f ? hi.x : lo.x, plane.y >= 0.0f ? hi.y : lo.y,
                            plane.z >= 0.0f ? hi.z : lo.z);
        // With the plane (1, 0, 0, 5) and a box ending at x = -6, the farthest corner gives -6 + 5
        // = -1, so the whole box is outside.
        if (glm::dot(glm::vec3(plane), far) + plane.w < 0.0f) return false;
    }
    return true;
}

// Appends a six-sided tube with open ends, 12 triangles, to the opaque batch. That batch is drawn
// with blending off, so the colour's alpha makes no tube see-through. There is no view test here.
void Renderer::AppendTube(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& color) {
    constexpr int kSides = 6;
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    // Points this close give no dependable axis to divide out, and a tube without thickness would
    // be only slivers.
    if (length < 1e-5f || radius <= 0.0f) return;
    const glm::vec3 d = axis / length;
    // The helper must not run parallel to the axis, or their cross product would vanish and not
    // normalize. Y serves until the axis is within about 26 degrees of vertical (cosine 0.9), then
    // X takes over.
    const glm::vec3 helper = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, d));
    const glm::vec3 v = glm::cross(d, u);  // u x v = d: angles run counter-clockwise about d
    glm::vec3 ring[kSides];
    for (int k = 0; k < kSides; ++k) {
        const float t = 6.2831853f * float(k) / float(kSides);
        ring[k] = radius * (std::cos(t) * u + std::sin(t) * v);
    }
    const glm::vec4 base[3] = {color, color, color};
    const glm::vec4 none[3] = {glm::vec4(0.0f), glm::vec4(0.0f), glm::vec4(0.0f)};
    for (int k = 0; k < kSides; ++k) {
        // The modulo joins the last side to the first. As the ring runs counter-clockwise about
        // the axis, both triangles face outward, which the opaque pass's back-face culling relies
        // on.
        const glm::vec3 o0 = ring[k], o1 = ring[(k + 1) % kSides];
        EmitTriangle(opaqueVertices_, opaqueIndices_, {a + o0, a + o1, b + o1}, base, none);
        EmitTriangle(opaqueVertices_, opaqueIndices_, {a + o0, b + o1, b + o0}, base, none);
    }
}

// Fills the opaque and transparent batches and settles two questions about the ground: whether
// this frame's must be drawn again with depth, and which mesh is the next one. Has to run after
// DrawGround, whose `groundShown_` and `groundTop_` it reads; the mesh shown there is skipped
// here, as it is already on screen.
void Renderer::BuildScene(const RenderScene& scene, const CameraView& camera) {
    const glm::vec3 forward = camera.rotation * glm::vec3(0, 0, 1);
    sortEntries_.clear();
    // The next frame's ground: the opaque convex mesh in view with the lowest top (this frame's
    // ground to begin with). The bottom of everything else drawn is gathered beside it.
    const MeshRenderer* next = groundShown_;
    // `groundTop_` can be left from an earlier frame when no ground was shown. The `!next` test
    // below then takes the first candidate whatever this holds.
    float nextTop = groundTop_;
    // Starting at infinity means that a scene with nothing but the ground counts as lying above
    // it.
    float lowestElse = std::numeric_limits<float>::infinity();
    for (const MeshRenderer* r : scene.meshes()) {
        const MeshFilter* f = r->filter();
        if (!f || !f->sharedMesh || r == groundShown_) continue;
        if (r->transparent) {
            // Distance along the view direction to the object's origin, not to its nearest point.
            // The whole object sorts by this one number.
            const float depth = glm::dot(r->placement().position() - camera.position, forward);
            sortEntries_.push_back({depth, int(sortEntries_.size()), 0, r});
            continue;
        }
        float lo = 0.0f, hi = 0.0f;
        if (!AppendMesh(opaqueVertices_, opaqueIndices_, *f->sharedMesh, r->additionalVertexStreams.get(),
                        r->placement().localToWorldMatrix(), r->color, Cull::OutsideAndBackFaces, r->jointMatrices(),
                        &lo, &hi))
            continue;
        lowestElse = std::min(lowestElse, lo);
        // Convexity matters because the ground is drawn without depth: the front faces of a convex
        // solid do not overlap each other on screen. Joint matrices could break that, so posed
        // meshes are left out. The strict comparison keeps the present ground on a tie, which
        // stops the choice from flickering.
        if (f->sharedMesh->convex() && r->jointMatrices().empty() && (!next || hi < nextTop)) {
            next = r;
            nextTop = hi;
        }
    }
    for (const SkinnedMeshRenderer* r : scene.skinnedMeshes()) {
        if (!r->sharedMesh) continue;
        if (r->transparent) {
            const float depth = glm::dot(r->placement().position() - camera.position, forward);
            sortEntries_.push_back({depth, int(sortEntries_.size()), 1, r});
            continue;
        }
        float lo = 0.0f;
        // The pose is applied before the placement, as it stands to its right in the product.
        if (AppendMesh(opaqueVertices_, opaqueIndices_, *r->sharedMesh, nullptr,
                       r->placement().localToWorldMatrix() * r->pose(), r->color, Cull::OutsideAndBackFaces, {}, &lo))
            lowestElse = std::min(lowestElse, lo);
    }
    for (const LineRenderer* line : scene.lines()) {
        const auto& points = line->points();
        const glm::mat4 toWorld = line->useWorldSpace ? glm::mat4(1.0f) : line->placement().localToWorldMatrix();
        // Writing `i + 1 < size` keeps lines of zero or one point out; `size - 1` would wrap
        // around for an empty one.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const glm::vec3 a = glm::vec3(toWorld * glm::vec4(points[i], 1.0f));
            const glm::vec3 b = glm::vec3(toWorld * glm::vec4(points[i + 1], 1.0f));
            AppendTube(a, b, line->width * 0.5f, line->color);
            // The lower end minus the radius is at or below the tube's real bottom. Erring low can
            // at most cause a needless second drawing of the ground.
            lowestElse = std::min(lowestElse, std::min(a.y, b.y) - line->width * 0.5f);
        }
    }
    // Far to near; equal depths keep registration order, so frames are reproducible. (A plain
    // sort with the order as tie-break: stable_sort takes a heap buffer every frame.)
    std::sort(sortEntries_.begin(), sortEntries_.end(), [](const SortEntry& x, const SortEntry& y) {
        // Depths 5, 9, 5 registered in that order come out as second, first, third.
        return x.depth != y.depth ? x.depth > y.depth : x.order < y.order;
    });
    // All transparent triangles go out in one draw call and blend in index order, so they have to
    // be appended in sorted order. Cull::Outside keeps their back faces, which show through the
    // front.
    for (const SortEntry& e : sortEntries_) {
        float lo = 0.0f;
        bool shown = false;
        if (e.kind == 0) {
            const auto* r = static_cast<const MeshRenderer*>(e.renderer);
            shown = AppendMesh(transparentVertices_, transparentIndices_, *r->filter()->sharedMesh,
                               r->additionalVertexStreams.get(), r->placement().localToWorldMatrix(), r->color,
                               Cull::Outside, r->jointMatrices(), &lo);
        } else {
            const auto* r = static_cast<const SkinnedMeshRenderer*>(e.renderer);
            shown = AppendMesh(transparentVertices_, transparentIndices_, *r->sharedMesh, nullptr,
                               r->placement().localToWorldMatrix() * r->pose(), r->color, Cull::Outside, {}, &lo);
        }
        if (shown) lowestElse = std::min(lowestElse, lo);
    }
    // Everything else on or above the ground's top and the camera above it: no line of sight to
    // anything drawn crosses the ground (the segment between two points above a plane stays above
    // it), so the ground hides nothing. Otherwise it is drawn again, with depth, under the rest.
    groundHides_ = groundShown_ && !(camera.position.y > groundTop_ && lowestElse >= groundTop_);
    // The choice takes effect in the next frame's DrawGround; in this frame the mesh was already
    // appended with the others. Null means the next frame starts without a separate ground.
    groundRenderer_ = next;
}

// Draws the ground before the rest of the scene is built, so that filling its large area overlaps
// with the CPU work of BuildScene. Leaves `groundShown_` null when there is no usable ground, and
// BuildScene then treats each mesh alike.
void Renderer::DrawGround(const RenderScene& scene, const glm::mat4& viewProj, FrameStats& stats) {
    groundShown_ = nullptr;
    groundHides_ = false;
    groundVertices_.clear();
    groundIndices_.clear();
    // Last frame's choice, if it is still among the meshes (compared by address only: it may be gone).
    const auto& meshes = scene.meshes();
    // The pointer is not followed until it is found in the list, which holds live renderers.
    if (!groundRenderer_ || std::find(meshes.begin(), meshes.end(), groundRenderer_) == meshes.end()) return;
    const MeshRenderer* r = groundRenderer_;
    const MeshFilter* f = r->filter();
    // All conditions are asked again: the renderer may have changed since it was chosen, or a new
    // one may have taken over the old one's address.
    if (!f || !f->sharedMesh || r->transparent || !f->sharedMesh->convex() || !r->jointMatrices().empty()) return;
    if (!AppendMesh(groundVertices_, groundIndices_, *f->sharedMesh, r->additionalVertexStreams.get(),
                    r->placement().localToWorldMatrix(), r->color, Cull::OutsideAndBackFaces, {}, nullptr, &groundTop_))
        return;
    // Set even if no triangle faces the camera. BuildScene then skips the mesh, which loses
    // nothing, as appending it again would yield no triangles either.
    groundShown_ = r;
    if (groundIndices_.empty()) return;
    // With the depth test off GL writes no depth either, so whatever follows paints over the
    // ground regardless of distance. Render makes up for it when `groundHides_` is set.
    UseOpaqueLit(viewProj, groundVao_, /*depth=*/false);
    // The vertex array brings its element buffer along but not the array buffer binding, so Stream
    // needs this one bound by hand.
    gl_.BindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    Stream(gl_, GL_ARRAY_BUFFER, groundVboBytes_, groundVertices_.data(), groundVertices_.size() * sizeof(Vertex3D));
    Stream(gl_, GL_ELEMENT_ARRAY_BUFFER, groundIboBytes_, groundIndices_.data(),
           groundIndices_.size() * sizeof(std::uint32_t));
    gl_.DrawElements(GL_TRIANGLES, GLsizei(groundIndices_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += int(groundIndices_.size() / 3);
    // The rasteriser's threads fill the ground while this one builds the rest.
    gl_.Flush();
}

// Sets all the state the opaque passes depend on, because the interface pass of the frame before
// leaves blending on and depth testing and culling off.
void Renderer::UseOpaqueLit(const glm::mat4& viewProj, GLuint vao, bool depth) {
    gl_.UseProgram(litProgram_);
    gl_.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl_.BindVertexArray(vao);
    if (depth) {
        gl_.Enable(GL_DEPTH_TEST);
        // Less-or-equal lets a later triangle win at equal depth, for instance one lying flat on
        // the redrawn ground.
        gl_.DepthFunc(GL_LEQUAL);
    } else {
        gl_.Disable(GL_DEPTH_TEST);
    }
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.FrontFace(kFrontFaceIsClockwise ? GL_CW : GL_CCW);  // the view is mirrored
}

// Appends one textured quad per visible glyph, all as a single interface piece. `origin` is the
// start of the baseline. The smoothing width grows as text shrinks: at half the bake height a
// screen pixel spans two bake pixels, so it is 1.6 times the field's change per bake pixel.
void Renderer::AppendGlyphs(std::string_view chars, glm::vec2 origin, float size, const std::uint8_t (&color)[4],
                            const std::uint8_t (&outline)[4], float outlineEdge) {
    // The field changes by fieldPerPixel for each bake pixel; a screen pixel spans
    // bake / size of those. Smoothing over about 0.8 of that either side of the edge gives the
    // pixel-wide ramp a screen-space derivative would, without the derivative's cost per pixel.
    const float aaWidth =
        std::max(0.8f * font_->fieldPerPixel() * font_->bakePixelHeight() / std::max(size, 1e-3f), 1e-4f);
    BeginUiPiece(true);
    float pen = 0.0f;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < chars.size();) {
        // DecodeUtf8 moves `i` past the character it read, which is what advances this loop.
        const std::uint32_t cp = FontAtlas::DecodeUtf8(chars, i);
        const FontAtlas::GlyphQuad g = font_->Glyph(cp, size, pen, previous);
        // Stored before blanks are skipped, so the glyph after a space is placed with the space as
        // its predecessor.
        previous = cp;
        if (g.p1.x <= g.p0.x || g.p1.y <= g.p0.y) continue;  // blanks
        const auto base = static_cast<std::uint32_t>(uiVertices_.size());
        const glm::vec2 corners[4] = {{g.p0.x, g.p0.y}, {g.p1.x, g.p0.y}, {g.p1.x, g.p1.y}, {g.p0.x, g.p1.y}};
        const glm::vec2 uvs[4] = {{g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
        for (int k = 0; k < 4; ++k) {
            VertexUi& v = uiVertices_.emplace_back();
            v.position = origin + corners[k];
            v.uv = uvs[k];
            std::copy(color, color + 4, v.color);
            std::copy(outline, outline + 4, v.outline);
            v.params = glm::vec4(-1.0f, 0.5f, outlineEdge, aaWidth);
        }
        uiIndices_.insert(uiIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    EndUiPiece();
}

// Notes where the next piece's vertices and indices begin. Each call is paired with EndUiPiece,
// and pieces cannot nest, since the end applies to the last one opened.
void Renderer::BeginUiPiece(bool text) {
    uiPieces_.push_back({text, std::uint32_t(uiVertices_.size()), std::uint32_t(uiIndices_.size()), 0, {}, {}, 0});
}

// Closes the last piece, taking everything appended since its start as its own. A piece without
// indices, such as a text of blanks, is removed so that it cannot force an extra run. The bounds
// gathered here are what BatchUi tests for overlap.
void Renderer::EndUiPiece() {
    UiPiece& piece = uiPieces_.back();
    piece.indexCount = std::uint32_t(uiIndices_.size()) - piece.firstIndex;
    if (piece.indexCount == 0) {
        uiPieces_.pop_back();
        return;
    }
    piece.lo = piece.hi = uiVertices_[piece.firstVertex].position;
    for (std::size_t i = piece.firstVertex + 1; i < uiVertices_.size(); ++i) {
        piece.lo = glm::min(piece.lo, uiVertices_[i].position);
        piece.hi = glm::max(piece.hi, uiVertices_[i].position);
    }
}

// Groups pieces that use the same program into runs, without letting one slip beneath a piece it
// should cover. Two separate buttons with labels arrive as shape, text, shape, text; both shapes
// land in run 0 and both labels in run 1, so two draw calls do instead of four. Each piece is
// compared with all earlier ones, so the cost grows with the square of their number.
void Renderer::BatchUi() {
    uiRuns_.clear();
    for (std::size_t i = 0; i < uiPieces_.size(); ++i) {
        UiPiece& piece = uiPieces_[i];
        int after = 0;  // the last run holding an earlier piece under this one
        for (std::size_t j = 0; j < i; ++j) {
            const UiPiece& under = uiPieces_[j];
            // The cheap run comparison comes first and spares most overlap tests once a late run
            // is found. Boxes that merely touch do not count as overlapping.
            if (under.batch > after && under.lo.x < piece.hi.x && piece.lo.x < under.hi.x && under.lo.y < piece.hi.y &&
                piece.lo.y < under.hi.y)
                after = under.batch;
        }
        // The run of the piece beneath may itself be reused if the program matches, because
        // indices are copied in painting order within a run.
        auto run = std::size_t(after);
        while (run < uiRuns_.size() && uiRuns_[run].text != piece.text) ++run;
        if (run == uiRuns_.size()) uiRuns_.push_back({piece.text, 0, 0});
        piece.batch = int(run);
        uiRuns_[run].indexCount += piece.indexCount;
    }
    // Running totals give each run its place in the shared index list: counts of 12 and 30 start
    // at 0 and 12, for 42 in all.
    std::uint32_t next = 0;
    for (UiRun& run : uiRuns_) {
        run.firstIndex = next;
        next += run.indexCount;
        run.indexCount = 0;  // counted again as the pieces are copied in
    }
    uiBatchedIndices_.resize(next);
    // Only the indices are regrouped. They refer to positions in the one vertex list, so the
    // vertices can stay where they are.
    for (const UiPiece& piece : uiPieces_) {
        UiRun& run = uiRuns_[std::size_t(piece.batch)];
        std::copy_n(uiIndices_.begin() + piece.firstIndex, piece.indexCount,
                    uiBatchedIndices_.begin() + run.firstIndex + run.indexCount);
        run.indexCount += piece.indexCount;
    }
}

namespace {

// Where a radial fill of `amount` (0 to 1 of a turn, clockwise from the top) ends, as the shape
// shader's pseudo-angle: for a direction (x, y), r = x / (|x| + |y|) runs from -1 to 1 over the
// upper half, 2 - r and -2 - r continue it over the lower one, and negative values take 4 more,
// giving 0 to 4 in the same order as the angle. Above 4 nothing is cut.
float RadialEnd(bool radial, float amount) {
    // 5 lies beyond the largest pseudo-angle, 4, so a full or non-radial fill is left whole.
    if (!radial || amount >= 1.0f) return 5.0f;
    float angle = 6.2831853f * amount;
    if (angle > 3.14159265f) angle -= 6.2831853f;
    // Sine for x and cosine for y make the angle start at the top and run clockwise.
    const float x = std::sin(angle), y = std::cos(angle);
    const float r = x / std::max(std::abs(x) + std::abs(y), 1e-6f);
    // A fill of 0.125 has x = y, so r = 0.5 and the end is 0.5. At 0.375, x is about 0.71 and y
    // about -0.71: r is again 0.5, but the lower half turns it into 2 - 0.5 = 1.5. At 0.75, r is
    // -1 and becomes 3.
    float turn = y >= 0.0f ? r : (x >= 0.0f ? 2.0f - r : -2.0f - r);
    if (turn < 0.0f) turn += 4.0f;
    return turn;
}

}  // namespace

// Asks PlaceText for the size and baseline, turns the outline's width from pixels into a field
// value, and passes the rest to AppendGlyphs. Without an outline the edge stays at -1 and its
// colour at zero.
void Renderer::AppendText(const UiText& text, std::string_view chars, glm::vec2 min, glm::vec2 max) {
    const TextPlacement placed = PlaceText(*font_, text, chars, min, max, glm::vec2(float(width_), float(height_)));
    const float size = placed.pixelHeight;
    const float scale = size / font_->bakePixelHeight();
    const float x = placed.origin.x, baseline = placed.origin.y;
    std::uint8_t color[4], outline[4] = {0, 0, 0, 0};
    float outlineEdge = -1.0f;
    if (text.outline.w > 0.0f) {
        // An outline of about a fourteenth of the size (at least 1.5 pixels), as far as the
        // field reaches, under the glyphs.
        const float pixels = std::max(1.5f, size * 0.07f);
        // Dividing by the scale turns screen pixels into bake pixels. For size 40 from a bake
        // height of 80, the outline is 40 * 0.07 = 2.8 screen pixels, or 5.6 bake pixels if the
        // field reaches that far. Below a size of about 21 the minimum of 1.5 applies.
        const float bakePixels = std::min(pixels / scale, font_->maxOutlinePixels());
        // A fading text fades its outline with it.
        ToBytes(glm::vec4(glm::vec3(text.outline), text.outline.w * text.color.w), outline);
        // The glyph's edge is at 0.5 and the field falls off outward, so a lower threshold draws a
        // wider shape.
        outlineEdge = 0.5f - bakePixels * font_->fieldPerPixel();
    }
    ToBytes(text.color, color);
    AppendGlyphs(chars, {x, baseline}, size, color, outline, outlineEdge);
}

// Turns the draw list into pieces in list order, which is the painting order, and batches them at
// the end. Items that would show nothing are skipped before a piece is opened.
void Renderer::BuildUi(const UiDrawList& ui, const CameraView& camera) {
    const glm::vec2 screen{float(width_), float(height_)};
    for (const UiDrawList::Item& item : ui.items()) {
        if (item.kind == UiDrawList::Item::Kind::Text) {
            const UiText& t = ui.text(item.index);
            if (t.worldAnchored) {
                const glm::vec3 p = camera.WorldToScreen(t.worldPoint, screen);
                if (p.z <= 0.0f) continue;
                // Passing the same point as both corners places the text in a rectangle of no
                // size, that is, about the projected point.
                AppendText(t, ui.chars(t), {p.x, p.y}, {p.x, p.y});
            } else {
                AppendText(t, ui.chars(t), t.min, t.max);
            }
            continue;
        }
        const UiQuad& q = ui.quad(item.index);
        const glm::vec2 centre = (q.min + q.max) * 0.5f;
        glm::vec2 half = (q.max - q.min) * 0.5f;
        if (half.x <= 0.0f || half.y <= 0.0f) continue;
        float radius = 0.0f;
        // A corner cannot be rounder than half the shorter side: a 100 by 20 quad asking for 30
        // gets 10.
        if (q.shape == UiShape::RoundedRectangle) radius = std::min({q.cornerRadius, half.x, half.y});
        if (q.shape == UiShape::Circle) {
            radius = std::min(half.x, half.y);
            // A circle in an oblong quad shrinks to the largest one that fits, about the same
            // centre.
            half = glm::vec2(radius);
        }
        const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
        glm::vec2 lo = centre - half, hi = centre + half;
        // Straight fills are made by cutting the geometry: from x = 10 with a half width of 50, an
        // amount of 0.3 ends at 10 + 100 * 0.3 = 40.
        if (q.fill == UiFill::Horizontal) hi.x = lo.x + 2.0f * half.x * amount;
        if (q.fill == UiFill::Vertical) hi.y = lo.y + 2.0f * half.y * amount;
        if (hi.x <= lo.x || hi.y <= lo.y || (q.fill == UiFill::Radial && amount <= 0.0f)) continue;
        // The shader gets the uncut half size, and `uv` below is measured from the uncut centre. A
        // partial fill therefore keeps its corners where the full shape has them and ends in a
        // straight edge.
        const glm::vec4 params(half, radius, RadialEnd(q.fill == UiFill::Radial, amount));
        std::uint8_t color[4];
        ToBytes(q.color, color);
        BeginUiPiece(false);
        const auto base = static_cast<std::uint32_t>(uiVertices_.size());
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        for (const glm::vec2& c : corners) {
            VertexUi& v = uiVertices_.emplace_back();
            v.position = c;
            v.uv = c - centre;
            std::copy(color, color + 4, v.color);
            std::fill(v.outline, v.outline + 4, std::uint8_t{0});
            v.params = params;
        }
        uiIndices_.insert(uiIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        EndUiPiece();
    }
    // Needs the complete list, as it compares pieces with one another.
    BatchUi();
}

// ------------------------------------------------------------------ frame

FrameStats Renderer::Render(const RenderScene* scene, const CameraView& camera, const LightSettings& light,
                            const UiDrawList* ui) {
    FrameStats stats;
    // Clearing keeps the vectors' storage, so a frame no larger than earlier ones does not
    // allocate here.
    opaqueVertices_.clear();
    opaqueIndices_.clear();
    transparentVertices_.clear();
    transparentIndices_.clear();
    uiVertices_.clear();
    uiIndices_.clear();
    uiPieces_.clear();
    uiRuns_.clear();
    lit_.cameraPosition = camera.position;
    // The light's direction is the way the light travels, so it is reversed for shading. It must
    // not be zero, as it is normalized.
    lit_.towardLight = -glm::normalize(light.direction);
    lit_.lightColor = light.color;
    lit_.ambient = light.ambient;
    const glm::mat4 viewProj = camera.Projection(float(width_) / float(height_)) * camera.View();
    for (int i = 0; i < 3; ++i) {  // the clip volume's planes, |x|, |y|, |z| <= w, in world space
        // glm indexes by column first, so this gathers row `i`. A point is inside when -w <= x <=
        // w, which gives the two planes w + x >= 0 and w - x >= 0, both facing inward as InView
        // expects.
        const glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
        const glm::vec4 w(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
        lit_.planes[2 * i] = w + row;
        lit_.planes[2 * i + 1] = w - row;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.Viewport(0, 0, width_, height_);
    // GL's clear obeys the depth mask, so writing has to be on for the depth buffer to be cleared.
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(camera.clearColor.x, camera.clearColor.y, camera.clearColor.z, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Reset here too, because DrawGround does not run without a scene, and a flag left from the
    // last frame would redraw an old ground.
    groundShown_ = nullptr;
    groundHides_ = false;
    if (scene) {
        DrawGround(*scene, viewProj, stats);
        BuildScene(*scene, camera);
    }
    // With the ground's top at 0 and the camera above it, an object whose bottom is at 0 needs no
    // redraw, while one reaching down to -0.2 does. The buffers still hold the ground, so nothing
    // is uploaded again, and its triangles are not counted twice.
    if (groundHides_ && !groundIndices_.empty()) {
        UseOpaqueLit(viewProj, groundVao_, /*depth=*/true);
        gl_.DrawElements(GL_TRIANGLES, GLsizei(groundIndices_.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }

    // Both 3D passes share one stream: opaque vertices first, then the transparent ones.
    const std::size_t opaqueCount = opaqueIndices_.size();
    // Transparent indices count from 0 in their own list, so they are shifted past the opaque
    // vertices: after 300 of those, index 0 becomes 300. `opaqueCount` is taken beforehand to mark
    // where the second part starts.
    if (!transparentIndices_.empty()) {
        const auto shift = static_cast<std::uint32_t>(opaqueVertices_.size());
        opaqueVertices_.insert(opaqueVertices_.end(), transparentVertices_.begin(), transparentVertices_.end());
        for (std::uint32_t i : transparentIndices_) opaqueIndices_.push_back(i + shift);
    }
    if (!opaqueIndices_.empty()) {
        UseOpaqueLit(viewProj, sceneVao_, /*depth=*/true);
        gl_.BindBuffer(GL_ARRAY_BUFFER, sceneVbo_);
        Stream(gl_, GL_ARRAY_BUFFER, sceneVboBytes_, opaqueVertices_.data(), opaqueVertices_.size() * sizeof(Vertex3D));
        Stream(gl_, GL_ELEMENT_ARRAY_BUFFER, sceneIboBytes_, opaqueIndices_.data(),
               opaqueIndices_.size() * sizeof(std::uint32_t));
        if (opaqueCount) {
            gl_.DrawElements(GL_TRIANGLES, GLsizei(opaqueCount), GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        // The draw starts at a byte offset into the index buffer, which GL takes as a pointer:
        // after 900 opaque indices of four bytes, that is 3600.
        if (const std::size_t count = opaqueIndices_.size() - opaqueCount) {
            gl_.Disable(GL_CULL_FACE);
            gl_.Enable(GL_BLEND);
            gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against the opaque depth, but writing their
            // own would let one hide another that should show through it.
            gl_.DepthMask(GL_FALSE);
            gl_.DrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(opaqueCount * sizeof(std::uint32_t)));
            gl_.DepthMask(GL_TRUE);
            ++stats.drawCalls;
        }
        stats.triangles += int(opaqueIndices_.size() / 3);
    }
    if (ui) {
        // The 3D passes go to the rasteriser now, so that its threads fill them while this one
        // builds and hands over the interface.
        if (stats.drawCalls) gl_.Flush();
        BuildUi(*ui, camera);
    }
    // With no interface given, this list is empty from the clearing above, and the batched indices
    // left from an earlier frame are not drawn.
    if (!uiIndices_.empty()) {
        const float screen[2] = {float(width_), float(height_)};
        // A uniform belongs to the program in use when it is set. Both programs get theirs before
        // the loop, which then has only to switch between them.
        gl_.UseProgram(uiShapeProgram_);
        gl_.Uniform2fv(uShapeScreen_, 1, screen);
        gl_.UseProgram(uiTextProgram_);
        gl_.Uniform2fv(uTextScreen_, 1, screen);
        gl_.Uniform1i(uAtlas_, 0);
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.BindTexture(GL_TEXTURE_2D, fontTexture_);
        gl_.BindVertexArray(uiVao_);
        gl_.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        Stream(gl_, GL_ARRAY_BUFFER, uiVboBytes_, uiVertices_.data(), uiVertices_.size() * sizeof(VertexUi));
        Stream(gl_, GL_ELEMENT_ARRAY_BUFFER, uiIboBytes_, uiBatchedIndices_.data(),
               uiBatchedIndices_.size() * sizeof(std::uint32_t));
        // The interface lies over the whole scene in painting order, so neither depth nor winding
        // may remove any of it.
        gl_.Disable(GL_DEPTH_TEST);
        gl_.Disable(GL_CULL_FACE);
        gl_.Enable(GL_BLEND);
        gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the programs write premultiplied colour
        // Runs are drawn in the order BatchUi made them, which keeps covering pieces above the
        // ones they cover.
        for (const UiRun& run : uiRuns_) {
            if (run.indexCount == 0) continue;
            gl_.UseProgram(run.text ? uiTextProgram_ : uiShapeProgram_);
            gl_.DrawElements(GL_TRIANGLES, GLsizei(run.indexCount), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(std::size_t(run.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
        }
        stats.triangles += int(uiIndices_.size() / 3);
    }
    gl_.BindVertexArray(0);
    // Nothing swaps our own target, and a swap is what hands a frame to the driver. Unflushed,
    // Mesa's software rasteriser keeps binning frame after frame without drawing or freeing any
    // of them (about 60 KB for each light frame, without bound).
    if (fbo_) gl_.Flush();
    return stats;
}

// Returns the current target as tightly packed RGBA, four bytes per pixel, top row first. GL
// finishes the pending drawing before it hands over the pixels, so the call can stall.
std::vector<std::uint8_t> Renderer::ReadPixels() {
    std::vector<std::uint8_t> rows(std::size_t(width_) * std::size_t(height_) * 4);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images are stored top row first.
    const std::size_t stride = std::size_t(width_) * 4;
    std::vector<std::uint8_t> out(rows.size());
    // Row y comes from GL row height - 1 - y: in an image three rows high, the first is GL's row
    // 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(rows.data() + std::size_t(height_ - 1 - y) * stride, stride, out.data() + std::size_t(y) * stride);
    // Blending leaves varying alpha in the target. Setting it to 255 makes the picture opaque
    // wherever it is viewed.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace engine::render
