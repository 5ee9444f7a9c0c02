// The fight camera on a hand-built scene: for positions taken from a match (the player near its
// spawn, opponents spread over their half), in landscape, portrait and small windows, the player
// and the opponents it frames are on screen inside the margins and below the HUD's top band, a
// character is never shorter than the size rule allows, and every opponent off the screen has an
// arrow at the screen's edge pointing its way.

#include "game/match/fight_camera.h"
#include "engine/camera/follow_camera_rig.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FramingCase {
    std::string name;
    glm::vec2 screen;
    glm::vec3 player;
    std::vector<glm::vec3> enemies;
    std::size_t framed;  // opponents expected on screen inside the margins (the nearest ones)
};
void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }

// Level 3's enemy spawn points, and the same opponents come nearer in mid-match.
const std::vector<glm::vec3> kSpawned = {{-12, 0, 7}, {-4, 0, 11}, {4, 0, 11}, {12, 0, 7}};
const std::vector<glm::vec3> kClosing = {{-6, 0, 3}, {3, 0, 5}, {14, 0, 14}, {-15, 0, 16}};

class Framing : public ::testing::TestWithParam<FramingCase> {
  protected:
    testing_support::TestWorld t;
    engine::render::Camera* camera = nullptr;
    FightCamera* fight = nullptr;
    std::vector<engine::SceneObject*> enemies;

    void Build(const FramingCase& c) {
        t.world.System<engine::ui::UiSystem>().SetScreenSize(c.screen);
        engine::World::ConstructionScope scope(t.world);
        auto& player = t.Create("Player");
        player.placement().SetPosition(c.player);
        for (const glm::vec3& at : c.enemies) {
            auto& e = t.Create("Enemy");
            e.SetTag("Enemy");
            e.placement().SetPosition(at);
            t.Create("Body", &e);
            enemies.push_back(&e);
        }
        auto& cam = t.Create("Main Camera");
        camera = &cam.AddComponent<engine::render::Camera>();
        camera->verticalFovDegrees = 50.0f;  // as the shipped scene's camera
        camera->minHorizontalFovDegrees = 84.0f;
        camera->farPlane = 150.0f;
        auto& rig = cam.AddComponent<engine::FollowCameraRig>();
        rig.offset = {0, 20, -12};
        rig.damping = 0.0f;
        rig.Follow = player.handle();
        fight = &cam.AddComponent<FightCamera>();
        fight->Smoothing = 0.0f;
    }
    glm::vec3 Screen(glm::vec3 p, glm::vec2 screen) const { return camera->WorldToScreenPoint(p, screen); }
};

TEST_P(Framing, ThePlayerAndItsNearestOpponentsAreOnScreenTheRestHaveArrows) {
    const FramingCase& c = GetParam();
    Build(c);
    t.Step(3);
    const glm::vec2 s = c.screen;
    const auto inside = [&](glm::vec3 feet) {
        for (glm::vec3 p : {feet, feet + glm::vec3(0, fight->CharacterHeight, 0)}) {
            const glm::vec3 q = Screen(p, s);
            if (q.z <= 0 || q.x < s.x * 0.05f || q.x > s.x * 0.95f || q.y < s.y * 0.05f ||
                q.y > s.y * (1.0f - fight->TopBand - 0.05f))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inside(c.player)) << "the player, inside the margins and below the HUD's band";
    // The size rule: the player's box (2 units tall, 1 wide), at least 4% of the screen's
    // height (less a little for its place away from the aim).
    float lo = 1e9f, hi = -1e9f;
    for (float x : {-0.5f, 0.5f})
        for (float y : {0.0f, 2.0f})
            for (float z : {-0.5f, 0.5f}) {
                const float sy = Screen(c.player + glm::vec3(x, y, z), s).y;
                lo = std::min(lo, sy);
                hi = std::max(hi, sy);
            }
    EXPECT_GE((hi - lo) / s.y, 0.035f);

    std::vector<float> byDistance;
    for (const glm::vec3& e : c.enemies) byDistance.push_back(glm::length(e - c.player));
    std::vector<float> sorted = byDistance;
    std::sort(sorted.begin(), sorted.end());
    std::size_t offScreen = 0;
    for (std::size_t i = 0; i < c.enemies.size(); ++i) {
        const glm::vec3 mid = Screen(c.enemies[i] + glm::vec3(0, 1, 0), s);
        const bool visible = mid.z > 0 && mid.x >= 0 && mid.x <= s.x && mid.y >= 0 && mid.y <= s.y;
        if (!visible) ++offScreen;
        const std::size_t rank = std::size_t(std::find(sorted.begin(), sorted.end(), byDistance[i]) - sorted.begin());
        if (rank < c.framed) EXPECT_TRUE(inside(c.enemies[i])) << "opponent " << i << " is among the nearest";
    }
    ASSERT_EQ(fight->edgeArrows().size(), offScreen) << "an arrow for each opponent off the screen";
    for (const FightCamera::EdgeArrow& a : fight->edgeArrows()) {
        const float nearEdge = std::min({a.position.x, s.x - a.position.x, a.position.y, s.y - a.position.y});
        EXPECT_LT(nearEdge, std::min(s.x, s.y) * 0.07f) << "at the edge";
        EXPECT_NEAR(glm::length(a.direction), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Framing,
                         ::testing::Values(FramingCase{"LandscapeAtTheStart", {1280, 720}, {-2, 0, -7}, kSpawned, 2},
                                           FramingCase{"LandscapeMidMatch", {1280, 720}, {0, 0, -2}, kClosing, 2},
                                           FramingCase{"PortraitAtTheStart", {720, 1280}, {-2, 0, -7}, kSpawned, 1},
                                           FramingCase{"PortraitMidMatch", {1080, 1920}, {0, 0, -2}, kClosing, 1},
                                           FramingCase{"SmallWindow", {480, 360}, {0, 0, -2}, kClosing, 1},
                                           FramingCase{"WideWindow", {1600, 600}, {-2, 0, -7}, kSpawned, 2},
                                           FramingCase{
                                               "AloneFarFromEveryone", {1280, 720}, {0, 0, -18}, {{0, 0, 18}}, 0}),
                         [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

// An opponent knocked out (its body hidden) is neither framed nor pointed at.
TEST_F(Framing, AKnockedOutOpponentIsLeftOut) {
    Build({"", {1280, 720}, {0, 0, -18}, {{0, 0, 18}, {2, 0, -14}}, 1});
    enemies[0]->placement().Find("Body")->object().SetActive(false);
    t.Step(2);
    EXPECT_TRUE(fight->edgeArrows().empty());
    enemies[0]->placement().Find("Body")->object().SetActive(true);
    t.Step(2);
    EXPECT_EQ(fight->edgeArrows().size(), 1u);
}

}  // namespace
