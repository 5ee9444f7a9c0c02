// The sides in the shipped match with and without the player's colour-blind-safe palette: seen
// through the standard simulations of protanopia, deuteranopia and tritanopia (full severity),
// every enemy's body and marker stay far in colour from every ally's and the player's, the
// palette changes at once, and the markers differ by shape (a triangle under an enemy, a ring
// under an ally) in every mode.

#include "game/character/side_palette.h"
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

using Rgb = std::array<float, 3>;
using Matrix = std::array<Rgb, 3>;

struct Deficiency {
    const char* name;
    Matrix m;  // applied to linear RGB
};
// Simulations of full dichromacy on linear RGB (the widely used physiologically based model).
const Deficiency kDeficiencies[] = {
    {"none", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia",
     {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"tritanopia",
     {{{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}}},
};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIELAB of a linear RGB colour (D65).
Rgb Lab(const Rgb& l) {
    const Rgb xyz{0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2], 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2],
                  0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]};
    const Rgb white{0.95047f, 1.0f, 1.08883f};
    Rgb f{};
    for (int i = 0; i < 3; ++i) {
        const float t = xyz[std::size_t(i)] / white[std::size_t(i)];
        f[std::size_t(i)] = t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
    }
    return {116.0f * f[1] - 16.0f, 500.0f * (f[0] - f[1]), 200.0f * (f[1] - f[2])};
}

// The colour difference (CIE76) of two colours as someone with `d` sees them.
float Difference(const engine::Color& a, const engine::Color& b, const Deficiency& d) {
    const auto seen = [&](const engine::Color& c) {
        const Rgb l{Linear(c.r), Linear(c.g), Linear(c.b)};
        Rgb out{};
        for (std::size_t i = 0; i < 3; ++i)
            out[i] = std::clamp(d.m[i][0] * l[0] + d.m[i][1] * l[1] + d.m[i][2] * l[2], 0.0f, 1.0f);
        return Lab(out);
    };
    const Rgb la = seen(a), lb = seen(b);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                     (la[2] - lb[2]) * (la[2] - lb[2]));
}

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
        for (const Deficiency& d : kDeficiencies) {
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
