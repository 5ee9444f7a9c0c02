/*
 * Builds each distinct shape once per thread and hands out the same mesh for later equal requests.
 * Both entry points go through Lookup, which builds only on a miss; single primitives and part
 * lists keep separate caches because different builders make them.
 */
#include "engine/render/shared_meshes.h"

#include <algorithm>
#include <vector>

namespace engine::render {
namespace {

bool SamePart(const MeshPart& a, const MeshPart& b) {
    return a.primitive == b.primitive && a.size == b.size && a.position == b.position && a.rotation == b.rotation &&
           a.joint == b.joint && a.segments == b.segments;
}

// Designer data names a handful of shapes, so a linear search over a short list is the cheapest
// lookup; entries are never removed.
struct Entry {
    std::vector<MeshPart> parts;
    MeshPtr mesh;
};

std::vector<Entry>& PrimitiveCache() {
    // Being per thread, the list needs no lock, but two threads asking for one shape each build
    // it.
    thread_local std::vector<Entry> cache;
    return cache;
}

std::vector<Entry>& PartsCache() {
    thread_local std::vector<Entry> cache;
    return cache;
}

template <class Build>
MeshPtr Lookup(std::vector<Entry>& cache, std::span<const MeshPart> parts, Build build) {
    // Length and order count: {A, B} and {B, A} become two entries.
    for (const Entry& e : cache)
        if (std::equal(e.parts.begin(), e.parts.end(), parts.begin(), parts.end(), SamePart)) return e.mesh;
    MeshPtr mesh = build();
    // The key is copied because the span may view a caller's local, as in SharedPrimitive.
    cache.push_back({std::vector<MeshPart>(parts.begin(), parts.end()), mesh});
    return mesh;
}

}  // namespace

MeshPtr SharedPrimitive(PrimitiveKind kind, const glm::vec3& size) {
    if (kind == PrimitiveKind::None) return nullptr;
    const MeshPart key{kind, size};
    return Lookup(PrimitiveCache(), std::span(&key, 1), [&] { return BuildPrimitive(kind, size); });
}

MeshPtr SharedParts(std::span<const MeshPart> parts) {
    return Lookup(PartsCache(), parts, [&] { return BuildParts(parts); });
}

}  // namespace engine::render
