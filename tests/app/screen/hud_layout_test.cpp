// The in-match HUD on the window shapes a player meets: landscape and portrait windows, a small
// and a wide one, phones with a notch and rounded corners (their safe-area insets), at every
// text size. On each: what the player reads (the leaderboard rows, the timer, the pause button,
// the catch feed and the crown banner) is on the screen inside the safe area, no two of them
// overlap, the text is at least a reading size, and the leaderboard stays compact and translucent
// over the fight.

#include "engine/camera/follow_camera_rig.h"
#include "engine/render/camera.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/opacity.h"
#include "engine/ui/ui_system.h"
#include "game/leaderboard/leader_board_fade.h"
#include "game/match/fight_camera.h"
#include "name_labels.h"
#include "pause_button.h"
#include "screen_ui.h"
#include "shipped_game.h"

#include "case_name.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::ui::Rect;
using engine::ui::SafeInsets;

constexpr float kReadingPixels = 14.0f;  // the least text height a player reads without effort

struct Shape {
    const char* name;
    glm::vec2 size;
    SafeInsets insets;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.min.x << ", " << r.min.y << "] - [" << r.max().x << ", " << r.max().y << "]";
    return s.str();
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;  // pixels of rounding
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// More than `slack` pixels of one over the other, both ways.
bool Overlap(const Rect& a, const Rect& b, float slack = 0.0f) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > slack && hi.y - lo.y > slack;
}

// What one frame of the HUD shows the player to read, in screen pixels.
struct Seen {
    struct Panel {
        std::string name;
        Rect box;
        float alpha = 1.0f;
    };
    std::vector<Panel> panels;  // the leaderboard, the timer, the pause button
    struct Line {
        std::string text;
        engine::render::TextPlacement at;
    };
    std::vector<Line> lines;  // every line of text on those panels
};

class HudLayout : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Open("ga-hud-layout-" + std::string(GetParam().name)), "");
        auto loaded = engine::render::FontAtlas::Load(GA_TEST_FONT);
        ASSERT_TRUE(loaded) << loaded.error().message;
        font = std::move(loaded.value());
        engine::World& world = game.session->world();
        auto& ui = world.System<engine::ui::UiSystem>();
        ui.SetScreenSize(GetParam().size);
        ui.SetSafeInsets(GetParam().insets);
        for (int i = 0; i < 5 * 60; ++i) world.Tick(1.0f / 60.0f);  // past the countdown: the rows show names
    }

    // A catch that took the crown, as the feed and the banner show it (the longest names).
    void ShowACatch() {
        engine::World& world = game.session->world();
        for (const char* row : {"Feed1", "Feed2", "Feed3"}) {
            auto* label = world.Find(row)->GetComponent<engine::ui::Label>();
            label->SetText("Waffles hooked Wasabi");
            label->SetColor({1, 1, 1, 1});
        }
        auto* banner = world.Find("Banner")->GetComponent<engine::ui::Label>();
        banner->SetText("Waffles takes the crown!");
        banner->SetColor({1, 0.85f, 0.2f, 1});
    }

    Seen Look(float textScale) {
        engine::World& world = game.session->world();
        auto& ui = world.System<engine::ui::UiSystem>();
        ui.SetTextScale(textScale);
        world.Tick(1.0f / 60.0f);
        ShowACatch();  // after the frame: the feed fades its lines as they age
        std::vector<engine::ui::UiDrawItem> items;
        ui.CollectDrawList(items);
        Seen seen;
        std::vector<engine::ui::UiDrawItem> read;
        for (const engine::ui::UiDrawItem& item : items) {
            const engine::SceneObject& o = item.graphic->object();
            const bool onBoard = o.placement().IsChildOf(world.Find("LeaderBoard")->placement());
            const bool onTimer = &o == world.Find("Timer");
            const bool onFeed = o.name().rfind("Feed", 0) == 0 || o.name() == "Banner";
            if (!onBoard && !onTimer && !onFeed) continue;
            read.push_back(item);
            if (item.kind == engine::ui::UiDrawItem::Kind::Image)
                seen.panels.push_back({onTimer ? "timer" : o.name(), item.screenRect, item.color.a});
        }
        const app::PauseOverlay::Box pause = app::PauseButton::BoxFor(GetParam().size, GetParam().insets);
        seen.panels.push_back({"pause button", {pause.min, pause.max - pause.min}});
        engine::render::UiDrawList list;
        app::AppendUiDrawItems(read, list);
        for (const auto& item : list.items()) {
            if (item.kind != engine::render::UiDrawList::Item::Kind::Text) continue;
            const engine::render::UiText& t = list.text(item.index);
            const std::string chars(list.chars(t));
            if (!chars.empty())
                seen.lines.push_back(
                    {chars, engine::render::PlaceText(*font, t, chars, t.min, t.max, GetParam().size)});
        }
        return seen;
    }

    Rect SafeRect() const { return engine::ui::SafeRect(GetParam().size, GetParam().insets); }

    ShippedGame game;
    std::unique_ptr<engine::render::FontAtlas> font;
};

TEST_P(HudLayout, WhatThePlayerReadsIsInsideTheSafeAreaApartAndReadableAtEveryTextSize) {
    for (const float textScale : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE("text size " + std::to_string(int(textScale * 100)) + "%");
        const Seen seen = Look(textScale);
        ASSERT_GE(seen.panels.size(), 5u) << "three rows, the timer and the pause button";
        ASSERT_GE(seen.lines.size(), 8u) << "three rows, the timer, three lines of the feed and the banner";
        for (const Seen::Panel& p : seen.panels)
            EXPECT_TRUE(Inside(p.box, SafeRect()))
                << p.name << " at " << Describe(p.box) << " leaves the safe area " << Describe(SafeRect());
        for (const Seen::Line& l : seen.lines) {
            const Rect box{l.at.min(), l.at.max() - l.at.min()};
            EXPECT_TRUE(Inside(box, SafeRect())) << "\"" << l.text << "\" at " << Describe(box);
            EXPECT_GE(l.at.pixelHeight, kReadingPixels) << "\"" << l.text << "\"";
        }
        // The leaderboard as one panel beside the timer and the pause button; its rows apart.
        std::vector<Seen::Panel> apart;
        Rect board{};
        bool first = true;
        for (const Seen::Panel& p : seen.panels) {
            if (p.name.rfind("Row", 0) != 0) {
                apart.push_back(p);
                continue;
            }
            const glm::vec2 lo = first ? p.box.min : glm::min(board.min, p.box.min);
            const glm::vec2 hi = first ? p.box.max() : glm::max(board.max(), p.box.max());
            board = {lo, hi - lo};
            first = false;
        }
        for (std::size_t i = 0; i < seen.lines.size(); ++i)
            for (std::size_t j = i + 1; j < seen.lines.size(); ++j) {
                const auto& a = seen.lines[i].at;
                const auto& b = seen.lines[j].at;
                EXPECT_FALSE(Overlap({a.min(), a.max() - a.min()}, {b.min(), b.max() - b.min()}))
                    << "\"" << seen.lines[i].text << "\" and \"" << seen.lines[j].text << "\"";
            }
        apart.push_back({"leaderboard", board});
        for (std::size_t i = 0; i < apart.size(); ++i)
            for (std::size_t j = i + 1; j < apart.size(); ++j)
                EXPECT_FALSE(Overlap(apart[i].box, apart[j].box))
                    << apart[i].name << " " << Describe(apart[i].box) << " and " << apart[j].name << " "
                    << Describe(apart[j].box);
        if (textScale == 1.0f) {
            // Compact: a corner of the screen, not a band across it.
            EXPECT_LE(board.size.y, 0.2f * GetParam().size.y) << "the leaderboard's height " << Describe(board);
            EXPECT_LE(board.size.x, 0.36f * GetParam().size.x) << "the leaderboard's width " << Describe(board);
        }
        for (const Seen::Panel& p : seen.panels)
            if (p.name.rfind("Row", 0) == 0) EXPECT_LE(p.alpha, 0.75f) << p.name << ": the fight shows through";
    }
}

TEST_P(HudLayout, NamesScaleWithTheCharactersStayReadableAndNeverCoverOneAnother) {
    engine::World& world = game.session->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    for (const float textScale : {1.0f, 1.5f}) {
        SCOPED_TRACE("text size " + std::to_string(int(textScale * 100)) + "%");
        ui.SetTextScale(textScale);
        std::size_t shown = 0;
        for (int frame = 0; frame < 5 * 60; frame += 30) {  // a few moments of the fight
            for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);
            std::vector<engine::ui::UiDrawItem> items;
            ui.CollectDrawList(items);
            app::NameLabels names;
            engine::render::UiDrawList list;
            names.Append(items, world, *font, GetParam().size, list);
            const std::vector<app::NameLabel>& laid = names.laidOut();
            for (std::size_t i = 0; i < laid.size(); ++i) {
                if (!laid[i].shown) continue;
                ++shown;
                EXPECT_GE(laid[i].pixels, kReadingPixels * textScale - 1e-3f);
                if (textScale == 1.0f)
                    EXPECT_LT(laid[i].pixels, laid[i].characterPixels) << "a name is smaller than its character";
                EXPECT_TRUE(Inside(laid[i].box, SafeRect())) << Describe(laid[i].box);
                for (std::size_t j = i + 1; j < laid.size(); ++j)
                    if (laid[j].shown)
                        EXPECT_FALSE(Overlap(laid[i].box, laid[j].box, 0.5f))  // names stacked edge to edge
                            << Describe(laid[i].box) << " and " << Describe(laid[j].box);
            }
            // Drawn as laid out: each name's text within its box.
            std::size_t drawn = 0;
            for (const auto& item : list.items()) {
                const engine::render::UiText& t = list.text(item.index);
                const auto at = engine::render::PlaceText(*font, t, list.chars(t), t.min, t.max, GetParam().size);
                EXPECT_TRUE(Inside({at.min(), at.max() - at.min()}, {t.min, t.max - t.min})) << list.chars(t);
                ++drawn;
            }
            EXPECT_EQ(drawn, std::size_t(std::count_if(laid.begin(), laid.end(), [](auto& l) { return l.shown; })));
        }
        EXPECT_GT(shown, 0u) << "the fight's names are on the screen";
    }
}

TEST_P(HudLayout, TheFightCameraKeepsThePlayerClearOfTheTopPanelsAtEveryTextSize) {
    engine::World& world = game.session->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    const engine::render::Camera* camera = engine::render::Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    engine::SceneObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Deep in the enemies' half, past them: the player is the framed point nearest the top.
    player->placement().SetPosition({0.0f, player->placement().position().y, 17.0f});
    for (const float textScale : {1.0f, 1.5f}) {
        SCOPED_TRACE("text size " + std::to_string(int(textScale * 100)) + "%");
        ui.SetTextScale(textScale);
        for (int i = 0; i < 2 * 60; ++i) world.Tick(1.0f / 60.0f);  // the camera eased to the new band
        for (const char* name : {"LeaderBoard", "Timer"}) {
            const Rect panel = world.Find(name)->GetComponent<engine::ui::UiRect>()->screenRect();
            for (const float up : {0.0f, 2.0f}) {
                const glm::vec3 p =
                    camera->WorldToScreenPoint(player->placement().position() + glm::vec3(0, up, 0), GetParam().size);
                EXPECT_FALSE(panel.Contains(glm::vec2(p)))
                    << "the player's " << (up > 0 ? "head" : "feet") << " at (" << p.x << ", " << p.y << ") under the "
                    << name << " " << Describe(panel);
                EXPECT_LT(p.y, panel.min.y) << "below the band of the " << name;
            }
        }
    }
}

// A point on the floor (y = 0) seen at `screenPoint` through the main camera.
glm::vec3 FloorUnder(engine::World& world, glm::vec2 screenPoint, glm::vec2 screen) {
    const engine::render::CameraView view = engine::render::Camera::Main(world)->View();
    const glm::mat4 toWorld = glm::inverse(view.Projection(screen.x / screen.y) * view.View());
    const glm::vec2 ndc = screenPoint / screen * 2.0f - 1.0f;
    glm::vec4 near = toWorld * glm::vec4(ndc, -1.0f, 1.0f), far = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(near) / near.w, b = glm::vec3(far) / far.w;
    return a + (b - a) * (a.y / (a.y - b.y));
}

TEST_P(HudLayout, TheLeaderboardTurnsTranslucentWhileACharacterIsUnderItAndBackAfter) {
    engine::World& world = game.session->world();
    const auto* layout = world.FindObjectOfType<LeaderBoardFade>();
    ASSERT_NE(layout, nullptr);
    const auto* opacity = layout->GetComponent<engine::ui::Opacity>();
    ASSERT_NE(opacity, nullptr);
    const Rect board = layout->GetComponent<engine::ui::UiRect>()->screenRect();
    engine::SceneObject* player = world.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec3 away = player->placement().position();
    ASSERT_FALSE(layout->covered()) << "the fight camera keeps the player clear of the board";
    EXPECT_FLOAT_EQ(opacity->alpha(), 1.0f);
    // The camera held still: it would otherwise frame the player clear of the board again.
    engine::SceneObject& camera = engine::render::Camera::Main(world)->object();
    camera.GetComponent<FightCamera>()->SetEnabled(false);
    camera.GetComponent<engine::FollowCameraRig>()->SetEnabled(false);

    // The player's feet at the board's middle: covered until it walks away.
    player->placement().SetPosition(FloorUnder(world, board.center(), GetParam().size));
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(layout->covered());
    for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_NEAR(opacity->alpha(), layout->CoveredAlpha, 1e-4f) << "faded all the way in a fifth of a second";
    player->placement().SetPosition(away);
    for (int i = 0; i < 20; ++i) world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(layout->covered());
    EXPECT_NEAR(opacity->alpha(), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HudLayout,
    ::testing::Values(Shape{"Landscape", {1280, 720}, {}}, Shape{"Portrait", {720, 1280}, {}},
                      Shape{"Small", {640, 480}, {}}, Shape{"Tiny", {480, 360}, {}}, Shape{"Wide", {2560, 1080}, {}},
                      Shape{"Phone", {1080, 1920}, {}},
                      // A notch at the top and the home bar at the bottom, rounded corners in both.
                      Shape{"NotchedPhonePortrait", {1170, 2532}, {.left = 0, .bottom = 102, .right = 0, .top = 141}},
                      Shape{"NotchedPhoneLandscape", {2532, 1170}, {.left = 141, .bottom = 63, .right = 141, .top = 0}},
                      // A camera hole in the status bar.
                      Shape{"PunchHolePhone", {1080, 2400}, {.left = 0, .bottom = 48, .right = 0, .top = 110}}),
    testing_support::CaseName());

}  // namespace
