// Navigation agents: walking to a destination, the arrival rule (velocity exactly zero once
// arrived, stopped or stuck), crowds, enable switch, off-mesh placement.

#include "engine/core/log.h"
#include "navigation_fixture.h"

#include <vector>

namespace {

using navigation_test::Horizontal;
using navigation_test::NavigationFixture;

class NavigationAgentTest : public ::testing::Test, public NavigationFixture {
  protected:
    NavigationAgentTest() { Floor(); }
    static bool Zero(glm::vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
};

TEST_F(NavigationAgentTest, WalksToItsDestinationThenReadsExactlyZeroAndStaysStopped) {
    Obstacle({0, 0, 5}, {6, 2, 1});  // a wall between start and goal: the path goes round it
    Build();
    auto& agent = Agent({0, 0, 0});
    agent.speed = 4.0f;
    tw.Step();
    const glm::vec3 goal(0, 0, 10);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_FALSE(Zero(agent.velocity())) << "walking, not yet moving";

    int frames = 0;
    float topSpeed = 0.0f;
    while (!Zero(agent.velocity()) && frames < 50 * 20) {
        tw.Step();
        topSpeed = std::max(topSpeed, glm::length(agent.velocity()));
        ++frames;
    }
    ASSERT_TRUE(Zero(agent.velocity())) << "never arrived";
    EXPECT_FALSE(agent.isWalking());
    EXPECT_LE(Horizontal(agent.placement().position(), goal), 0.15f);
    EXPECT_NEAR(topSpeed, 4.0f, 0.2f);
    // Round the wall: more than the straight 10 units at 4 units a second.
    EXPECT_GT(frames * 0.02f, 10.0f / 4.0f);
    // It faces where it walked last (roughly +Z at the end of the path).
    EXPECT_GT(agent.placement().forward().z, 0.5f);

    const glm::vec3 stoppedAt = agent.placement().position();
    tw.StepSeconds(2.0);
    EXPECT_TRUE(Zero(agent.velocity()));
    EXPECT_LE(glm::distance(agent.placement().position(), stoppedAt), 1e-3f) << "restarted by itself";
}

TEST_F(NavigationAgentTest, DestinationAtItsOwnPositionOrStopEndsTheWalkAtOnce) {
    Build();
    auto& agent = Agent({2, 0, 2});
    tw.Step();
    ASSERT_TRUE(agent.SetDestination(agent.placement().position()));
    EXPECT_TRUE(Zero(agent.velocity()));
    ASSERT_TRUE(agent.SetDestination({10, 0, 2}));
    tw.StepSeconds(0.5);
    EXPECT_FALSE(Zero(agent.velocity()));
    agent.Stop();
    EXPECT_TRUE(Zero(agent.velocity()));
    const glm::vec3 at = agent.placement().position();
    tw.StepSeconds(1.0);
    EXPECT_LE(glm::distance(agent.placement().position(), at), 1e-3f);
}

TEST_F(NavigationAgentTest, AgentsBlockingEachOtherStillAllStop) {
    Build();
    std::vector<engine::NavigationAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785f;
        agents.push_back(&Agent({6.0f * std::cos(angle), 0, 6.0f * std::sin(angle)}, "agent" + std::to_string(i)));
    }
    tw.Step();
    for (auto* a : agents) ASSERT_TRUE(a->SetDestination({0, 0, 0}));  // all to one point
    tw.StepSeconds(10.0);
    for (auto* a : agents) {
        EXPECT_TRUE(Zero(a->velocity())) << a->object().name();
        EXPECT_LE(Horizontal(a->placement().position(), {0, 0, 0}), 3.0f) << a->object().name();
    }
    // Nobody overlaps much: they blocked each other rather than piling up.
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Horizontal(agents[i]->placement().position(), agents[j]->placement().position()), 0.6f);
}

TEST_F(NavigationAgentTest, AnAgentThatMakesNoHeadwayIsStuckAfterHalfASecond) {
    Build();
    auto& agent = Agent({0, 0, 0});
    agent.speed = 0.0f;
    tw.Step();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    tw.StepSeconds(0.4);
    EXPECT_FALSE(Zero(agent.velocity())) << "still trying";
    tw.StepSeconds(0.2);
    EXPECT_TRUE(Zero(agent.velocity()));
    EXPECT_FALSE(agent.isWalking());
}

TEST_F(NavigationAgentTest, UnreachableOrNonFiniteDestinationIsRefused) {
    Build();
    auto& agent = Agent({0, 0, 0});
    tw.Step();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(agent.SetDestination({inf, inf, inf}));  // what a failed nearest-point search gives
    EXPECT_FALSE(agent.SetDestination({0, 30, 0}));
    EXPECT_TRUE(Zero(agent.velocity()));
}

TEST_F(NavigationAgentTest, DisablingTakesItOutAndEnablingPlacesItWhereItsObjectIs) {
    Build();
    auto& agent = Agent({0, 0, 0});
    tw.Step();
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    tw.StepSeconds(0.5);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnMesh());
    EXPECT_TRUE(Zero(agent.velocity()));
    EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
    // Moved while disabled (a hook drags it, a respawn puts it back): it starts from there.
    agent.placement().SetPosition({-5, 0, -5});
    tw.StepSeconds(0.5);
    EXPECT_EQ(agent.placement().position(), glm::vec3(-5, 0, -5));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnMesh());
    EXPECT_TRUE(Zero(agent.velocity())) << "the old walk is not resumed";
    tw.Step();
    EXPECT_LE(Horizontal(agent.placement().position(), {-5, 0, -5}), 1e-3f);
}

TEST_F(NavigationAgentTest, OffTheMeshIsReportedOnceAndStaysStill) {
    Build();
    engine::log::Capture log;
    auto& agent = Agent({100, 0, 100}, "Lost");
    tw.StepSeconds(1.0);
    EXPECT_FALSE(agent.isOnMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_TRUE(Zero(agent.velocity()));
    EXPECT_EQ(agent.placement().position(), glm::vec3(100, 0, 100));
    EXPECT_EQ(log.count("warning: Lost: the navigation agent is not on the navigation mesh; it stays where it is"), 1u);
}

TEST_F(NavigationAgentTest, AgentsEnabledBeforeTheMeshExistsArePlacedWhenItIsBuilt) {
    auto& agent = Agent({3, 0, 3});
    tw.Step();
    EXPECT_FALSE(agent.isOnMesh());
    Build();
    EXPECT_TRUE(agent.isOnMesh());
    EXPECT_TRUE(agent.SetDestination({6, 0, 3}));
}

}  // namespace

namespace {

// A goal on the mesh's edge beside an obstacle: the crowd keeps steering the agent at a good
// speed while it jitters a quarter of a unit short of the goal. It must still count as stuck.
TEST_F(NavigationAgentTest, AnAgentJitteringShortOfItsGoalStillStops) {
    Obstacle({0, 0, 6}, {2, 1.5f, 2});
    Build();
    auto& agent = Agent({0.13f, 0, 10});
    agent.speed = 3.5f;
    agent.radius = 0.45f;
    tw.Step();
    ASSERT_TRUE(agent.SetDestination({0.13f, 0, 7.75f}));
    int frames = 0;
    while (!Zero(agent.velocity()) && frames < 50 * 10) {
        tw.Step();
        ++frames;
    }
    EXPECT_TRUE(Zero(agent.velocity())) << "still walking after 10 s";
    EXPECT_FALSE(agent.isWalking());
    EXPECT_LE(Horizontal(agent.placement().position(), {0.13f, 0, 7.75f}), 0.6f);
}

}  // namespace
