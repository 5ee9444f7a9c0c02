#pragma once
// NavigationMesh: one walkable surface built from world-space triangles (floors) and solid
// boxes (obstacles), and the queries on it. Built once per scene; read-only afterwards.
//
// A mesh is built once per process for a source and settings: the process keeps its last few
// builds, and a build from an equal source with equal settings shares the mesh already built
// (read-only, so worlds in several threads walk the same one; each thread has its own query
// object on it). The load-time check of a scene builds it first, then the scene itself, and
// every match loads a fresh game scene.
//
// Built meshes can also be kept on disk (a bake): a binary file named by a hash of the source and
// the settings, read from the baked folder (shipped with the assets, see `validate --bake`) or the
// cache folder, and written to the cache folder after a build. A bake whose key or contents do
// not check out is never used: the mesh is built again, with a warning naming the file.
//
// Areas: the mesh has one walkable area, number 0 ("Walkable"), whose bit in an area mask is
// 1 << 0 = 1. A query with a mask that leaves bit 0 out finds nothing.

#include "engine/core/result.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

using AreaMask = std::uint32_t;
inline constexpr int kWalkableArea = 0;
inline constexpr AreaMask kAllAreas = 0xFFFFFFFFu;

// How the mesh is cut for the agents that walk it (world units, degrees).
struct NavigationBuildSettings {
    float agentRadius = 0.5f;    // the mesh keeps this far from walls and obstacles
    float agentHeight = 2.0f;    // headroom an agent needs
    float agentMaxClimb = 0.4f;  // highest step an agent walks up
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;   // horizontal resolution of the build
    float cellHeight = 0.1f;  // vertical resolution of the build

    bool operator==(const NavigationBuildSettings&) const = default;
};

// World-space input of a build. Floor triangles may wind either way: their upward-facing side
// is what counts. Obstacles are solid convex volumes given by their eight corners; everything
// inside them, their tops included, is not walkable.
struct NavigationSource {
    std::vector<glm::vec3> floorTriangles;  // three points per triangle
    std::vector<std::array<glm::vec3, 8>> obstacles;

    bool operator==(const NavigationSource&) const = default;

    // A box given by its eight corners (any order of corners whose faces are the box's).
    void AddFloorBox(const std::array<glm::vec3, 8>& corners);
    void AddObstacle(const std::array<glm::vec3, 8>& corners) { obstacles.push_back(corners); }
    // Corners of the box of `halfExtents` around `center`, rotated by the columns of `axes`.
    static std::array<glm::vec3, 8> BoxCorners(const glm::vec3& center, const glm::vec3& halfExtents,
                                               const glm::vec3& axisX, const glm::vec3& axisY, const glm::vec3& axisZ);
};

// The result of a nearest-point search. When nothing is found, `found` is false and `position`
// holds infinities (a point no agent can be sent to).
struct NavigationHit {
    bool found = false;
    glm::vec3 position{0.0f};
    float distance = 0.0f;      // from the query point to `position`
    std::uint64_t polygon = 0;  // the mesh polygon under `position` (0 when not found)
};

class NavigationMesh {
  public:
    NavigationMesh();
    ~NavigationMesh();
    NavigationMesh(const NavigationMesh&) = delete;
    NavigationMesh& operator=(const NavigationMesh&) = delete;

    // Replaces the mesh. On failure the mesh is empty and the error says why (no prefix: the
    // caller names the file).
    Result<void> Build(const NavigationSource& source, const NavigationBuildSettings& settings);
    void Clear();

    bool built() const { return built_ != nullptr; }
    int polygonCount() const { return built_ ? built_->polygonCount : 0; }
    const NavigationBuildSettings& settings() const { return settings_; }
    // True when the last Build shared a mesh built before (by this thread or another).
    bool reused() const { return reused_; }
    // True when the mesh was read from a bake instead of built.
    bool fromBake() const;
    // Makes the next builds start from scratch (benchmarks of the build itself); bakes on disk
    // are still read.
    static void ForgetRecentBuilds();
    // Where bakes are read from and written to (empty: none). Set once at start-up, before
    // worlds run in threads. The baked folder is read only; the cache folder is made on demand.
    static void SetBakeFolders(std::filesystem::path cacheFolder, std::filesystem::path bakedFolder);
    // The names of the bake files this process has read or written so far.
    static std::vector<std::string> BakeFilesUsed();
    // Writes the bake of this mesh into `folder` (made when missing); returns its file.
    Result<std::filesystem::path> WriteBake(const std::filesystem::path& folder) const;
    // The bake file name of a source and settings: "navigation-<16 hex digits>.bin".
    static std::string BakeFileName(const NavigationSource& source, const NavigationBuildSettings& settings);

    // The point of the mesh nearest to `point` within `maxDistance` (a true 3D distance), on the
    // areas of `areaMask`.
    NavigationHit NearestPoint(const glm::vec3& point, float maxDistance, AreaMask areaMask = kAllAreas) const;

    dtNavMesh* detourMesh() const { return built_ ? built_->mesh : nullptr; }
    const dtNavMeshQuery* detourQuery() const { return built_ ? built_->query : nullptr; }

    // A built mesh, shared by the whole process, with the data it was made from (for bakes).
    struct Shared;
    // The shared mesh and this thread's query object on it (shared by the meshes of the thread
    // built from the same source).
    struct Built {
        Built() = default;
        ~Built();
        Built(const Built&) = delete;
        Built& operator=(const Built&) = delete;
        std::shared_ptr<const Shared> shared;
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        int polygonCount = 0;
    };

  private:
    // The shared mesh of a source and settings: from a bake when a good one is on disk, else built
    // (and its bake written to `cache`, when given). Called under the process's build lock.
    static Result<std::shared_ptr<const Shared>> MakeShared(const NavigationSource& source,
                                                            const NavigationBuildSettings& settings,
                                                            const std::filesystem::path& cache,
                                                            const std::filesystem::path& baked);
    static Result<std::vector<unsigned char>> BuildData(const NavigationSource& source,
                                                        const NavigationBuildSettings& settings, int& polygonCount);

    std::shared_ptr<Built> built_;
    NavigationBuildSettings settings_;
    bool reused_ = false;
};

// Poly flags of an area mask (our area i is poly flag bit i, within Detour's 16 flag bits).
std::uint16_t AreaMaskToPolyFlags(AreaMask mask);

}  // namespace engine
