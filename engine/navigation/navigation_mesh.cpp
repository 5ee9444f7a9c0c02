/*
 * Cuts a walkable Detour mesh out of floor triangles and obstacle boxes with Recast, and finds the
 * mesh point nearest to a position. Build looks for an equal source in the thread's own list, then
 * in the process's list under a lock, and then has MakeShared read a bake or run BuildData. The
 * outcome is split in two: a Shared mesh that threads use together, and a Built that adds a query
 * object for one thread. NearestPoint works on the Built that the last successful Build left
 * behind.
 */
#include "engine/navigation/navigation_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/navigation/navigation_bake.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>

namespace engine {
namespace {

// Recast's objects, freed on every way out of a build.
struct RecastScratch {
    // The build fills these in the order declared: solid spans, their open space, region outlines,
    // polygons, then height detail. Each stage reads what an earlier one made.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastScratch() {
        // Recast allocates through its own functions, so the objects go back through the matching
        // ones and not through delete.
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Faces of a box in BoxCorners order (bit 0: +x, bit 1: +y, bit 2: +z), each as a quad.
constexpr int kBoxFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// Appends the box's twelve triangles, each wound to face away from the box's centre.
void AppendBoxTriangles(const std::array<glm::vec3, 8>& c, std::vector<glm::vec3>& out) {
    // The mean of the eight corners lies inside the box, so the direction from it to a face's
    // centre points out of the box.
    glm::vec3 centre{0.0f};
    for (const auto& p : c) centre += p * 0.125f;
    for (const auto& face : kBoxFaces) {
        const glm::vec3 faceCentre = (c[face[0]] + c[face[1]] + c[face[2]] + c[face[3]]) * 0.25f;
        const glm::vec3 outward = faceCentre - centre;
        // Splits the quad along the diagonal from its first to its third corner: {0, 2, 6, 4}
        // gives 0, 2, 6 and 0, 6, 4.
        for (const auto& tri : {std::array<int, 3>{face[0], face[1], face[2]}, {face[0], face[2], face[3]}}) {
            glm::vec3 a = c[tri[0]], b = c[tri[1]], d = c[tri[2]];
            // Recast takes a triangle's normal from its winding, so a top face must face up to
            // count as floor. For a box from -1 to 1, corners 0, 2, 6 give the normal (4, 0, 0)
            // against the outward (-1, 0, 0); the dot product is -4, so the triangle becomes 0, 6,
            // 2.
            if (glm::dot(glm::cross(b - a, d - a), outward) < 0.0f) std::swap(b, d);
            out.insert(out.end(), {a, b, d});
        }
    }
}

// The convex hull of points projected on the floor plane (x, z), counter-clockwise.
std::vector<glm::vec3> FootprintHull(const std::array<glm::vec3, 8>& corners) {
    // A monotone chain: the points are sorted by x, then one pass builds one side of the hull and
    // a second pass comes back along the other.
    std::vector<glm::vec3> pts(corners.begin(), corners.end());
    std::sort(pts.begin(), pts.end(),
              [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Positive when o, a, b turn counter-clockwise in the (x, z) plane, and 0 when they are in
    // line or two of them coincide. Height is ignored.
    auto cross = [](const glm::vec3& o, const glm::vec3& a, const glm::vec3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<glm::vec3> hull(2 * pts.size());
    std::size_t k = 0;
    // Points that turn the wrong way or add no turn are popped. This also removes duplicates,
    // which an upright box has for each footprint corner, one from its top and one from its base.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // `t` keeps the return pass from popping points of the finished first side.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.0f) --k;
        hull[k++] = pts[i - 1];
    }
    // The return pass ends on the starting point, so the last entry is dropped: an upright box
    // reaches k = 5 and leaves 4 corners. A footprint that is a mere line leaves 2.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Mask bits 16 and up are dropped. A mask of 0x10000 becomes 0, which NearestPoint answers with
// nothing found.
std::uint16_t AreaMaskToPolyFlags(AreaMask mask) { return static_cast<std::uint16_t>(mask & 0xFFFFu); }

std::array<glm::vec3, 8> NavigationSource::BoxCorners(const glm::vec3& center, const glm::vec3& h,
                                                      const glm::vec3& axisX, const glm::vec3& axisY,
                                                      const glm::vec3& axisZ) {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bit i of the index picks the side on each axis: corner 5, binary 101, is at +x, -y, +z.
        // The face table relies on this order.
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
        out[static_cast<std::size_t>(i)] = center + axisX * (sx * h.x) + axisY * (sy * h.y) + axisZ * (sz * h.z);
    }
    return out;
}

// Adds 36 points, the sides and underside included; the slope test of the build later decides
// which faces are floor.
void NavigationSource::AddFloorBox(const std::array<glm::vec3, 8>& corners) {
    AppendBoxTriangles(corners, floorTriangles);
}

NavigationMesh::NavigationMesh() = default;
// Gives up this object's reference only; the recent lists or other meshes may keep the same build
// alive.
NavigationMesh::~NavigationMesh() { Clear(); }

// Owns the Detour mesh, so it cannot be copied: two owners would free it twice. MakeShared fills
// it and hands it out as const, which is what lets threads read it without a lock.
struct NavigationMesh::Shared {
    Shared() = default;
    ~Shared() { dtFreeNavMesh(mesh); }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
    dtNavMesh* mesh = nullptr;
    std::vector<unsigned char> data;  // what the mesh was made from (what a bake holds)
    // Kept so that WriteBake can name its file without the source at hand.
    std::uint64_t key = 0;
    int polygonCount = 0;
    bool fromBake = false;
};

// Describes where the mesh came from, so it stays true for a later Build that shares a mesh once
// read from a bake.
bool NavigationMesh::fromBake() const { return built_ && built_->shared && built_->shared->fromBake; }

// The body runs before the members are destroyed, so the query is freed while `shared` still holds
// the mesh it points to.
NavigationMesh::Built::~Built() { dtFreeNavMeshQuery(query); }

// The settings stay as they were; the mesh and the reuse mark are reset.
void NavigationMesh::Clear() {
    built_.reset();
    reused_ = false;
}

namespace {

// The last successful builds of this thread, newest last: each with this thread's query object.
struct RecentBuild {
    // A whole copy of the input, so that a match is decided by comparing values and not by a hash.
    NavigationSource source;
    NavigationBuildSettings settings;
    std::shared_ptr<NavigationMesh::Built> built;
};
// With room for 2, building A, B and then C drops A from the list.
constexpr std::size_t kRecentBuilds = 2;
// Needs no lock, being one list per thread. The split is required because a Detour query keeps its
// search state inside itself and cannot serve two threads at once.
thread_local std::vector<RecentBuild> tRecentBuilds;

// The last successful builds of the process, newest last, and where bakes live. Builds happen
// under the lock, so that two threads asking for the same mesh build it once.
struct ProcessBuild {
    NavigationSource source;
    NavigationBuildSettings settings;
    std::shared_ptr<const NavigationMesh::Shared> shared;
};
constexpr std::size_t kProcessBuilds = 4;
// Guards the build list, the folders and the list of file names declared below it.
std::mutex gBuildLock;
std::vector<ProcessBuild> gProcessBuilds;
std::filesystem::path gCacheFolder, gBakedFolder;
std::vector<std::string> gBakeFilesUsed;

}  // namespace

void NavigationMesh::ForgetRecentBuilds() {
    // Reaches the calling thread's list only. Other threads keep theirs, and meshes in use stay
    // alive through their own references.
    tRecentBuilds.clear();
    const std::lock_guard lock(gBuildLock);
    gProcessBuilds.clear();
}

void NavigationMesh::SetBakeFolders(std::filesystem::path cacheFolder, std::filesystem::path bakedFolder) {
    const std::lock_guard lock(gBuildLock);
    // Takes effect at the next mesh that has to be made; those already in the lists are not looked
    // up again.
    gCacheFolder = std::move(cacheFolder);
    gBakedFolder = std::move(bakedFolder);
}

std::vector<std::string> NavigationMesh::BakeFilesUsed() {
    const std::lock_guard lock(gBuildLock);
    return gBakeFilesUsed;
}

std::string NavigationMesh::BakeFileName(const NavigationSource& source, const NavigationBuildSettings& s) {
    return nav_bake::FileName(nav_bake::Key(source, s));
}

Result<void> NavigationMesh::Build(const NavigationSource& source, const NavigationBuildSettings& s) {
    // Emptying first means that every error return below leaves no mesh behind.
    Clear();
    settings_ = s;
    // A hit shares the thread's query object as well as the mesh. It does not move the entry, so
    // the list drops by age of build and not by last use.
    for (const RecentBuild& recent : tRecentBuilds)
        if (recent.settings == s && recent.source == source) {
            built_ = recent.built;
            reused_ = true;
            return Ok();
        }
    std::shared_ptr<const Shared> shared;
    {
        // Held for the whole build, so a thread that wants a different mesh waits too.
        const std::lock_guard lock(gBuildLock);
        for (const ProcessBuild& done : gProcessBuilds)
            if (done.settings == s && done.source == source) shared = done.shared;
        if (shared) {
            reused_ = true;
        } else {
            auto made = MakeShared(source, s, gCacheFolder, gBakedFolder);
            // A failure is not remembered, so the next Build with the same input tries again.
            if (!made) return made.error();
            shared = std::move(made.value());
            // Drops the oldest of four. Its mesh lives on for as long as something else refers to
            // it.
            if (gProcessBuilds.size() == kProcessBuilds) gProcessBuilds.erase(gProcessBuilds.begin());
            gProcessBuilds.push_back({source, s, shared});
        }
    }
    // Made outside the lock, since the query belongs to this thread and the mesh is no longer
    // changed.
    auto built = std::make_shared<Built>();
    built->shared = shared;
    built->mesh = shared->mesh;
    built->polygonCount = shared->polygonCount;
    built->query = dtAllocNavMeshQuery();
    // 2048 is the most search nodes that one query may use.
    if (!built->query || dtStatusFailed(built->query->init(built->mesh, 2048)))
        return Error{"the navigation mesh query could not be initialised"};
    // Set only once the query is ready, so built() does not report a mesh that cannot be queried.
    built_ = std::move(built);
    if (tRecentBuilds.size() == kRecentBuilds) tRecentBuilds.erase(tRecentBuilds.begin());
    tRecentBuilds.push_back({source, s, built_});
    return Ok();
}

Result<std::shared_ptr<const NavigationMesh::Shared>> NavigationMesh::MakeShared(const NavigationSource& source,
                                                                                 const NavigationBuildSettings& s,
                                                                                 const std::filesystem::path& cache,
                                                                                 const std::filesystem::path& baked) {
    const std::uint64_t key = nav_bake::Key(source, s);
    if (!cache.empty() || !baked.empty()) gBakeFilesUsed.push_back(nav_bake::FileName(key));
    auto shared = std::make_shared<Shared>();
    shared->key = key;
    bool fromBake = false;
    // The baked folder comes first, so its file is preferred when both folders have one.
    for (const std::filesystem::path& folder : {baked, cache}) {
        if (folder.empty()) continue;
        const std::filesystem::path file = folder / nav_bake::FileName(key);
        std::error_code ec;
        // With an error code the test does not throw; a folder that cannot be looked into counts
        // as having no bake.
        if (!std::filesystem::exists(file, ec)) continue;
        auto read = nav_bake::Read(file, key);
        if (!read) {
            log::Warn(file.string() + ": " + read.error().message + "; the navigation mesh is built again");
            // Goes on to the next folder: a refused file in the baked folder still leaves the
            // cache to be tried before a build.
            continue;
        }
        shared->data = std::move(read.value().data);
        shared->polygonCount = read.value().polygonCount;
        shared->fromBake = fromBake = true;
        break;
    }
    if (!fromBake) {
        // BuildData sets the polygon count through the reference; a bake brings its own.
        auto data = BuildData(source, s, shared->polygonCount);
        if (!data) return data.error();
        shared->data = std::move(data.value());
    }
    // The mesh frees the copy it is given; the data stays for bakes.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(shared->data.size()), DT_ALLOC_PERM));
    if (!copy) return Error{"out of memory for the navigation mesh"};
    std::memcpy(copy, shared->data.data(), shared->data.size());
    shared->mesh = dtAllocNavMesh();
    if (!shared->mesh ||
        dtStatusFailed(shared->mesh->init(copy, static_cast<int>(shared->data.size()), DT_TILE_FREE_DATA))) {
        // Detour takes over the copy only when init succeeds, so on failure it is freed here. The
        // mesh itself is freed by Shared.
        dtFree(copy);
        return Error{"the navigation mesh could not be initialised"};
    }
    // Only a fresh build is written, which also replaces a cache file that was refused above. A
    // failed write costs a warning and not the mesh.
    if (!fromBake && !cache.empty())
        if (auto written = nav_bake::Write(cache, key, shared->polygonCount, shared->data); !written)
            log::Warn(written.error().message + " (the navigation mesh is not kept on disk)");
    return std::shared_ptr<const Shared>(std::move(shared));
}

// Works for a mesh that was built, reused or read from a bake, since each keeps its tile bytes. No
// lock is taken, as the shared part is no longer changed.
Result<std::filesystem::path> NavigationMesh::WriteBake(const std::filesystem::path& folder) const {
    if (!built_ || !built_->shared) return Error{"no navigation mesh is built"};
    const Shared& shared = *built_->shared;
    return nav_bake::Write(folder, shared.key, shared.polygonCount, shared.data);
}

Result<std::vector<unsigned char>> NavigationMesh::BuildData(const NavigationSource& source,
                                                             const NavigationBuildSettings& s, int& polygonCount) {
    if (source.floorTriangles.empty()) return Error{"no floor to walk on (no collider has the role Floor)"};
    // Written as negated comparisons so that NaN fails as well. A radius of 0 is allowed and means
    // no margin.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f))
        return Error{"the navigation build settings must be above 0"};

    // Everything rasterised: walkable-or-not floor triangles, then the obstacles' solid boxes.
    std::vector<glm::vec3> verts = source.floorTriangles;
    // The obstacles go behind the floor, so the first `nfloor` triangles are exactly the floor's.
    for (const auto& box : source.obstacles) AppendBoxTriangles(box, verts);
    // One such value would spoil the bounds and the grid size computed from them.
    for (const auto& v : verts)
        if (!Finite(v)) return Error{"a floor or obstacle collider is not at a finite position"};
    const int nverts = static_cast<int>(verts.size());
    const int ntris = nverts / 3;
    const int nfloor = static_cast<int>(source.floorTriangles.size()) / 3;
    std::vector<int> tris(static_cast<std::size_t>(nverts));
    // No vertices are shared, so the index list simply counts up.
    for (int i = 0; i < nverts; ++i) tris[static_cast<std::size_t>(i)] = i;
    // The points are read as packed floats, three to a point. `verts` must not grow from here on,
    // or the pointer would dangle.
    const float* vp = &verts[0].x;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes the strict way for the agent: headroom and radius up, climb down. A radius of
    // 0.6 with cells of 0.25 is 2.4, so 3 cells; a climb of 0.35 with cells of 0.1 is 3.5, so 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // In cells, as Recast expects: 12 units with cells of 0.25 make 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells. With cells of 0.25, isolated regions under 64 cells, or 4 square units, are
    // dropped, and those under 400, or 25 square units, are merged into a neighbour where
    // possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The most vertices that Detour allows in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(vp, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Limits the memory a build can ask for. With cells of 0.25 the limit is a square of 1024 by
    // 1024 units.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long>(cfg.width) * cfg.height > 4096L * 4096L)
        return Error{"the floor is empty or too large for the cell size"};

    // False turns off Recast's logging and timing.
    rcContext ctx(false);
    RecastScratch r;
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Error{"out of memory for the height field"};
    // Everything starts as not walkable, and only the floor is passed on for marking. Obstacles
    // are still rasterised, so they block space without offering a surface.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vp, nverts, tris.data(), nfloor, areas.data());
    if (!rcRasterizeTriangles(&ctx, vp, nverts, tris.data(), areas.data(), ntris, *r.solid, cfg.walkableClimb))
        return Error{"the floor could not be rasterised"};
    // No low-hanging-obstacle filter: it would make low obstacle tops walkable.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    // Takes the mark from floor with less headroom than the agent needs, such as under a low
    // ceiling.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact))
        return Error{"out of memory for the compact height field"};
    // Whatever stands within an obstacle's footprint, from its base to its top, is not walkable.
    for (const auto& box : source.obstacles) {
        const auto hull = FootprintHull(box);
        // An upright flat box projects to a line, which encloses no area to mark.
        if (hull.size() < 3) continue;
        float lo = box[0].y, hi = box[0].y;
        for (const auto& p : box) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        // The range is widened to catch floor slightly below the base and a top rounded up by a
        // cell. A box from 0 to 1 with the default settings clears -0.4 to 1.1.
        rcMarkConvexPolyArea(&ctx, &hull[0].x, static_cast<int>(hull.size()), lo - s.agentMaxClimb, hi + cfg.ch,
                             RC_NULL_AREA, *r.compact);
    }
    // Comes after the obstacles are marked, so that the agent's radius is kept from them as well
    // as from the floor's edges.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return Error{"the floor could not be eroded"};
    // The regions grow from this field, so it must exist before rcBuildRegions.
    if (!rcBuildDistanceField(&ctx, *r.compact)) return Error{"the distance field could not be built"};
    // The border is 0 because the whole mesh is a single tile with no neighbours to overlap.
    if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Error{"the walkable regions could not be built"};
    if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return Error{"the region contours could not be built"};
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys))
        return Error{"the polygon mesh could not be built"};
    if (r.polys->npolys == 0)
        return Error{
            "nothing is walkable: the floor is too small, too steep or covered by obstacles for an agent of "
            "radius " +
            std::to_string(s.agentRadius) + " and height " + std::to_string(s.agentHeight)};
    // Detour holds vertex indices in 16 bits and refuses this many itself; checking here gives a
    // clearer reason.
    if (r.polys->nverts >= 0xFFFF) return Error{"the navigation mesh has too many vertices"};
    if (!rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail))
        return Error{"the detail mesh could not be built"};

    // rcBuildPolyMesh leaves the flags 0, which every filter rejects: walkable polygons go to
    // our area 0, flag bit 0.
    for (int i = 0; i < r.polys->npolys; ++i) {
        if (r.polys->areas[i] == RC_WALKABLE_AREA) {
            r.polys->areas[i] = kWalkableArea;
            // With area 0 the flag is 1 << 0 = 1, the bit that AreaMaskToPolyFlags lets through
            // for a mask with bit 0 set.
            r.polys->flags[i] = static_cast<unsigned short>(1u << kWalkableArea);
        } else {
            r.polys->flags[i] = 0;
        }
    }

    // What is not set stays 0, including the off-mesh connection count, which SoundTile requires
    // to be 0.
    dtNavMeshCreateParams params{};
    params.verts = r.polys->verts;
    params.vertCount = r.polys->nverts;
    params.polys = r.polys->polys;
    params.polyAreas = r.polys->areas;
    params.polyFlags = r.polys->flags;
    params.polyCount = r.polys->npolys;
    params.nvp = r.polys->nvp;
    params.detailMeshes = r.detail->meshes;
    params.detailVerts = r.detail->verts;
    params.detailVertsCount = r.detail->nverts;
    params.detailTris = r.detail->tris;
    params.detailTriCount = r.detail->ntris;
    // Detour wants these three in world units, unlike the cell counts in `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, r.polys->bmin);
    rcVcopy(params.bmax, r.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets Detour find the polygons in a search box without testing each one; SoundTile
    // checks its nodes when a bake is read.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Error{"the navigation mesh data could not be built"};

    // The tile is copied so that Detour's buffer can go back through Detour's own free function.
    std::vector<unsigned char> out(data, data + dataSize);
    dtFree(data);
    // Written on success only; on an error the caller's count is left alone.
    polygonCount = r.polys->npolys;
    return out;
}

NavigationHit NavigationMesh::NearestPoint(const glm::vec3& point, float maxDistance, AreaMask areaMask) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    NavigationHit none{false, glm::vec3(kInf), kInf, 0};
    const dtNavMeshQuery* query = detourQuery();
    // The negated comparison turns away NaN along with negative distances. A distance of 0 is
    // allowed and matches only a point lying on the mesh.
    if (!query || !(maxDistance >= 0.0f) || !Finite(point) || AreaMaskToPolyFlags(areaMask) == 0) return none;
    dtQueryFilter filter;
    filter.setIncludeFlags(AreaMaskToPolyFlags(areaMask));
    filter.setExcludeFlags(0);
    // Detour searches a box and reports success with ref 0 when it finds nothing: we check
    // both, and the true distance.
    const float reach = std::min(maxDistance, 1e6f);
    // Half the box's size on each axis. The cap above keeps the box finite when the caller passes
    // an infinite distance.
    const float half[3] = {reach, reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, half, &filter, &ref, nearest)) || ref == 0) return none;
    const glm::vec3 found(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::distance(found, point);
    // The box reaches further at its corners than the distance asked for: with a limit of 1, a
    // point off by 0.9 in both x and z is in the box but about 1.27 away, so it is refused.
    if (distance > maxDistance) return none;
    return {true, found, distance, static_cast<std::uint64_t>(ref)};
}

}  // namespace engine
