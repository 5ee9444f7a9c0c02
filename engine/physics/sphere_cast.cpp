#include "engine/physics/sphere_cast.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::cast {
namespace {

constexpr float kEpsilon = 1e-7f;

// Entry distance of the ray into a sphere (the ray starts outside it), or a negative value.
float EnterSphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float k = glm::dot(oc, oc) - r * r;
    const float h = b * b - k;
    if (h < 0.0f) return -1.0f;
    return -b - std::sqrt(h);
}

// Entry distance of the ray into a capsule (the ray starts outside it), or a negative value.
float EnterCapsule(const glm::vec3& o, const glm::vec3& d, const glm::vec3& pa, const glm::vec3& pb, float r) {
    float best = -1.0f;
    auto consider = [&](float t) {
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    };
    const glm::vec3 ba = pb - pa;
    const float baba = glm::dot(ba, ba);
    if (baba > kEpsilon) {
        // The cylinder's side: |(o + t d - pa) x ba|^2 = r^2 |ba|^2, within the segment.
        const glm::vec3 oa = o - pa;
        const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
        const float a = baba - bard * bard;
        if (a > kEpsilon) {
            const float b = baba * glm::dot(d, oa) - baoa * bard;
            const float c = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = b * b - a * c;
            if (h >= 0.0f) {
                const float t = (-b - std::sqrt(h)) / a;
                const float y = baoa + t * bard;
                if (y > 0.0f && y < baba) consider(t);
            }
        }
    }
    consider(EnterSphere(o, d, pa, r));
    consider(EnterSphere(o, d, pb, r));
    return best;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float s = len2 > kEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
}

// Contact for a sphere whose centre is at `c` when it touches, given the closest surface-core
// point `q` and the core's radius `coreRadius` (0 for a box).
Contact Touch(const Ray& ray, float t, const glm::vec3& q, float coreRadius, const glm::vec3& fallback) {
    const glm::vec3 c = ray.origin + ray.dir * t;
    const glm::vec3 away = c - q;
    const float len = glm::length(away);
    const glm::vec3 n = len > kEpsilon ? away / len : fallback;
    return {t, n, q + n * coreRadius};
}

// The overlap rule at the start: touching at t = 0 unless moving away from the surface.
std::optional<Contact> StartInside(const Ray& ray, const glm::vec3& q, float coreRadius, bool centreInCore,
                                   const glm::vec3& coreNormal) {
    const glm::vec3 away = ray.origin - q;
    const float len = glm::length(away);
    const glm::vec3 n = !centreInCore && len > kEpsilon ? away / len : coreNormal;
    if (!centreInCore && glm::dot(ray.dir, n) > 0.0f) return std::nullopt;
    return Contact{0.0f, n, q + n * coreRadius};
}

}  // namespace

std::optional<Contact> CastSphere(const Ray& ray, const glm::vec3& center, float radius) {
    const float R = radius + ray.radius;
    const glm::vec3 oc = ray.origin - center;
    if (glm::dot(oc, oc) < R * R) return StartInside(ray, center, radius, false, -ray.dir);
    const float t = EnterSphere(ray.origin, ray.dir, center, R);
    if (t < 0.0f || t > ray.length) return std::nullopt;
    return Touch(ray, t, center, radius, -ray.dir);
}

std::optional<Contact> CastCapsule(const Ray& ray, const glm::vec3& a, const glm::vec3& b, float radius) {
    const float R = radius + ray.radius;
    const glm::vec3 q0 = ClosestOnSegment(ray.origin, a, b);
    if (glm::dot(ray.origin - q0, ray.origin - q0) < R * R) return StartInside(ray, q0, radius, false, -ray.dir);
    const float t = EnterCapsule(ray.origin, ray.dir, a, b, R);
    if (t < 0.0f || t > ray.length) return std::nullopt;
    return Touch(ray, t, ClosestOnSegment(ray.origin + ray.dir * t, a, b), radius, -ray.dir);
}

std::optional<Contact> CastBox(const Ray& ray, const glm::vec3& center, const glm::quat& rotation, const glm::vec3& h) {
    // In the box's own space.
    const glm::quat inv = glm::conjugate(rotation);
    const glm::vec3 o = inv * (ray.origin - center);
    const glm::vec3 d = inv * ray.dir;
    const float r = ray.radius;
    auto toWorld = [&](const Contact& c) { return Contact{c.t, rotation * c.normal, center + rotation * c.point}; };

    const glm::vec3 q0 = glm::clamp(o, -h, h);
    const glm::vec3 gap = o - q0;
    if (glm::dot(gap, gap) < r * r) {
        const bool inCore = gap == glm::vec3(0.0f);
        glm::vec3 faceNormal(0.0f);
        if (inCore) {  // the face nearest the centre
            const glm::vec3 depth = h - glm::abs(o);
            const int axis = depth.x <= depth.y && depth.x <= depth.z ? 0 : (depth.y <= depth.z ? 1 : 2);
            faceNormal[axis] = o[axis] >= 0.0f ? 1.0f : -1.0f;
        }
        auto c = StartInside({o, d, ray.length, r}, q0, 0.0f, inCore, faceNormal);
        return c ? std::optional<Contact>(toWorld(*c)) : std::nullopt;
    }

    // Slabs of the box grown by r: the entry face, if the ray meets it at all.
    float tEnter = -std::numeric_limits<float>::max(), tExit = ray.length;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float lo = -h[i] - r, hi = h[i] + r;
        if (std::abs(d[i]) < kEpsilon) {
            if (o[i] < lo || o[i] > hi) return std::nullopt;
            continue;
        }
        float t0 = (lo - o[i]) / d[i], t1 = (hi - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tEnter) tEnter = t0, enterAxis = i;
        tExit = std::min(tExit, t1);
    }
    if (tEnter > tExit || tExit < 0.0f || tEnter > ray.length) return std::nullopt;
    // Starting within the grown box but clear of the rounded one (tEnter < 0) is a corner gap:
    // the edges below decide. Starting on a grown face (tEnter = 0) enters through it.
    if (enterAxis >= 0 && tEnter >= 0.0f) {
        const glm::vec3 p = o + d * tEnter;
        bool onFace = true;
        for (int i = 0; i < 3; ++i)
            if (i != enterAxis && std::abs(p[i]) > h[i]) onFace = false;
        if (onFace) {
            glm::vec3 n(0.0f);
            n[enterAxis] = d[enterAxis] < 0.0f ? 1.0f : -1.0f;
            return toWorld({tEnter, n, glm::clamp(p, -h, h)});
        }
    }

    // Near an edge or a corner: the rounded part is the twelve edges grown by r.
    float best = -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            glm::vec3 a, b;
            a[u] = b[u] = (corner & 1) ? h[u] : -h[u];
            a[v] = b[v] = (corner & 2) ? h[v] : -h[v];
            a[axis] = -h[axis];
            b[axis] = h[axis];
            const float t = EnterCapsule(o, d, a, b, r);
            if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
        }
    }
    if (best < 0.0f || best > ray.length) return std::nullopt;
    const glm::vec3 c = o + d * best;
    return toWorld(Touch({o, d, ray.length, r}, best, glm::clamp(c, -h, h), 0.0f, -d));
}

}  // namespace engine::cast
