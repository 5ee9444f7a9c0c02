// Sphere sweeps: which collider is hit first, and what queries leave out.

#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using physics_test::PhysicsFixture;

class SphereSweep : public ::testing::Test, public PhysicsFixture {
  protected:
    // A sweep of radius 0.5 along +Z from the origin, over 10 units.
    std::optional<engine::SweepHit> SweepAhead(engine::LayerMask mask = engine::kDefaultQueryMask,
                                               std::span<const engine::Collider* const> exclude = {}) {
        return physics().SphereSweep({0, 0, 0}, {0, 0, 1}, 0.5f, 10.0f, mask, exclude);
    }
};

TEST_F(SphereSweep, FirstColliderAlongTheWayWinsWithDistancePointAndNormal) {
    Box("far", {0, 0, 6}, {1, 1, 1});
    auto& near = Box("near", {0, 0, 3}, {1, 1, 1});
    Box("behind", {0, 0, -3}, {1, 1, 1});

    auto hit = SweepAhead();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->object->name(), "near");
    // The near face is at z = 2.5; the sphere's centre stops a radius before it.
    EXPECT_NEAR(hit->distance, 2.0f, 0.02f);
    EXPECT_NEAR(hit->point.z, 2.5f, 0.02f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f);
}

TEST_F(SphereSweep, SweepEndsAtItsLengthAndRadiusWidensIt) {
    Box("beyond", {0, 0, 12}, {1, 1, 1});
    Box("aside", {1.2f, 0, 3}, {1, 1, 1});  // 0.7 from the axis: touched by radius 0.75, missed by 0.5
    EXPECT_FALSE(SweepAhead());
    auto wide = physics().SphereSweep({0, 0, 0}, {0, 0, 1}, 0.75f, 10.0f);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->object->name(), "aside");
}

TEST_F(SphereSweep, IgnoredLayerIsSkippedByDefaultButNotWhenAskedFor) {
    Box("decoration", {0, 0, 3}, {1, 1, 1}, engine::kIgnoreQueriesLayer);
    auto& wall = Box("wall", {0, 0, 6}, {1, 1, 1});

    auto hit = SweepAhead();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);

    auto all = SweepAhead(engine::kAllLayers);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->object->name(), "decoration");

    // A mask without the wall's layer sees nothing.
    EXPECT_FALSE(SweepAhead(engine::LayerBit(5)));
}

TEST_F(SphereSweep, ColliderLayerFieldOverridesObjectLayer) {
    auto& box = Box("box", {0, 0, 3}, {1, 1, 1});
    box.layer = engine::kIgnoreQueriesLayer;
    EXPECT_FALSE(SweepAhead());
    box.layer = -1;
    EXPECT_TRUE(SweepAhead());
}

TEST_F(SphereSweep, DisabledColliderAndInactiveObjectAreOutOfTheQuery) {
    auto& near = Box("near", {0, 0, 3}, {1, 1, 1});
    auto& far = Box("far", {0, 0, 6}, {1, 1, 1});

    near.SetEnabled(false);
    ASSERT_TRUE(SweepAhead());
    EXPECT_EQ(SweepAhead()->collider, &far);

    far.object().SetActive(false);
    EXPECT_FALSE(SweepAhead());

    near.SetEnabled(true);
    far.object().SetActive(true);
    EXPECT_EQ(SweepAhead()->collider, &near);
}

// A disabled collider stays parked in the collision library (enabling it again, as a respawn
// does, allocates nothing there), so it must be left out of queries and come back where it is.
TEST_F(SphereSweep, ADisabledColliderMovedMeanwhileComesBackWhereItIs) {
    auto& box = Box("respawned", {0, 0, 3}, {1, 1, 1});
    auto& wall = Box("wall", {0, 0, 8}, {1, 1, 1});
    box.SetEnabled(false);
    box.placement().SetPosition({0, 0, 5});
    EXPECT_EQ(SweepAhead()->collider, &wall);
    EXPECT_TRUE(physics().CollidersNear({-1, -1, 2}, {1, 1, 6}).empty()) << "a parked collider is in no query";
    box.SetEnabled(true);
    auto hit = SweepAhead();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &box);
    EXPECT_NEAR(hit->distance, 4.0f, 0.02f) << "met where it stands now, not where it was disabled";

    // Destroyed while parked: it leaves the library's world with its object.
    box.SetEnabled(false);
    tw.world.Destroy(box.object());
    tw.Step();
    EXPECT_EQ(SweepAhead()->collider, &wall);
}

TEST_F(SphereSweep, SeesObjectsWhereTheyAreAtTheMomentOfTheQuery) {
    auto& box = Box("mover", {5, 0, 3}, {1, 1, 1});
    EXPECT_FALSE(SweepAhead());

    box.placement().SetPosition({0, 0, 3});  // no frame in between
    auto hit = SweepAhead();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f, 0.02f);

    box.placement().SetPosition({0, 0, 5});
    EXPECT_NEAR(SweepAhead()->distance, 4.0f, 0.02f);

    // Moving a parent moves the child's collider too.
    SceneObject& parent = tw.Create("parent");
    box.placement().SetParent(&parent.placement());
    parent.placement().SetPosition({10, 0, 0});
    EXPECT_FALSE(SweepAhead());
}

TEST_F(SphereSweep, ExcludedCollidersAndTriggersAreSweptThrough) {
    auto& own = Capsule("self", {0, -1, 0});
    auto& area = Box("area", {0, 0, 3}, {4, 4, 1});
    area.isTrigger = true;
    auto& wall = Box("wall", {0, 0, 6}, {1, 1, 1});

    const engine::Collider* exclude[] = {&own};
    auto hit = SweepAhead(engine::kDefaultQueryMask, exclude);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
}

TEST_F(SphereSweep, DestroyedColliderLeavesTheWorld) {
    auto& near = Box("near", {0, 0, 3}, {1, 1, 1});
    tw.world.Destroy(near.object());
    EXPECT_FALSE(SweepAhead());
    EXPECT_TRUE(physics().colliders().empty());
}

TEST_F(SphereSweep, DegenerateQueriesFindNothing) {
    Box("near", {0, 0, 3}, {1, 1, 1});
    struct Case {
        glm::vec3 direction;
        float radius, length;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0.5f, 10.0f},
        {{0, 0, 1}, 0.5f, 0.0f},
        {{0, 0, 1}, 0.5f, -1.0f},
        {{0, 0, 1}, 0.0f, 10.0f},
        {{0, 0, 1}, 0.5f, std::numeric_limits<float>::infinity()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(physics().SphereSweep({0, 0, 0}, c.direction, c.radius, c.length))
            << "radius " << c.radius << " length " << c.length;
    // A direction that is not normalised is fine.
    EXPECT_TRUE(physics().SphereSweep({0, 0, 0}, {0, 0, 7}, 0.5f, 10.0f));
}

}  // namespace

// The sweep's exact casts agree with the collision library's own convex sweep on random scenes
// of rotated, scaled boxes, spheres and capsules (our casts are the library's shapes without
// its collision margins, so distances agree to about a centimetre).
#include "engine/physics/sphere_collider.h"
#include "engine/physics/sweep_filter.h"

#include <random>

namespace {

TEST_F(SphereSweep, AgreesWithTheLibrarysConvexSweep) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<engine::Collider*> all;
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = tw.Create("shape" + std::to_string(i));
        o.placement().SetPosition({u(rng) * 8, u(rng) * 8, u(rng) * 8});
        o.placement().SetEulerAngles({u(rng) * 180, u(rng) * 180, u(rng) * 180});
        o.placement().SetLocalScale(glm::vec3(1.0f + 0.5f * u(rng)));
        if (i % 3 == 0) {
            auto& b = o.AddComponent<engine::BoxCollider>();
            b.size = {1.0f + u(rng) * 0.8f, 1.0f + u(rng) * 0.8f, 1.0f + u(rng) * 0.8f};
            b.center = {u(rng) * 0.3f, 0, 0};
            all.push_back(&b);
        } else if (i % 3 == 1) {
            auto& s = o.AddComponent<engine::SphereCollider>();
            s.radius = 0.4f + 0.3f * u(rng);
            all.push_back(&s);
        } else {
            auto& c = o.AddComponent<engine::CapsuleCollider>();
            c.radius = 0.35f + 0.1f * u(rng);
            c.height = 2.0f + 0.5f * u(rng);
            all.push_back(&c);
        }
    }
    physics().SyncColliders();
    int compared = 0, hits = 0, disagreements = 0;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 origin(u(rng) * 12, u(rng) * 12, u(rng) * 12);
        // Aimed near a shape, so that most sweeps hit something (faces, edges, grazes).
        const glm::vec3 aim =
            all[static_cast<std::size_t>(i) % all.size()]->worldCenter() + glm::vec3(u(rng), u(rng), u(rng)) * 1.2f;
        const glm::vec3 dir = glm::normalize(aim - origin);
        const float radius = 0.2f + 0.3f * (u(rng) + 1.0f) * 0.5f, length = 10.0f;
        const auto ours = physics().SphereSweep(origin, dir, radius, length, engine::kAllLayers);

        btSphereShape sphere(radius);
        const btTransform from(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
        const glm::vec3 e = origin + dir * length;
        const btTransform to(btQuaternion::getIdentity(), btVector3(e.x, e.y, e.z));
        engine::FilteredSweepCallback theirs(from.getOrigin(), to.getOrigin(), engine::kAllLayers, {}, false);
        physics().bullet().convexSweepTest(&sphere, from, to, theirs);
        ++compared;
        if (ours.has_value() != theirs.hasHit()) {
            ++disagreements;  // grazing contacts fall either way with the library's margins
            continue;
        }
        if (!ours) continue;
        ++hits;
        const float theirDistance = theirs.m_closestHitFraction * length;
        if (std::abs(ours->distance - theirDistance) > 0.03f) {
            ++disagreements;
            continue;
        }
        // The contact is on the sphere where it stops, the normal points back at its centre.
        const glm::vec3 centre = origin + dir * ours->distance;
        EXPECT_NEAR(glm::distance(ours->point, centre),
                    ours->distance > 0 ? radius : glm::distance(ours->point, centre), 2e-3f);
        EXPECT_NEAR(glm::length(ours->normal), 1.0f, 1e-4f);
    }
    EXPECT_GT(hits, 400) << disagreements << " disagreements";
    EXPECT_LE(disagreements, compared / 100) << disagreements << " of " << compared;
}

// The character mover's exact casts (an upright capsule against spheres, upright capsules and
// boxes turned about Y) agree with the library's convex sweep of the same capsule.
TEST_F(SphereSweep, UprightCapsuleCastsAgreeWithTheLibrarysConvexSweep) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<engine::Collider*> all;
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = tw.Create("shape" + std::to_string(i));
        o.placement().SetPosition({u(rng) * 8, u(rng) * 2, u(rng) * 8});
        o.placement().SetEulerAngles({0, u(rng) * 180, 0});
        if (i % 3 == 0) {
            auto& b = o.AddComponent<engine::BoxCollider>();
            b.size = {1.0f + u(rng) * 0.8f, 1.0f + u(rng) * 0.8f, 1.0f + u(rng) * 0.8f};
            all.push_back(&b);
        } else if (i % 3 == 1) {
            auto& s = o.AddComponent<engine::SphereCollider>();
            s.radius = 0.4f + 0.3f * u(rng);
            all.push_back(&s);
        } else {
            auto& c = o.AddComponent<engine::CapsuleCollider>();
            c.radius = 0.35f + 0.1f * u(rng);
            c.height = 2.0f + 0.5f * u(rng);
            all.push_back(&c);
        }
    }
    physics().SyncColliders();
    int hits = 0, disagreements = 0;
    const int casts = 1000;
    for (int i = 0; i < casts; ++i) {
        const glm::vec3 origin(u(rng) * 10, u(rng) * 2, u(rng) * 10);
        const glm::vec3 aim =
            all[static_cast<std::size_t>(i) % all.size()]->worldCenter() + glm::vec3(u(rng), u(rng), u(rng)) * 1.2f;
        const glm::vec3 dir = glm::normalize(aim - origin);
        const float radius = 0.5f, halfSegment = 0.5f, length = 10.0f;
        std::optional<engine::cast::Contact> ours;
        for (engine::Collider* c : all) {
            std::optional<engine::cast::Contact> contact;
            ASSERT_TRUE(c->CastUprightCapsule({origin, dir, length, radius}, halfSegment, contact));
            if (contact && (!ours || contact->t < ours->t)) ours = contact;
        }
        btCapsuleShape capsule(radius, 2.0f * halfSegment);
        const btTransform from(btQuaternion::getIdentity(), btVector3(origin.x, origin.y, origin.z));
        const glm::vec3 e = origin + dir * length;
        const btTransform to(btQuaternion::getIdentity(), btVector3(e.x, e.y, e.z));
        engine::FilteredSweepCallback theirs(from.getOrigin(), to.getOrigin(), engine::kAllLayers, {}, false);
        physics().bullet().convexSweepTest(&capsule, from, to, theirs);
        if (ours.has_value() != theirs.hasHit() ||
            (ours && std::abs(ours->t - theirs.m_closestHitFraction * length) > 0.03f)) {
            ++disagreements;  // grazing contacts fall either way with the library's margins
            continue;
        }
        if (ours) ++hits;
    }
    EXPECT_GT(hits, 300);
    EXPECT_LE(disagreements, casts / 100) << disagreements << " of " << casts;
}

TEST_F(SphereSweep, TiltedShapesAreLeftToTheLibrarysSweep) {
    auto& box = Box("tilted", {0, 0, 3}, {1, 1, 1});
    box.placement().SetEulerAngles({30, 0, 0});
    auto& capsule = Capsule("leaning", {3, 0, 0});
    capsule.placement().SetEulerAngles({0, 0, 20});
    physics().SyncColliders();
    std::optional<engine::cast::Contact> contact;
    EXPECT_FALSE(box.CastUprightCapsule({{0, 0, 0}, {0, 0, 1}, 5, 0.5f}, 0.5f, contact));
    EXPECT_FALSE(capsule.CastUprightCapsule({{0, 0, 0}, {1, 0, 0}, 5, 0.5f}, 0.5f, contact));
}

TEST_F(SphereSweep, StartingInsideTouchesAtOnceUnlessMovingAway) {
    Box("box", {0, 0, 0.2f}, {1, 1, 1});
    auto& capsule = Capsule("capsule", {3, -1, 0.1f});
    auto into = physics().SphereSweep({0, 0, 0}, {0, 0, 1}, 0.3f, 1.0f);
    ASSERT_TRUE(into);
    EXPECT_EQ(into->object->name(), "box");
    EXPECT_EQ(into->distance, 0.0f);
    auto intoCapsule = physics().SphereSweep({3, 0, 0}, {0, 0, 1}, 0.3f, 1.0f);
    ASSERT_TRUE(intoCapsule);
    EXPECT_EQ(intoCapsule->collider, &capsule);
    EXPECT_EQ(intoCapsule->distance, 0.0f);
    EXPECT_FALSE(physics().SphereSweep({3, 0, 0}, {0, 0, -1}, 0.3f, 1.0f)) << "moving out of the capsule";
}

TEST_F(SphereSweep, RoundedEdgeOfATurnedBoxIsHitAtTheExactDistance) {
    // A unit cube turned 45 degrees about Y: its edge at x = 0 faces the sweep, sqrt(0.5) ahead
    // of the centre.
    auto& box = Box("diamond", {0, 0, 5}, {1, 1, 1});
    box.placement().SetEulerAngles({0, 45, 0});
    auto hit = physics().SphereSweep({0, 0, 0}, {0, 0, 1}, 0.5f, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.5f) - 0.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 5.0f - std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // Off to the side by 0.9: past the edge, it grazes the turned face instead.
    auto side = physics().SphereSweep({0.9f, 0, 0}, {0, 0, 1}, 0.5f, 10.0f);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->normal.x, std::sqrt(0.5f), 1e-3f);
}

}  // namespace
