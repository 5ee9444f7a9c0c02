/*
 * Keeps a navigation mesh tile on disk under a key and refuses to load one that does not hold
 * together. Key hashes the build's input, FileName turns that key into the name, and Write puts a
 * fixed header before the tile bytes. Read takes the fields back from the same offsets and checks
 * the outer wrapping first, then hands the tile to SoundTile, which follows its counts and
 * indices. The functions share no state in memory, but Write and Read must agree byte for byte on
 * the header.
 */
#include "engine/navigation/navigation_bake.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace engine::nav_bake {
namespace {

// Eight characters with no terminating zero, so sizeof gives exactly the bytes that Write stores
// and Read compares.
constexpr char kMagic[8] = {'G', 'A', 'N', 'A', 'V', 'B', 'K', '1'};
// 8 + 8 + 4 + 4 + 8 + 8 = 40, with the fields at offsets 0, 8, 16, 20, 24 and 32. Read has these
// offsets written out, so a changed field must be changed in both functions.
constexpr std::size_t kHeaderSize = 40;
// It goes into the key, so a new value leads to other file names and earlier bakes are no longer
// looked up.
constexpr std::uint32_t kFormat = 1;  // bumped when the build itself changes what it makes

// FNV-1a, 64 bits.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // The xor comes before the multiplication, which is what makes this the 1a variant. The
        // product wraps modulo 2^64, as unsigned arithmetic does.
        for (std::size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    // Hashes the bit pattern, so 0.0f and -0.0f give different keys although they compare equal.
    // The cost of that is one more bake, not a wrong one.
    void Float(float f) { Bytes(&f, sizeof f); }
    // Feeds the low byte first whatever the machine's byte order is.
    void Whole(std::uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Bytes(b, 8);
    }
};

// Appends the low byte first: 0x1234 in 4 bytes becomes 34 12 00 00. Bits above the given width
// are dropped.
void PutWhole(std::vector<unsigned char>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
std::uint64_t GetWhole(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    // The byte is widened before the shift, because a plain int could not be shifted by the 32 to
    // 56 bits that an 8-byte value needs.
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. Detour pads the sections of a tile
// this way.
std::size_t Align4(std::size_t n) { return (n + 3) & ~static_cast<std::size_t>(3); }

}  // namespace

std::uint64_t Key(const NavigationSource& source, const NavigationBuildSettings& s) {
    Hash h;
    h.Whole(kFormat);
    h.Whole(DT_NAVMESH_VERSION);
    // A field added to the build settings must be added here too, or builds that differ in it
    // would share a bake.
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        h.Float(f);
    // The counts separate the two lists. Without them, 24 floor points and no obstacle would hash
    // like no floor and three obstacles with the same 24 points.
    h.Whole(source.floorTriangles.size());
    for (const auto& v : source.floorTriangles) h.Float(v.x), h.Float(v.y), h.Float(v.z);
    h.Whole(source.obstacles.size());
    for (const auto& box : source.obstacles)
        for (const auto& v : box) h.Float(v.x), h.Float(v.y), h.Float(v.z);
    return h.value;
}

std::string FileName(std::uint64_t key) {
    // The name takes 11 + 16 + 4 characters and a terminating zero, 32 in all, so it fits.
    char name[40];
    std::snprintf(name, sizeof name, "navigation-%016llx.bin", static_cast<unsigned long long>(key));
    return name;
}

// The order matters: the header is checked before its counts are used, and the counts before the
// loops index by them. A failing check sets `why` and returns false through the comma operator.
bool SoundTile(const std::vector<unsigned char>& data, std::string& why) {
    if (data.size() < sizeof(dtMeshHeader)) return why = "the mesh data is shorter than its header", false;
    dtMeshHeader h;
    // Structures are copied out of the byte buffer instead of being read in place, so no alignment
    // is assumed.
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return why = "the mesh data is not of this version of the navigation library", false;
    // A negative count would turn into a huge size in the casts below. There must be one detail
    // mesh per polygon, since the detail loop uses one index for both, and no off-mesh
    // connections, since the size sum has no term for them.
    if (h.polyCount < 0 || h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount != h.polyCount ||
        h.detailVertCount < 0 || h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount != 0)
        return why = "the mesh data's counts are out of range", false;
    const std::size_t header = Align4(sizeof(dtMeshHeader));
    const std::size_t verts = Align4(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
    const std::size_t polys = Align4(sizeof(dtPoly) * static_cast<std::size_t>(h.polyCount));
    const std::size_t links = Align4(sizeof(dtLink) * static_cast<std::size_t>(h.maxLinkCount));
    const std::size_t details = Align4(sizeof(dtPolyDetail) * static_cast<std::size_t>(h.detailMeshCount));
    const std::size_t detailVerts = Align4(sizeof(float) * 3 * static_cast<std::size_t>(h.detailVertCount));
    const std::size_t detailTris = Align4(4 * static_cast<std::size_t>(h.detailTriCount));
    const std::size_t bvNodes = Align4(sizeof(dtBVNode) * static_cast<std::size_t>(h.bvNodeCount));
    // Once the sum equals the buffer's size, the section pointers below and their elements within
    // the counts lie inside the buffer.
    if (header + verts + polys + links + details + detailVerts + detailTris + bvNodes != data.size())
        return why = "the mesh data's size does not match its counts", false;

    const unsigned char* at = data.data() + header + verts;
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, at + sizeof(dtPoly) * static_cast<std::size_t>(i), sizeof p);
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND)
            return why = "a polygon of the mesh data is malformed", false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return why = "a polygon of the mesh data names a missing vertex", false;
            // Detour stores 0 for a border edge, a flagged value for a link to another tile, and
            // otherwise the neighbour's index plus one. With 10 polygons, 10 names the last one
            // and 11 is refused.
            const unsigned short nei = p.neis[k];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount)
                return why = "a polygon of the mesh data names a missing neighbour", false;
        }
    }
    // Steps over the link section unread, since Detour fills it in when the tile is added. `at`
    // now points to the detail records.
    at += polys + links;
    const unsigned char* tris = at + details + detailVerts;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, at + sizeof(dtPolyDetail) * static_cast<std::size_t>(i), sizeof d);
        dtPoly p;
        std::memcpy(&p, data.data() + header + verts + sizeof(dtPoly) * static_cast<std::size_t>(i), sizeof p);
        // The sums are made in a wider type, so a base near the 32-bit limit cannot wrap round and
        // pass.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
            return why = "a detail mesh of the mesh data runs past its lists", false;
        // A detail index counts the polygon's own vertices first, then the extra ones. With 5 and
        // 3 of them, 0 to 7 are valid and 8 is refused.
        for (unsigned t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[4 * (d.triBase + t) + static_cast<unsigned>(k)] >= p.vertCount + d.vertCount)
                    return why = "a detail triangle of the mesh data names a missing vertex", false;
    }
    const unsigned char* nodes = tris + detailTris;
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, nodes + sizeof(dtBVNode) * static_cast<std::size_t>(i), sizeof n);
        // A node at or above 0 is a leaf naming a polygon; a negative one says how far to skip
        // when its box is missed. In a tree of 5 nodes, -3 at node 2 leads to 5, the end, and is
        // allowed; -4 would lead to 6.
        if (n.i >= 0 ? n.i >= h.polyCount : static_cast<long long>(i) - n.i > h.bvNodeCount)
            return why = "the mesh data's search tree points outside it", false;
    }
    return true;
}

Result<Bake> Read(const std::filesystem::path& file, std::uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{"the bake cannot be read"};
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return Error{"expected a navigation bake, got a file that is not one (damaged?)"};
    // The key is checked inside the file as well, so a bake that was renamed or copied over
    // another name is refused.
    if (GetWhole(bytes.data() + 8, 8) != key) return Error{"the bake is of other geometry or settings"};
    const std::uint64_t size = GetWhole(bytes.data() + 24, 8);
    // The subtraction cannot wrap, because the header's length was checked above.
    if (size != bytes.size() - kHeaderSize) return Error{"the bake is cut short or too long (damaged)"};
    Bake bake;
    bake.polygonCount = static_cast<int>(GetWhole(bytes.data() + 16, 4));
    bake.data.assign(bytes.begin() + kHeaderSize, bytes.end());
    Hash h;
    h.Bytes(bake.data.data(), bake.data.size());
    if (h.value != GetWhole(bytes.data() + 32, 8)) return Error{"the bake's contents do not match its hash (damaged)"};
    std::string why;
    // A matching hash shows that the bytes are those that were hashed, not that their indices are
    // in range, so the tile is still walked.
    if (!SoundTile(bake.data, why)) return Error{why + " (damaged)"};
    dtMeshHeader header;
    std::memcpy(&header, bake.data.data(), sizeof header);
    // The file's polygon count lies outside the hashed bytes, so it is compared with the tile's
    // own count.
    if (bake.polygonCount != header.polyCount)
        return Error{"the bake's polygon count does not match its mesh (damaged)"};
    return bake;
}

Result<std::filesystem::path> Write(const std::filesystem::path& folder, std::uint64_t key, int polygonCount,
                                    const std::vector<unsigned char>& data) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / FileName(key);
    if (ec) return Error{folder.string() + ": the folder cannot be made (" + ec.message() + ")"};
    std::vector<unsigned char> bytes(kMagic, kMagic + sizeof kMagic);
    PutWhole(bytes, key, 8);
    PutWhole(bytes, static_cast<std::uint64_t>(polygonCount), 4);
    // Fills offsets 20 to 23, so that the size starts at 24 where Read expects it.
    PutWhole(bytes, 0, 4);
    PutWhole(bytes, data.size(), 8);
    Hash h;
    h.Bytes(data.data(), data.size());
    PutWhole(bytes, h.value, 8);
    bytes.insert(bytes.end(), data.begin(), data.end());
    // A name of this process and thread: two writers of the same bake never share one.
    const std::filesystem::path temporary = file.string() + ".tmp" + std::to_string(::getpid()) + "-" +
                                            std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        // The inner scope closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings a full disk or a failed write to light while it can still be
        // reported; the destructor would swallow it.
        if (!out.flush()) {
            std::filesystem::remove(temporary, ec);
            return Error{file.string() + ": the bake cannot be written"};
        }
    }
    // The temporary file is in the same folder, so this is a rename within one file system and
    // replaces an existing bake in one step.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Error{file.string() + ": the bake cannot be written"};
    }
    return file;
}

}  // namespace engine::nav_bake
