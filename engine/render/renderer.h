#pragma once
// Renderer: draws a RenderScene and a UiDrawList with OpenGL ES 3.0 (or GL 3.3 core) through a
// loaded GlApi. Needs a current context for its whole life, destruction included: it frees every
// GL object it made before the context goes away.
//
// One frame, in order:
//   1. opaque pass: every opaque mesh, skinned mesh and line tube, lit and flat-shaded (base
//      colour from vertex colours, specular from channel 2, one directional light plus ambient);
//   2. transparent pass: transparent meshes back to front, blended, depth test on, no writes;
//   3. user-interface pass: shapes and text in screen pixels.
// The vertices of each pass are transformed to world space and lit per face on the CPU (every
// triangle gets its own three vertices), then streamed as one batch: a frame costs a handful of
// draw calls however many objects it shows, and the fragment work is a plain colour, which keeps
// a software rasteriser fast.

#include "engine/core/result.h"
#include "engine/render/camera_view.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_api.h"
#include "engine/render/ui_draw_list.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

class RenderScene;
class Mesh;
class MeshRenderer;

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

class Renderer {
  public:
    static Result<std::unique_ptr<Renderer>> Create(GlApi& gl, const std::string& fontPath);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Frames go into an offscreen colour + depth target of this size (tests, benchmarks, the
    // offscreen window). Each frame drawn into it is flushed to the driver at the end of Render,
    // as a buffer swap would; reading it back waits for it.
    Result<void> UseOffscreenTarget(int width, int height);
    // Frames go to the window's framebuffer; call again when the drawable size changes.
    void UseWindowTarget(int drawableWidth, int drawableHeight);
    glm::ivec2 targetSize() const { return {width_, height_}; }

    // `scene` and `ui` may be null.
    FrameStats Render(const RenderScene* scene, const CameraView& camera, const LightSettings& light,
                      const UiDrawList* ui);

    // The last frame as RGBA8 rows from top to bottom, alpha forced to 255 (what was drawn, not
    // what blending left in the alpha channel).
    std::vector<std::uint8_t> ReadPixels();
    // ReadPixels written as a PNG file.
    Result<void> SaveScreenshot(const std::string& path);

    const FontAtlas& font() const { return *font_; }
    GlApi& gl() { return gl_; }

  private:
    struct Vertex3D {
        glm::vec3 position;     // world space
        std::uint8_t color[4];  // the lit colour of its face, RGBA8
    };
    struct VertexUi {
        glm::vec2 position;  // pixels, origin bottom-left
        glm::vec2 uv;        // atlas uv (text) or pixels from the shape's centre (shapes)
        std::uint8_t color[4];
        std::uint8_t outline[4];  // text: the outline's colour (unused where params.z < 0)
        glm::vec4 params;         // shapes: half size, corner radius, the radial fill's end (see shaders.h);
                                  // text: x < 0, y the glyph's field edge, z the outline's edge (below
                                  // y) or -1 for none, w the anti-aliasing half-width in field units
    };
    // One item of the user interface as drawn: its quads' indices and the box they cover (pixels).
    struct UiPiece {
        bool text;
        std::uint32_t firstVertex, firstIndex, indexCount;
        glm::vec2 lo, hi;
        int batch;
    };
    // A stretch of the batched indices drawn by one program.
    struct UiRun {
        bool text;
        std::uint32_t firstIndex, indexCount;
    };
    struct SortEntry {
        float depth;
        int order;  // registration order, the tie-break
        int kind;   // 0 mesh renderer, 1 skinned
        const void* renderer;
    };

    explicit Renderer(GlApi& gl) : gl_(gl) {}
    Result<void> Init(const std::string& fontPath);
    void FreeTarget();
    void BuildScene(const RenderScene& scene, const CameraView& camera);
    void BuildUi(const UiDrawList& ui, const CameraView& camera);
    // Which triangles of a mesh reach the batch. A mesh whose world box lies wholly outside the
    // view is skipped; in the opaque pass, where the device culls back faces, triangles facing
    // away from the camera are left out before they are lit (same pixels, less work).
    enum class Cull { Outside, OutsideAndBackFaces };
    // Returns whether the mesh is in view; `lowest` takes the bottom of its world box.
    bool AppendMesh(std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices, const Mesh& mesh,
                    const Mesh* streams, const glm::mat4& toWorld, const glm::vec4& tint, Cull cull,
                    std::span<const glm::mat4> joints = {}, float* lowest = nullptr, float* highest = nullptr);
    // False when the box [lo, hi] (world space) is outside one of the view's six planes.
    bool InView(const glm::vec3& lo, const glm::vec3& hi) const;
    // Appends one triangle with its own three vertices, lit flat on the CPU (face normal,
    // directional light, ambient and a Blinn-Phong highlight from the specular colour).
    void EmitTriangle(std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices, const glm::vec3 (&p)[3],
                      const glm::vec4 (&base)[3], const glm::vec4 (&specular)[3]);
    void AppendTube(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec4& color);
    void AppendText(const UiText& text, std::string_view chars, glm::vec2 min, glm::vec2 max);
    // The glyph quads of a text: the glyphs filled with `color` above the distance field's 0.5,
    // and, where `outlineEdge` >= 0, a band of `outline` between that lower threshold and the
    // glyphs, both from one sample of the field (one quad per glyph, not two stacked).
    void AppendGlyphs(std::string_view chars, glm::vec2 origin, float size, const std::uint8_t (&color)[4],
                      const std::uint8_t (&outline)[4], float outlineEdge);

    GlApi& gl_;
    std::unique_ptr<FontAtlas> font_;
    // The ground: a convex mesh that lies wholly below everything else drawn, seen from above,
    // hides nothing, so it is drawn first without the depth buffer (writing depth is most of what
    // the software rasteriser spends on a floor that fills the screen) and handed to the
    // rasteriser before the rest is even built. Which mesh it is comes from the frame before (the
    // opaque convex mesh in view with the lowest top); whether it hid nothing is known once the
    // rest is built, and where something reaches below its top it is drawn again with depth
    // under the rest, so the picture is the same either way.
    void DrawGround(const RenderScene& scene, const glm::mat4& viewProj, FrameStats& stats);
    // The lit program with the view on `vao`, opaque: no blending, back faces culled, depth
    // tested (less or equal) or not at all.
    void UseOpaqueLit(const glm::mat4& viewProj, GLuint vao, bool depth);
    const MeshRenderer* groundRenderer_ = nullptr;  // chosen last frame; compared by address only
    const MeshRenderer* groundShown_ = nullptr;     // drawn this frame (left out of the rest)
    float groundTop_ = 0.0f;                        // its world box's top, metres
    bool groundHides_ = false;                      // something reaches below it: draw it again
    std::vector<Vertex3D> groundVertices_;
    std::vector<std::uint32_t> groundIndices_;
    GLuint groundVao_ = 0, groundVbo_ = 0, groundIbo_ = 0;
    std::size_t groundVboBytes_ = 0, groundIboBytes_ = 0;
    std::vector<UiPiece> uiPieces_;
    std::vector<UiRun> uiRuns_;
    std::vector<std::uint32_t> uiBatchedIndices_;
    // Brackets the quads of one item of the user interface.
    void BeginUiPiece(bool text);
    void EndUiPiece();
    // Sorts the pieces into as few runs of one program as painting in the items' order allows:
    // a piece goes into the first run of its kind that comes after every run holding an earlier
    // piece it overlaps (pieces that do not overlap can be drawn in either order).
    void BatchUi();

    GLuint litProgram_ = 0, uiTextProgram_ = 0, uiShapeProgram_ = 0;
    GLint uViewProj_ = -1;
    GLint uTextScreen_ = -1, uShapeScreen_ = -1, uAtlas_ = -1;
    GLuint sceneVao_ = 0, sceneVbo_ = 0, sceneIbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    GLuint fontTexture_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    std::size_t sceneVboBytes_ = 0, sceneIboBytes_ = 0, uiVboBytes_ = 0, uiIboBytes_ = 0;
    int width_ = 1, height_ = 1;

    // The light of the frame being built, in world space.
    struct LitFrame {
        glm::vec4 planes[6]{};  // the view's planes, (normal, offset): inside where dot >= 0
        glm::vec3 cameraPosition{0.0f};
        glm::vec3 towardLight{0, 1, 0};  // unit vector from a surface towards the light
        glm::vec3 lightColor{1.0f};
        glm::vec3 ambient{0.0f};
    } lit_;

    // Per-frame storage, reused.
    std::vector<glm::vec3> worldPositions_;
    std::vector<Vertex3D> opaqueVertices_, transparentVertices_;
    std::vector<std::uint32_t> opaqueIndices_, transparentIndices_;
    std::vector<VertexUi> uiVertices_;
    std::vector<std::uint32_t> uiIndices_;
    std::vector<SortEntry> sortEntries_;
};

}  // namespace engine::render
