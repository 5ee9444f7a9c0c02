// The sides as a player sees them: the shipped match with its HUD drawn offscreen (landscape and
// portrait), each character found on the picture (the pixels that change when its body and
// marker are left out), and every pixel seen through the simulations of protanopia,
// deuteranopia and tritanopia. With the colour-blind-safe palette and without, every enemy's typical colour on
// the screen stays far from every ally's and the player's, lit and shaded as the game draws
// them; and the sides' cues that are not colour are there in both modes (the triangle and ring
// markers, the leaderboard rows' marks). Surfaceless EGL; skipped without GL.

#include "colour_vision.h"
#include "engine/render/headless_context.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/hook/hook_victim.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/side_mark.h"
#include "game/match/game_root.h"
#include "screen_ui.h"
#include "shipped_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using colour_vision::Rgb;

// The picture's size: a landscape window and a portrait phone (the camera frames them apart).
struct Shape {
    const char* name;
    int width, height;
};
// The least difference we accept between the sides' typical colours on the screen: lit and
// shaded pixels are darker and closer than the painted colours, yet still far beyond a
// just-noticeable difference (about 2.3), so that the sides read apart at a glance.
constexpr float kLeastDrawnDifference = 30.0f;
// A pixel belongs to a character when leaving the character out changes it by more than this
// (the sum over the three channels, of 255 each): it keeps the faint soft edges out.
constexpr int kChanged = 30;
// Enough of a character on the picture to judge its colour.
constexpr std::size_t kLeastPixels = 40;

struct Character {
    std::string name;  // its nick name
    bool enemy = false;
    std::vector<engine::render::MeshRenderer*> parts;                            // its body, and its marker (bots)
    engine::render::PrimitiveKind marker = engine::render::PrimitiveKind::None;  // none: the player
};

class DrawnSides : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        auto ctx = engine::render::HeadlessContext::Create();
        if (!ctx) GTEST_SKIP() << ctx.error().message;
        context = std::move(*ctx);
        auto r = engine::render::Renderer::Create(context->gl(), GA_TEST_FONT);
        ASSERT_TRUE(r) << r.error().message;
        renderer = std::move(*r);
        ASSERT_TRUE(renderer->UseOffscreenTarget(GetParam().width, GetParam().height));
        ASSERT_EQ(game.Open("ga-drawn-sides"), "");
        engine::World& world = game.session->world();
        auto& ui = world.System<engine::ui::UiSystem>();
        ui.SetScreenSize({float(GetParam().width), float(GetParam().height)});
        auto& rs = world.System<engine::render::RenderSystem>();
        rs.Attach(renderer.get());
        app::AddUiDrawing(rs, ui);
        for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60.0f);  // the level built, the bodies popped in
    }
    void TearDown() override {
        if (game.session)
            if (auto* rs = game.session->world().FindSystem<engine::render::RenderSystem>()) rs->Attach(nullptr);
    }

    std::vector<Character> Characters() {
        std::vector<Character> out;
        for (const char* tag : {"Enemy", "Allies", "Player"})
            for (engine::SceneObject* o : game.session->world().FindObjectsWithTag(tag)) {
                Character c{o->name(), std::string(tag) == "Enemy", {}};
                if (const HookVictim* v = HookVictim::On(*o)) {
                    if (auto* body = v->bodyRenderer()) c.parts.push_back(body);
                    if (const CharacterData* record = v->scoreRecord()) c.name = record->NickName;
                }
                for (engine::Placement* child : o->placement().children())
                    if (child->object().name() == "Circle")
                        if (auto* marker = child->object().GetComponent<engine::render::MeshRenderer>()) {
                            c.parts.push_back(marker);
                            if (const auto* f = child->object().GetComponent<engine::render::MeshFilter>())
                                c.marker = f->primitive;
                        }
                out.push_back(std::move(c));
            }
        return out;
    }
    // Draws the frame as it stands (no time passes).
    std::vector<std::uint8_t> Draw() {
        game.session->world().System<engine::render::RenderSystem>().RenderFrame();
        return renderer->ReadPixels();
    }
    // The colours of `c`'s pixels on `full`: those that change when its body and marker are
    // left out of the frame.
    std::vector<engine::Color> PixelsOf(const Character& c, const std::vector<std::uint8_t>& full) {
        for (auto* part : c.parts) part->SetEnabled(false);
        const std::vector<std::uint8_t> without = Draw();
        for (auto* part : c.parts) part->SetEnabled(true);
        std::vector<engine::Color> out;
        for (std::size_t i = 0; i + 3 < full.size(); i += 4) {
            const int change = std::abs(full[i] - without[i]) + std::abs(full[i + 1] - without[i + 1]) +
                               std::abs(full[i + 2] - without[i + 2]);
            if (change > kChanged) out.push_back({full[i] / 255.0f, full[i + 1] / 255.0f, full[i + 2] / 255.0f, 1});
        }
        return out;
    }
    // The typical colour of `pixels` as someone with `d` sees them: every pixel simulated, the
    // median of each CIELAB channel.
    static Rgb Typical(const std::vector<engine::Color>& pixels, const colour_vision::Deficiency& d) {
        std::array<std::vector<float>, 3> channels;
        for (const engine::Color& p : pixels) {
            const Rgb lab = colour_vision::Seen(p, d);
            for (std::size_t i = 0; i < 3; ++i) channels[i].push_back(lab[i]);
        }
        Rgb out{};
        for (std::size_t i = 0; i < 3; ++i) {
            auto& v = channels[i];
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
            out[i] = v[v.size() / 2];
        }
        return out;
    }
    void SetColourBlind(bool on) {
        PlayerSettings s = game.session->playerSettings().current();
        s.colourBlindSides = on;
        game.session->playerSettings().Set(s);
    }

    std::unique_ptr<engine::render::HeadlessContext> context;
    std::unique_ptr<engine::render::Renderer> renderer;
    ShippedGame game;
};

TEST_P(DrawnSides, StayApartOnTheScreenForEveryKindOfColourBlindnessAndDifferByShape) {
    for (const bool colourBlind : {true, false}) {
        SCOPED_TRACE(colourBlind ? "colour-blind-safe palette" : "usual palette");
        SetColourBlind(colourBlind);
        const std::vector<std::uint8_t> full = Draw();
        struct Seen {
            std::string name;
            bool enemy;
            std::vector<engine::Color> pixels;
        };
        std::vector<Seen> seen;
        for (const Character& c : Characters()) {
            ASSERT_FALSE(c.parts.empty()) << c.name << " has nothing to draw";
            Seen s{c.name, c.enemy, PixelsOf(c, full)};
            ASSERT_GE(s.pixels.size(), kLeastPixels) << c.name << " is not on the picture";
            seen.push_back(std::move(s));
            // The shape cue, whatever the palette: a triangle under an enemy, a ring under an ally.
            if (c.marker != engine::render::PrimitiveKind::None)
                EXPECT_EQ(c.marker,
                          c.enemy ? engine::render::PrimitiveKind::TriangleRing : engine::render::PrimitiveKind::Ring)
                    << c.name;
        }
        ASSERT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.enemy; }));
        ASSERT_TRUE(std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return !s.enemy; }));
        for (const colour_vision::Deficiency& d : colour_vision::kDeficiencies)
            for (const Seen& e : seen)
                for (const Seen& f : seen) {
                    if (!e.enemy || f.enemy) continue;
                    const float difference = colour_vision::Distance(Typical(e.pixels, d), Typical(f.pixels, d));
                    EXPECT_GE(difference, kLeastDrawnDifference) << d.name << ": " << e.name << " and " << f.name;
                }
        // The leaderboard's rows tell the side by a mark, too.
        const auto& board = *GameRoot::Instance()->LeaderBoardController;
        const auto ranking = board.Rank();
        for (std::size_t i = 0; i < board.PlaceControllers.size() && i < ranking.size(); ++i)
            if (const auto* row = board.PlaceControllers[i].get())
                EXPECT_EQ(row->SideMark->text(), SideMark(ranking[i]->Side)) << "row " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DrawnSides,
                         ::testing::Values(Shape{"Landscape", 640, 360}, Shape{"Portrait", 360, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
