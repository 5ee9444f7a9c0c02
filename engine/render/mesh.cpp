/*
 * Fills, joins and recolours a mesh's vertex streams and triangle lists in main memory. The length
 * of the position stream is the vertex count, and every other stream is either empty or exactly
 * that long, so positions go in first and the rest is checked against them. Changes to positions
 * or triangles clear the convex mark, so a builder sets that mark last.
 */
#include "engine/render/mesh.h"
#include "engine/core/assert.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <atomic>

namespace engine::render {

// Atomic, so meshes made on different threads still get distinct ids. The first id is 1.
std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The member-wise copy also takes the source's id, so the copy needs a new one or caches keyed on
// the id would mix the two meshes up. The convex mark carries over, as the shape is the same.
std::shared_ptr<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>(*this);
    copy->id_ = NextId();
    copy->uploadCount_ = 0;
    return copy;
}

void Mesh::SetPositions(std::vector<glm::vec3> positions) {
    positions_ = std::move(positions);
    convex_ = false;
    const std::size_t n = positions_.size();
    // A stream survives if its length still fits: replacing 24 positions by 24 others keeps the
    // colours, while going to 30 drops them.
    if (normals_.size() != n) normals_.clear();
    if (colors_.size() != n) colors_.clear();
    if (uv2_.size() != n) uv2_.clear();
    if (joints_.size() != n) {
        joints_.clear();
        jointNames_.clear();
    }
}

void Mesh::SetJoints(std::vector<std::string> names, std::vector<std::uint8_t> perVertex) {
    GA_ASSERT(names.size() <= std::size_t(kMaxJoints), "a rig has at most kMaxJoints joints");
    GA_ASSERT(perVertex.empty() || perVertex.size() == positions_.size(), "one joint per vertex, or none");
    for ([[maybe_unused]] std::uint8_t j : perVertex) GA_ASSERT(j < names.size(), "a vertex names a joint");
    // Runs before the move below, which would leave perVertex empty. Names without per-vertex
    // indices are dropped, so both are set or neither is.
    jointNames_ = perVertex.empty() ? std::vector<std::string>{} : std::move(names);
    joints_ = std::move(perVertex);
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    GA_ASSERT(normals.empty() || normals.size() == positions_.size(), "one normal per vertex, or none");
    normals_ = std::move(normals);
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    GA_ASSERT(colors.empty() || colors.size() == positions_.size(), "one colour per vertex, or none");
    colors_ = std::move(colors);
}

void Mesh::SetUVs(int channel, std::vector<glm::vec4> uvs) {
    if (channel != 2) return;
    GA_ASSERT(uvs.empty() || uvs.size() == positions_.size(), "one texture coordinate per vertex, or none");
    uv2_ = std::move(uvs);
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
    GA_ASSERT(subMesh >= 0 && subMesh < subMeshCount(), "sub-mesh index out of range");
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

// Growing adds empty triangle lists. Shrinking discards the last lists but leaves their vertices
// in the streams.
void Mesh::SetSubMeshCount(int count) {
    GA_ASSERT(count >= 0, "a sub-mesh count cannot be negative");
    subMeshes_.resize(static_cast<std::size_t>(count));
    convex_ = false;
}

void Mesh::SetIndices(int subMesh, std::vector<std::uint32_t> indices) {
    GA_ASSERT(subMesh >= 0 && subMesh < subMeshCount(), "sub-mesh index out of range");
    for ([[maybe_unused]] std::uint32_t i : indices) GA_ASSERT(i < positions_.size(), "an index names a vertex");
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    convex_ = false;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, int intoSubMesh) {
    convex_ = false;
    // Read before any vertex is added: on a mesh of 24 vertices, index 5 of the other mesh becomes
    // 29.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // These three tests also need the old positions. A stream is kept only if both meshes have it,
    // since half a stream would break the length rule; a mesh still without vertices counts as
    // having it.
    const bool keepNormals = (positions_.empty() || !normals_.empty()) && !other.normals_.empty();
    const bool keepColors = (positions_.empty() || !colors_.empty()) && !other.colors_.empty();
    const bool keepUv2 = (positions_.empty() || !uv2_.empty()) && !other.uv2_.empty();
    for (const glm::vec3& p : other.positions_) positions_.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
    if (keepNormals)
        for (const glm::vec3& n : other.normals_) normals_.push_back(glm::normalize(normalMatrix * n));
    else
        normals_.clear();
    if (keepColors)
        colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
    else
        colors_.clear();
    if (keepUv2)
        uv2_.insert(uv2_.end(), other.uv2_.begin(), other.uv2_.end());
    else
        uv2_.clear();
    joints_.clear();
    jointNames_.clear();

    for (const auto& indices : other.subMeshes_) {
        // Looked up afresh for each list, because adding a sub-mesh can move the others in memory.
        std::vector<std::uint32_t>* target;
        if (intoSubMesh >= 0) {
            if (intoSubMesh >= subMeshCount()) SetSubMeshCount(intoSubMesh + 1);
            target = &subMeshes_[static_cast<std::size_t>(intoSubMesh)];
        } else {
            target = &subMeshes_.emplace_back();
        }
        for (std::uint32_t i : indices) target->push_back(base + i);
    }
}

void Mesh::PaintSubMeshes(std::span<const glm::vec4> baseColors, const glm::vec4& specular) {
    // Vertices that no triangle uses keep this zero colour, as do all vertices when no base
    // colours are given.
    colors_.assign(positions_.size(), glm::vec4(0.0f));
    uv2_.assign(positions_.size(), specular);
    for (int s = 0; s < subMeshCount(); ++s) {
        if (baseColors.empty()) break;
        // The last colour repeats when there are too few: two colours over four sub-meshes give 0,
        // 1, 1, 1.
        const glm::vec4 c = baseColors[std::min<std::size_t>(static_cast<std::size_t>(s), baseColors.size() - 1)];
        for (std::uint32_t i : subMeshes_[static_cast<std::size_t>(s)]) colors_[i] = c;
    }
}

void Mesh::UploadMeshData() { ++uploadCount_; }

}  // namespace engine::render
