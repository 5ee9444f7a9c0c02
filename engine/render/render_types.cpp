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

// `field`: where the size stands in the checked object ("/size" of a part, "/primitiveSize").
void CheckSize(const glm::vec3& size, const char* field, engine::data::Checker& c) {
    if (size.x < 0 || size.y < 0 || size.z < 0) c.Fail(field, "sizes of 0 metres or more");
}

void CheckColor(const glm::vec4& color, engine::data::Checker& c) {
    for (int i = 0; i < 4; ++i)
        if (color[i] < 0 || color[i] > 1) return c.Fail("/color", "[r, g, b, a] in 0..1");
}

}  // namespace

void RegisterRenderTypes(engine::data::Registry& r) {
    r.Struct<MeshPart>("MeshPart")
        .Field("primitive", &MeshPart::primitive)
        .Field("size", &MeshPart::size)
        .Field("position", &MeshPart::position)
        .Field("rotation", &MeshPart::rotation)
        .Field("joint", &MeshPart::joint)
        .Field("segments", &MeshPart::segments)
        .Check([](const MeshPart& p, engine::data::Checker& c) {
            CheckSize(p.size, "/size", c);
            if (p.segments != 0 && (p.segments < kMinPartSegments || p.segments > kMaxPartSegments))
                c.Fail("/segments", "0 (the primitive's own) or 3 to 64 sides");
        });
    r.Component<MeshFilter>("MeshFilter")
        .Field("primitive", &MeshFilter::primitive)
        .Field("primitiveSize", &MeshFilter::primitiveSize)
        .Field("parts", &MeshFilter::parts)
        .Check([](const MeshFilter& f, engine::data::Checker& c) {
            CheckSize(f.primitiveSize, "/primitiveSize", c);
            if (PartJoints(f.parts).size() > std::size_t(kMaxJoints))
                c.Fail("/parts", "parts that name at most 8 joints (\"root\" counts for parts that name none)");
        });
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("color", &MeshRenderer::color)
        .Field("transparent", &MeshRenderer::transparent)
        .Check([](const MeshRenderer& m, engine::data::Checker& c) { CheckColor(m.color, c); });
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Field("color", &SkinnedMeshRenderer::color)
        .Field("transparent", &SkinnedMeshRenderer::transparent)
        .Field("parts", &SkinnedMeshRenderer::parts)
        .Check([](const SkinnedMeshRenderer& m, engine::data::Checker& c) { CheckColor(m.color, c); });
    r.Component<Camera>("Camera")
        .Field("verticalFovDegrees", &Camera::verticalFovDegrees)
        .Field("minHorizontalFovDegrees", &Camera::minHorizontalFovDegrees)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("clearColor", &Camera::clearColor)
        .Check([](const Camera& cam, engine::data::Checker& c) {
            if (cam.verticalFovDegrees <= 0 || cam.verticalFovDegrees >= 180)
                c.Fail("/verticalFovDegrees", "an angle between 0 and 180 degrees");
            if (cam.minHorizontalFovDegrees < 0 || cam.minHorizontalFovDegrees >= 180)
                c.Fail("/minHorizontalFovDegrees", "an angle from 0 (off) up to 180 degrees");
            if (cam.nearPlane <= 0) c.Fail("/nearPlane", "a distance above 0 metres");
            if (cam.farPlane <= cam.nearPlane) c.Fail("/farPlane", "a distance beyond nearPlane");
        });
    r.Component<DirectionalLight>("DirectionalLight")
        .Field("direction", &DirectionalLight::direction)
        .Field("color", &DirectionalLight::color)
        .Field("ambient", &DirectionalLight::ambient)
        .Check([](const DirectionalLight& l, engine::data::Checker& c) {
            if (!(glm::length(l.direction) > 0.0f)) c.Fail("/direction", "a direction that is not [0, 0, 0]");
        });
    r.Component<LineRenderer>("LineRenderer")
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Check([](const LineRenderer& l, engine::data::Checker& c) {
            if (l.width < 0) c.Fail("/width", "a width of 0 metres or more");
            CheckColor(l.color, c);
        });
}

}  // namespace engine::render
