// Navigation bakes: a build leaves its mesh in the cache folder and the next process start reads
// it instead of building; a bake of other geometry or settings is never taken, and a damaged one
// (cut short, bytes changed, counts that point outside the data) is rebuilt with a warning.

#include "engine/navigation/navigation_bake.h"
#include "engine/core/log.h"
#include "engine/navigation/navigation_mesh.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The floor box is centred half a unit below zero with a half height of 0.5, so its top lies at y
// = 0. The obstacle covers 1 to 3 on X and Z. Equal values of half give equal geometry, so
// separate calls with the same number lead to the same bake file.
engine::NavigationSource Arena(float half) {
    engine::NavigationSource source;
    source.AddFloorBox(
        engine::NavigationSource::BoxCorners({0, -0.5f, 0}, {half, 0.5f, half}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    source.AddObstacle(engine::NavigationSource::BoxCorners({2, 1, 2}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    return source;
}

// The bake folders and the recent builds outlive a single mesh object, so both are reset before
// and after each test. Otherwise one test's files or meshes could satisfy the next test's build.
class NavigationBake : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files left by a run that ended before TearDown would make the first build read a bake
        // instead of making one.
        fs::remove_all(cache);
        engine::NavigationMesh::SetBakeFolders(cache, {});
        engine::NavigationMesh::ForgetRecentBuilds();
    }
    void TearDown() override {
        engine::NavigationMesh::SetBakeFolders({}, {});
        engine::NavigationMesh::ForgetRecentBuilds();
        fs::remove_all(cache);
    }
    // A build as a fresh process makes it (nothing of this one's builds kept).
    void BuildAfresh(engine::NavigationMesh& mesh, const engine::NavigationSource& source,
                     const engine::NavigationBuildSettings& settings = {}) {
        // A mesh still held in memory could answer the build without the file being touched, and
        // the fromBake checks would prove nothing.
        engine::NavigationMesh::ForgetRecentBuilds();
        // A failed assertion here leaves only this helper; the calling test runs on with the mesh
        // as it is.
        ASSERT_TRUE(mesh.Build(source, settings).ok());
    }
    fs::path File(const engine::NavigationSource& source, const engine::NavigationBuildSettings& settings = {}) {
        return cache / engine::NavigationMesh::BakeFileName(source, settings);
    }
    // A file that cannot be opened gives an empty vector rather than an error, so callers compare
    // the content or check its size.
    std::vector<char> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Overwrite(const fs::path& file, const std::vector<char>& bytes) {
        // Truncation keeps no tail of the old bake behind shorter bytes. The temporary stream
        // closes at the end of the statement, so the next build sees the whole content.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<long>(bytes.size()));
    }

    fs::path cache = testing_support::ScratchDir("navigation-bake");
};

TEST_F(NavigationBake, ABuildIsKeptAndTheNextStartReadsIt) {
    engine::NavigationMesh built, read;
    BuildAfresh(built, Arena(10));
    EXPECT_FALSE(built.fromBake());
    ASSERT_TRUE(fs::exists(File(Arena(10))));
    BuildAfresh(read, Arena(10));
    EXPECT_TRUE(read.fromBake());
    EXPECT_EQ(read.polygonCount(), built.polygonCount());
    const auto a = built.NearestPoint({3, 1, -4}, 2.0f), b = read.NearestPoint({3, 1, -4}, 2.0f);
    EXPECT_TRUE(a.found && b.found);
    // Exact equality is meant: a mesh read back from its bake must answer the query just as the
    // built one does.
    EXPECT_EQ(a.position, b.position);

    // Other geometry or other settings: another key, another file; nothing is taken from this one.
    engine::NavigationBuildSettings wider;
    wider.agentRadius = 0.75f;
    EXPECT_NE(File(Arena(10)), File(Arena(12)));
    EXPECT_NE(File(Arena(10)), File(Arena(10), wider));
    engine::NavigationMesh other;
    BuildAfresh(other, Arena(12));
    // The bake of Arena(10) is still in the folder at this point, so this shows that it is not
    // picked up for the wider floor.
    EXPECT_FALSE(other.fromBake());
}

TEST_F(NavigationBake, ADamagedBakeIsBuiltAgainWithAWarning) {
    engine::NavigationMesh first;
    BuildAfresh(first, Arena(10));
    const fs::path file = File(Arena(10));
    const std::vector<char> good = Bytes(file);
    // The damages below cut 7 bytes off the end and index the middle, which needs a file of
    // reasonable length; this also catches a missing one.
    ASSERT_GT(good.size(), 100u);
    const std::vector<std::pair<const char*, std::vector<char>>> damages = {
        {"cut short", std::vector<char>(good.begin(), good.end() - 7)},
        {"a byte changed",
         [&] {
             auto bytes = good;
             // XOR with a nonzero value always changes the byte, whatever it held, and leaves the
             // file length as it was.
             bytes[bytes.size() / 2] ^= 0x5a;
             return bytes;
         }()},
        {"not a bake", std::vector<char>{'{', '}'}},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        Overwrite(file, bytes);
        // The capture starts before the build and is new for each damage, so exactly one line must
        // come from this rebuild.
        engine::log::Capture log;
        engine::NavigationMesh mesh;
        BuildAfresh(mesh, Arena(10));
        EXPECT_FALSE(mesh.fromBake());
        EXPECT_EQ(mesh.polygonCount(), first.polygonCount());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file.string() + ": "), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("the navigation mesh is built again"), std::string::npos);
        // Comparing whole files also requires the build to be deterministic: the same input must
        // give the same bytes again.
        EXPECT_EQ(Bytes(file), good) << "the cache holds a good bake again";
    }
}

// A bake whose hash was made to match but whose tile names vertices it does not have.
TEST_F(NavigationBake, ATileThatPointsOutsideItselfIsRefused) {
    engine::NavigationMesh mesh;
    BuildAfresh(mesh, Arena(10));
    const std::vector<char> good = Bytes(File(Arena(10)));
    // The tile data starts 40 bytes into the file; SoundTile and Write take the data without that
    // leading part.
    std::vector<unsigned char> data(good.begin() + 40, good.end());
    std::string why;
    EXPECT_TRUE(engine::nav_bake::SoundTile(data, why)) << why;
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    // The polygons follow the header and the vertices, each part rounded up to 4 bytes. A vertex
    // is three floats, 12 bytes, so a 100-byte header and 10 vertices put the first polygon at 100
    // + 120 = 220.
    const std::size_t polys = ((sizeof(dtMeshHeader) + 3) & ~3u) + ((12u * header.vertCount + 3) & ~3u);
    dtPoly poly;
    std::memcpy(&poly, data.data() + polys, sizeof poly);
    // Valid indices end at vertCount - 1; with 10 vertices this writes 15.
    poly.verts[0] = static_cast<unsigned short>(header.vertCount + 5);
    std::memcpy(data.data() + polys, &poly, sizeof poly);
    EXPECT_FALSE(engine::nav_bake::SoundTile(data, why));
    EXPECT_EQ(why, "a polygon of the mesh data names a missing vertex");
    const std::uint64_t key = engine::nav_bake::Key(Arena(10), {});
    // Write stores the altered tile without complaint, under the key that the unaltered geometry
    // has. The refusal below therefore comes from the tile check in Read, not from a wrong key.
    ASSERT_TRUE(engine::nav_bake::Write(cache, key, mesh.polygonCount(), data).ok());
    const auto read = engine::nav_bake::Read(File(Arena(10)), key);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, "a polygon of the mesh data names a missing vertex (damaged)");
}

}  // namespace
