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
