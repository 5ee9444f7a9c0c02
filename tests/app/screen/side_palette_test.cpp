// The sides in the shipped match with and without the player's colour-blind-safe palette: seen
// through the standard simulations of protanopia, deuteranopia and tritanopia (full severity),
// every enemy's body and marker stay far in colour from every ally's and the player's, the
// palette changes at once, and the markers differ by shape (a triangle under an enemy, a ring
// under an ally) in every mode.

#include "game/character/side_palette.h"
#include "colour_vision.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_part.h"
#include "game/meshutility/vertex_streams_recolorable.h"
#include "shipped_game.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using colour_vision::Difference;
using colour_vision::kDeficiencies;

// The least difference we accept between the two sides: far beyond a just-noticeable one (about
// 2.3), so that the sides read apart at a glance on a small screen.
constexpr float kLeastDifference = 40.0f;

struct Side {
    std::vector<engine::Color> bodies;   // each character's torso
    std::vector<engine::Color> markers;  // each bot's marker
    std::vector<engine::render::PrimitiveKind> shapes;
};

class SidePalettes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Open("ga-side-palette"), "");
        for (int i = 0; i < 3; ++i) game.session->world().Tick(1.0f / 60.0f);  // the level built, every start run
    }
    Side Of(const char* tag) {
        Side s;
        for (engine::SceneObject* o : game.session->world().FindObjectsWithTag(tag)) {
            if (auto* body = o->GetComponent<Corvel::Runtime::MeshUtility::VertexStreamsRecolorable>();
                body && body->colors && !body->colors->empty())
                s.bodies.push_back(body->colors->front().baseColor);
            for (engine::Placement* child : o->placement().children())
                if (child->object().name() == "Circle") {
                    const auto* r = child->object().GetComponent<engine::render::MeshRenderer>();
                    const auto* f = child->object().GetComponent<engine::render::MeshFilter>();
                    if (r) s.markers.push_back({r->color.x, r->color.y, r->color.z, 1.0f});
                    if (f) s.shapes.push_back(f->primitive);
                }
        }
        return s;
    }
    void SetColourBlind(bool on) {
        PlayerSettings s = game.session->playerSettings().current();
        s.colourBlindSides = on;
        game.session->playerSettings().Set(s);
    }
    ShippedGame game;
};

TEST_F(SidePalettes, TheSidesStayApartForEveryKindOfColourBlindnessAndDifferByShape) {
    for (const bool colourBlind : {true, false}) {
        SetColourBlind(colourBlind);
        const Side enemies = Of("Enemy");
        Side friends = Of("Allies");
        const Side player = Of("Player");
        friends.bodies.insert(friends.bodies.end(), player.bodies.begin(), player.bodies.end());
        ASSERT_FALSE(enemies.bodies.empty());
        ASSERT_FALSE(friends.bodies.empty());
        ASSERT_FALSE(enemies.markers.empty());
        ASSERT_FALSE(friends.markers.empty());
        for (const colour_vision::Deficiency& d : kDeficiencies) {
            for (const engine::Color& e : enemies.bodies)
                for (const engine::Color& f : friends.bodies)
                    EXPECT_GE(Difference(e, f, d), kLeastDifference)
                        << d.name << ", bodies, colour-blind " << colourBlind;
            for (const engine::Color& e : enemies.markers)
                for (const engine::Color& f : friends.markers)
                    EXPECT_GE(Difference(e, f, d), kLeastDifference)
                        << d.name << ", markers, colour-blind " << colourBlind;
        }
        for (auto shape : enemies.shapes) EXPECT_EQ(shape, engine::render::PrimitiveKind::TriangleRing);
        for (auto shape : friends.shapes) EXPECT_EQ(shape, engine::render::PrimitiveKind::Ring);
        // At once, and back: the safe palette's orange, or the usual red.
        const engine::Color torso = enemies.bodies.front();
        if (colourBlind)
            EXPECT_GT(torso.g, 0.5f) << "orange";
        else
            EXPECT_LT(torso.g, 0.3f) << "red";
    }
}

}  // namespace
