// Character mover: sweep and slide against walls, floors and other characters.

#include "engine/physics/character_mover.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

namespace {

using engine::CharacterMover;
using physics_test::PhysicsFixture;

constexpr float kRadius = 0.5f;

class CharacterMoverTest : public ::testing::Test, public PhysicsFixture {
  protected:
    CharacterMoverTest() {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});  // top face at y = 0
    }

    CharacterMover& Mover(glm::vec3 feet) {
        engine::SceneObject& o = tw.Create("mover");
        o.placement().SetPosition(feet);
        auto& m = o.AddComponent<CharacterMover>();
        m.radius = kRadius;
        m.height = 2.0f;
        m.center = {0, 1, 0};
        return m;
    }

    // Walks like the player does: (h, -1, v) x speed x frame time, for `frames` frames.
    static void Walk(CharacterMover& m, glm::vec2 stick, int frames, float speed = 5.0f, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) m.Move(glm::vec3(stick.x, -1.0f, stick.y) * speed * dt);
    }

    static glm::vec3 Feet(const CharacterMover& m) { return m.placement().position(); }
};

TEST_F(CharacterMoverTest, StaysOnAFlatFloorWhilePushedDown) {
    auto& m = Mover({0, 0.05f, 0});
    Walk(m, {1, 0}, 50);  // 5 units to +X
    EXPECT_NEAR(Feet(m).x, 5.0f, 0.02f);
    EXPECT_NEAR(Feet(m).y, 0.0f, 0.03f);
    EXPECT_NEAR(Feet(m).z, 0.0f, 1e-4f);
    EXPECT_TRUE(m.isGrounded());
}

TEST_F(CharacterMoverTest, SlidesAlongAWall) {
    Box("wall", {2.5f, 1, 0}, {1, 2, 40});  // face at x = 2
    auto& m = Mover({0, 0, 0});
    Walk(m, {1, 1}, 100);  // 10 units along each axis if nothing were in the way
    EXPECT_NEAR(Feet(m).x, 2.0f - kRadius, 0.03f);
    EXPECT_GT(Feet(m).z, 9.5f);  // the wall takes only the X part
    EXPECT_NE(m.collisionFlags() & engine::kMoveCollisionSides, 0u);
}

TEST_F(CharacterMoverTest, StopsInACorner) {
    Box("wallX", {2.5f, 1, 0}, {1, 2, 40});
    Box("wallZ", {0, 1, 2.5f}, {40, 2, 1});
    auto& m = Mover({0, 0, 0});
    Walk(m, {1, 1}, 100);
    EXPECT_NEAR(Feet(m).x, 2.0f - kRadius, 0.03f);
    EXPECT_NEAR(Feet(m).z, 2.0f - kRadius, 0.03f);
    EXPECT_NEAR(Feet(m).y, 0.0f, 0.03f);
}

TEST_F(CharacterMoverTest, NeverTunnelsThroughAThinWallWithALargeStep) {
    Box("thin", {0, 1, 1.6f}, {4, 2, 0.2f});  // faces at z = 1.5 and 1.7
    auto& m = Mover({0, 0, 0});
    m.Move({0, 0, 3});
    EXPECT_NEAR(Feet(m).z, 1.5f - kRadius, 0.03f);
    m.Move({0, 0, 30});
    EXPECT_LT(Feet(m).z, 1.5f - kRadius + 0.01f);
}

TEST_F(CharacterMoverTest, TurnedAndTiltedWallsBlockToo) {
    // A long wall turned about Y (the exact sweep's case) and one rolled about its length (the
    // library's general sweep's case); the mover walks into each and slides, never through.
    struct Case {
        glm::vec3 wallAt, euler, feet;
    };
    const Case cases[] = {{{0, 1, 3}, {0, 30, 0}, {0, 0, 0}}, {{0, 1, -6}, {0, 0, 10}, {0, 0, -9}}};
    for (const auto& c : cases) {
        auto& wall = Box("wall", c.wallAt, {20, 2, 0.2f});
        wall.placement().SetEulerAngles(c.euler);
        auto& m = Mover(c.feet);
        for (int i = 0; i < 5; ++i) m.Move({0, -0.1f, 2});
        // Still on the near side of the wall, a radius and half its thickness from its middle.
        const glm::vec3 n = wall.placement().forward();
        EXPECT_LT(glm::dot(Feet(m) + glm::vec3(0, 1, 0) - c.wallAt, n), -(0.1f + kRadius - 0.05f)) << c.euler.y;
        EXPECT_NEAR(Feet(m).y, 0.0f, 0.03f) << c.euler.y;
        EXPECT_NE(m.collisionFlags() & engine::kMoveCollisionSides, 0u) << c.euler.y;
    }
}

TEST_F(CharacterMoverTest, AnotherCharacterBlocksUnlessDisabled) {
    auto& other = Capsule("other", {3, 0, 0});
    auto& m = Mover({0, 0, 0});
    m.Move({5, 0, 0});
    EXPECT_NEAR(Feet(m).x, 3.0f - 2 * kRadius, 0.03f);

    other.SetEnabled(false);
    m.Move({5, 0, 0});
    EXPECT_GT(Feet(m).x, 6.9f);
}

TEST_F(CharacterMoverTest, DisabledMoverNeitherMovesNorBlocks) {
    auto& m = Mover({0, 0, 0});
    auto& blocked = Mover({3, 0, 0});
    m.SetEnabled(false);
    m.Move({1, 0, 0});
    EXPECT_EQ(Feet(m).x, 0.0f);
    blocked.Move({-5, 0, 0});
    EXPECT_LT(Feet(blocked).x, -1.9f);
}

TEST_F(CharacterMoverTest, PlacedInsideSomethingIsPushedOutAtTheNextMove) {
    auto& m = Mover({0, 0, 0});
    Box("crate", {1.2f, 1, 0}, {1, 2, 1});    // overlaps the capsule by 0.3 along X
    m.placement().SetPosition({0.1f, 0, 0});  // a teleport
    m.Move({0, 0, 0});
    EXPECT_LT(Feet(m).x, 0.7f - kRadius + 0.02f);
    EXPECT_GT(Feet(m).x, 0.7f - kRadius - 0.1f);
    EXPECT_NEAR(Feet(m).y, 0.0f, 0.05f);
}

TEST_F(CharacterMoverTest, FollowsTheMoverWithQueries) {
    auto& m = Mover({0, 0, 0});
    m.Move({0, 0, 4});
    auto hit = physics().SphereSweep({0, 1, 0}, {0, 0, 1}, 0.1f, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &m);
    EXPECT_NEAR(hit->distance, 4.0f - kRadius - 0.1f, 0.03f);
}

}  // namespace
