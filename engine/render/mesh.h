#pragma once
// Mesh: vertex streams and sub-meshes, kept in main memory and readable at all times. A mesh knows
// nothing of the graphics device: the renderer uploads it when its data version changes, so the
// recolouring code and its tests run without a GL context.
//
// Streams (one entry per vertex, in the mesh's local space):
//   positions  metres
//   normals    unit vectors (optional; the lit pass shades flat from the triangle itself)
//   colors     the vertex-colour stream, linear RGBA in 0..1: the base colour
//   uv2        texture-coordinate channel 2, four components: the specular colour (r, g, b, a)
//   joints     the joint each vertex moves with, an index into jointNames() (optional; a rigid-
//              part rig: at most kMaxJoints joints, one matrix each, no blending between joints)
// Sub-meshes are triangle lists of vertex indices; a vertex may belong to several of them.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

// The most joints a rigged mesh has (and a renderer takes matrices for).
inline constexpr int kMaxJoints = 8;

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // A new mesh with the same streams and sub-meshes (a fresh data version, not yet uploaded).
    std::shared_ptr<Mesh> Copy() const;

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }

    // ---- streams ----
    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<glm::vec4>& uv2() const { return uv2_; }
    const std::vector<std::uint8_t>& joints() const { return joints_; }
    const std::vector<std::string>& jointNames() const { return jointNames_; }

    // Replaces the positions. Other streams whose size no longer matches are dropped, and
    // sub-meshes are kept (the caller keeps their indices in range).
    void SetPositions(std::vector<glm::vec3> positions);
    void SetNormals(std::vector<glm::vec3> normals);  // size must match the vertex count
    void SetColors(std::vector<glm::vec4> colors);    // size must match the vertex count
    // Texture-coordinate channel `channel` as four-component vectors. Only channel 2 is kept
    // (the one the lit pass reads); other channels are accepted and ignored.
    void SetUVs(int channel, std::vector<glm::vec4> uvs);
    // The rig: joint names (at most kMaxJoints) and one index into them per vertex; both empty
    // for a mesh that is not rigged.
    void SetJoints(std::vector<std::string> names, std::vector<std::uint8_t> perVertex);

    // True for a closed convex solid (the primitives box, sphere, capsule, cylinder and cone): its
    // faces towards a viewer never overlap one another, so it needs no depth test against itself.
    // Any change to the positions or the triangles clears it.
    bool convex() const { return convex_; }
    void MarkConvex() { convex_ = true; }

    // ---- sub-meshes ----
    const std::vector<std::uint32_t>& GetIndices(int subMesh) const;
    void SetSubMeshCount(int count);
    void SetIndices(int subMesh, std::vector<std::uint32_t> indices);
    // Appends `other` transformed by `transform` (normals by its inverse transpose). Each of its
    // sub-meshes becomes a new sub-mesh, or, with `intoSubMesh` >= 0, is merged into that one.
    // The rig is dropped (BuildParts rigs the whole mesh once its parts are in).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f), int intoSubMesh = -1);
    // Fills the vertex-colour stream with one colour per sub-mesh (a vertex shared by several
    // takes the later one) and channel 2 with `specular`, for meshes built in code.
    void PaintSubMeshes(std::span<const glm::vec4> baseColors, const glm::vec4& specular);

    // ---- device upload ----
    // Hands the current data to the graphics device. The data always stays readable here, so
    // later recolours can rewrite it. The renderer streams every drawn mesh into one batch per
    // frame straight from these arrays, so an upload is a version stamp that tells what the
    // device shows; `uploadCount` lets tests and tools see that an upload happened.
    void UploadMeshData();
    std::uint64_t uploadCount() const { return uploadCount_; }

    // A process-wide id, stable for the mesh's life (device caches key on it).
    std::uint64_t id() const { return id_; }

  private:
    static std::uint64_t NextId();

    std::string name_;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colors_;
    std::vector<glm::vec4> uv2_;
    std::vector<std::uint8_t> joints_;
    std::vector<std::string> jointNames_;
    std::vector<std::vector<std::uint32_t>> subMeshes_;
    std::uint64_t uploadCount_ = 0;
    std::uint64_t id_ = NextId();
    bool convex_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine::render
