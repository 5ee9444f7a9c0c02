// The player's text size on the shipped HUD (the match, the leaderboard, the result screen) and
// the settings screen, laid out as the renderer lays text out: at 125% and 150% a label is drawn
// that much larger where its box has room, and no label leaves the screen in a portrait phone's
// 720 x 1280 or a landscape window's 1280 x 720.

#include "engine/data/template.h"
#include "engine/render/font_atlas.h"
#include "engine/render/text_layout.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "screen_ui.h"
#include "settings_screen_host.h"
#include "shipped_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Every object under `o` shown (the result screen, the countdown, every leaderboard row).
void ShowAll(engine::Placement& p) {
    p.object().SetActive(true);
    for (engine::Placement* child : p.children()) ShowAll(*child);
}

struct Drawn {
    std::string text;
    engine::render::TextPlacement at;
};

class TextSize : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Open("ga-text-size"), "");
        auto font = engine::render::FontAtlas::Load(GA_TEST_FONT);
        ASSERT_TRUE(font) << font.error().message;
        this->font = std::move(font.value());
        engine::World& world = game.session->world();
        for (int i = 0; i < 5 * 60; ++i) world.Tick(1.0f / 60.0f);  // past the countdown: the rows show names
        engine::SceneObject* hud = world.Find("HUD");
        ASSERT_NE(hud, nullptr);
        ShowAll(hud->placement());
        screen = std::make_unique<app::SettingsScreenHost>(world, game.session->assets(), true);
        screen->Open();
        ASSERT_TRUE(screen->shown());
        for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60.0f);  // it has grown in
    }

    // Every line of canvas text drawn at this screen size and text size.
    std::vector<Drawn> Lay(glm::vec2 size, float scale) {
        engine::World& world = game.session->world();
        auto& ui = world.System<engine::ui::UiSystem>();
        ui.SetScreenSize(size);
        ui.SetTextScale(scale);
        world.Tick(1.0f / 60.0f);
        std::vector<engine::ui::UiDrawItem> items;
        ui.CollectDrawList(items);
        engine::render::UiDrawList list;
        app::AppendUiDrawItems(items, list);
        std::vector<Drawn> out;
        for (const auto& item : list.items()) {
            if (item.kind != engine::render::UiDrawList::Item::Kind::Text) continue;
            const engine::render::UiText& t = list.text(item.index);
            const std::string chars(list.chars(t));
            if (t.worldAnchored || chars.empty()) continue;
            out.push_back({chars, engine::render::PlaceText(*font, t, chars, t.min, t.max, size)});
        }
        return out;
    }

    ShippedGame game;
    std::unique_ptr<engine::render::FontAtlas> font;
    std::unique_ptr<app::SettingsScreenHost> screen;
};

TEST_F(TextSize, LabelsGrowWithTheTextSizeWhereTheirBoxesHaveRoom) {
    const glm::vec2 reference{1080, 1920};
    std::map<std::string, float> base;
    for (const Drawn& d : Lay(reference, 1.0f)) base.emplace(d.text, d.at.pixelHeight);
    for (const char* label : {"Settings", "Mute", "Close", "Text size"}) ASSERT_TRUE(base.count(label)) << label;
    for (const float scale : {1.25f, 1.5f}) {
        std::map<std::string, float> grown;
        for (const Drawn& d : Lay(reference, scale)) grown.emplace(d.text, d.at.pixelHeight);
        for (const char* label : {"Settings", "Mute", "Close", "Text size"})
            EXPECT_NEAR(grown[label] / base[label], scale, 0.01f) << label << " at " << scale;
        for (const auto& [text, height] : grown)
            EXPECT_GE(height, base[text] - 0.01f) << "\"" << text << "\" never drawn smaller than designed";
    }
}

TEST_F(TextSize, NoLabelLeavesTheScreenAtAnyTextSize) {
    for (const glm::vec2 size : {glm::vec2(720, 1280), glm::vec2(1280, 720)})
        for (const float scale : {1.0f, 1.25f, 1.5f})
            for (const Drawn& d : Lay(size, scale)) {
                const glm::vec2 lo = d.at.min(), hi = d.at.max();
                EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= size.x + 0.5f && hi.y <= size.y + 0.5f)
                    << "\"" << d.text << "\" at " << scale << " on " << size.x << "x" << size.y << ": [" << lo.x << ", "
                    << lo.y << "] - [" << hi.x << ", " << hi.y << "]";
            }
}

}  // namespace
