/*
 * Tells the data registry which fields of the drawable components, camera and light can be set
 * from data, with the range each value must lie in. A range judges one field by itself, so each
 * rule that spans several values, or leaves a gap inside a range, sits in a Check function that
 * reports the path of the field at fault.
 */
#include "engine/render/render_types.h"

#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

using engine::data::Range;

// Meshes are built from primitives of at most the arena's size.
constexpr Range kSize{0, 50, "a size", "m"};
constexpr Range kOffset{-50, 50, "an offset", "m"};
constexpr Range kColour{0, 1, "a colour component"};

}  // namespace

void RegisterRenderTypes(engine::data::Registry& r) {
    r.Struct<MeshPart>("MeshPart")
        .Field("primitive", &MeshPart::primitive)
        .Field("size", &MeshPart::size, kSize)
        .Field("position", &MeshPart::position, kOffset)
        .Field("rotation", &MeshPart::rotation)
        .Field("joint", &MeshPart::joint)
        .Field("segments", &MeshPart::segments, Range{0, kMaxPartSegments, "a count of sides (0: the primitive's own)"})
        .Check([](const MeshPart& p, engine::data::Checker& c) {
            // The range starts at 0, so 1 and 2 pass it; this closes the gap between 0 and the
            // least usable count.
            if (p.segments != 0 && p.segments < kMinPartSegments)
                c.Fail("/segments", "0 (the primitive's own) or 3 to 64 sides");
        });
    r.Component<MeshFilter>("MeshFilter")
        .Field("primitive", &MeshFilter::primitive)
        .Field("primitiveSize", &MeshFilter::primitiveSize, kSize)
        .Field("parts", &MeshFilter::parts)
        .Check([](const MeshFilter& f, engine::data::Checker& c) {
            // The renderer poses joints from a fixed array of kMaxJoints matrices, so a mesh has
            // to stay within that number.
            if (PartJoints(f.parts).size() > std::size_t(kMaxJoints))
                c.Fail("/parts", "parts that name at most 8 joints (\"root\" counts for parts that name none)");
        });
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("color", &MeshRenderer::color, kColour)
        .Field("transparent", &MeshRenderer::transparent);
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Field("color", &SkinnedMeshRenderer::color, kColour)
        .Field("transparent", &SkinnedMeshRenderer::transparent)
        .Field("parts", &SkinnedMeshRenderer::parts);
    r.Component<Camera>("Camera")
        .Field("verticalFovDegrees", &Camera::verticalFovDegrees, Range{1, 179, "an angle", "degrees"})
        .Field("minHorizontalFovDegrees", &Camera::minHorizontalFovDegrees,
               Range{0, 179, "an angle (0: off)", "degrees"})
        .Field("nearPlane", &Camera::nearPlane, Range{0.001, 100, "a distance", "m"})
        .Field("farPlane", &Camera::farPlane, Range{0.01, 100000, "a distance", "m"})
        .Field("clearColor", &Camera::clearColor, kColour)
        .Check([](const Camera& cam, engine::data::Checker& c) {
            // The two ranges overlap: near 100 with far 0.01 passes both. Equal planes would leave
            // the projection a depth range of zero to divide by.
            if (cam.farPlane <= cam.nearPlane) c.Fail("/farPlane", "a distance beyond nearPlane");
        });
    r.Component<DirectionalLight>("DirectionalLight")
        .Field("direction", &DirectionalLight::direction, Range{-1000, 1000, "a direction component"})
        .Field("color", &DirectionalLight::color, Range{0, 4, "a light strength"})
        .Field("ambient", &DirectionalLight::ambient, Range{0, 4, "a light strength"})
        .Check([](const DirectionalLight& l, engine::data::Checker& c) {
            // The renderer normalizes the direction, which a zero vector does not survive. Written
            // as a negated "greater than" so that a NaN length fails too.
            if (!(glm::length(l.direction) > 0.0f)) c.Fail("/direction", "a direction that is not [0, 0, 0]");
        });
    r.Component<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width, Range{0, 1, "a width", "m"})
        .Field("color", &LineRenderer::color, kColour);
}

}  // namespace engine::render
