// The first level's tutorial as steps the player does (drag to aim, let go to throw) on a
// hand-built game scene: which gestures complete it, when the match goes on, the animated hand
// and the key caps, and the designer's switch off (the first press dismisses the panel, as
// always).

#include "game/match/tutorial_steps.h"
#include "engine/core/input_devices.h"
#include "engine/core/pointer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "match_world.h"

#include <string>
#include <vector>

namespace {

using engine::ui::UiRect;
using match_testing::MatchWorld;

constexpr glm::vec2 kPress{540, 960};  // the middle of the 1080 x 1920 screen
const engine::Color kHeld{1, 0.8f, 0.2f, 1}, kReleased{0.3f, 0.3f, 0.4f, 1};

class TutorialStepsTest : public MatchWorld {
  protected:
    // The game scene with a tutorial panel that plays its steps (with the switch on), shown by
    // the first Step.
    void BuildWithSteps(bool switchOn) {
        settings->TutorialStoredAsDone = switchOn;
        Build();
        engine::World::ConstructionScope scope(w.world);
        w.world.Find("HUD")->AddComponent<engine::ui::Canvas>();
        FullScreen(*tutorial);
        tutorial->AddComponent<engine::ui::Image>();  // the shade
        line = &Rect(w.Create("DragLine", tutorial), {420, 24}, {0, -260});
        hand = &Rect(w.Create("Hand", tutorial), {80, 80}, {210, -260});
        touch = &w.Create("Touch", &hand->object()).AddComponent<engine::ui::Image>();
        text = &w.Create("Text", tutorial).AddComponent<engine::ui::Label>();
        text->SetText("Tap to start");
        keys = &w.Create("Keys", tutorial);
        keys->SetActive(false);
        steps = &tutorial->AddComponent<TutorialSteps>();
        for (int i = 0; i < 4; ++i)
            steps->KeyLabels.push_back(engine::HandleTo(&w.Create("Key", keys).AddComponent<engine::ui::Label>()));
        held = &steps->KeyLabels.back()->object().AddComponent<engine::ui::Image>();
        steps->StepText = engine::HandleTo(text);
        steps->DragLine = engine::HandleTo(line);
        steps->Hand = engine::HandleTo(hand);
        steps->Touch = engine::HandleTo(touch);
        steps->KeyCaps = keys->handle();
        steps->HeldKey = engine::HandleTo(held);
        steps->HeldColor = kHeld;
        steps->ReleasedColor = kReleased;
        steps->TouchTexts = {"Drag to aim", "Let go to throw"};
        steps->KeyTexts = {"Hold a key to aim", "Let go of it"};
    }
    static void FullScreen(engine::SceneObject& o) {
        auto& rect = o.AddComponent<UiRect>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
    }
    static UiRect& Rect(engine::SceneObject& o, glm::vec2 size, glm::vec2 at) {
        auto& rect = o.AddComponent<UiRect>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return rect;
    }
    engine::ui::UiSystem& ui() { return w.world.System<engine::ui::UiSystem>(); }

    TutorialSteps* steps = nullptr;
    UiRect* line = nullptr;
    UiRect* hand = nullptr;
    engine::ui::Image* touch = nullptr;
    engine::ui::Image* held = nullptr;
    engine::ui::Label* text = nullptr;
    engine::SceneObject* keys = nullptr;
};

// One pointer event, then a frame.
struct Gesture {
    engine::PointerPhase phase;
    int pointer = 0;
    float dx = 0;  // pixels right of the press
};
struct GestureCase {
    const char* name;
    std::vector<Gesture> gestures;
    TutorialSteps::Step reached;
};
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

class TutorialGestures : public TutorialStepsTest, public ::testing::WithParamInterface<GestureCase> {};

using Phase = engine::PointerPhase;
using Step = TutorialSteps::Step;

TEST_P(TutorialGestures, OnlyADragLetGoCompletesTheTutorial) {
    BuildWithSteps(true);
    w.Step();
    ASSERT_TRUE(tutorial->activeSelf());
    ASSERT_EQ(steps->step(), Step::Aim);
    EXPECT_EQ(text->text(), "Drag to aim");
    for (const Gesture& g : GetParam().gestures) {
        ui().PostPointer({g.phase, g.pointer, kPress + glm::vec2(g.dx, 0)});
        w.Step();
        if (steps->done()) {
            EXPECT_FALSE(tutorial->activeSelf()) << "hidden in the frame of the release";
            EXPECT_TRUE(InState(GameRoot::States::GameState)) << "and the countdown started in it";
        }
    }
    EXPECT_EQ(steps->step(), GetParam().reached);
    const bool done = GetParam().reached == Step::Done;
    EXPECT_EQ(InState(GameRoot::States::LevelInitialization), !done);
    EXPECT_EQ(store->GetInt("TutorialDone", 0), done ? 1 : 0);
    if (GetParam().reached == Step::Throw) {
        EXPECT_EQ(text->text(), "Let go to throw");
    }
    w.Step(100);
    EXPECT_EQ(InState(GameRoot::States::LevelInitialization), !done) << "nothing but the steps goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialGestures,
    ::testing::Values(GestureCase{"ATap", {{Phase::Down}, {Phase::Up}}, Step::Aim},
                      GestureCase{"AShortDrag", {{Phase::Down}, {Phase::Move, 0, 30}, {Phase::Up, 0, 30}}, Step::Aim},
                      GestureCase{"ADragHeld", {{Phase::Down}, {Phase::Move, 0, 60}}, Step::Throw},
                      GestureCase{"ADragLetGo",
                                  {{Phase::Down}, {Phase::Move, 0, 20}, {Phase::Move, 0, 60}, {Phase::Up, 0, 60}},
                                  Step::Done},
                      // The keyboard's stick: pressed at the joystick and dragged all the way at once.
                      GestureCase{"ADirectionKey",
                                  {{Phase::Down, engine::kKeyboardPointer},
                                   {Phase::Move, engine::kKeyboardPointer, 4096},
                                   {Phase::Up, engine::kKeyboardPointer, 4096}},
                                  Step::Done},
                      GestureCase{"AMouseDragLetGo",
                                  {{Phase::Down, engine::kMousePointer},
                                   {Phase::Move, engine::kMousePointer, 60},
                                   {Phase::Up, engine::kMousePointer, 60}},
                                  Step::Done},
                      GestureCase{"ATapThenADrag",
                                  {{Phase::Down}, {Phase::Up}, {Phase::Down}, {Phase::Move, 0, 60}, {Phase::Up, 0, 60}},
                                  Step::Done},
                      GestureCase{"ASecondFingerLetGo",
                                  {{Phase::Down}, {Phase::Move, 0, 60}, {Phase::Down, 1}, {Phase::Up, 1}},
                                  Step::Throw}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand presses at the line's left end, slides to its right end, and for the throw lifts
// there; the touch ring shows while it presses.
TEST_F(TutorialStepsTest, TheHandShowsEachStep) {
    BuildWithSteps(true);
    w.Step();
    EXPECT_TRUE(hand->object().activeSelf());
    EXPECT_FALSE(keys->activeSelf());
    EXPECT_EQ(hand->anchoredPosition(), glm::vec2(-210, -260)) << "pressing at the left end";
    EXPECT_EQ(touch->color().a, 1.0f);
    w.StepSeconds(0.8);
    EXPECT_GT(hand->anchoredPosition().x, -150.0f);
    EXPECT_LT(hand->anchoredPosition().x, 150.0f);
    EXPECT_EQ(hand->anchoredPosition().y, -260.0f) << "sliding along the line";
    w.StepSeconds(0.6);
    EXPECT_EQ(hand->anchoredPosition(), glm::vec2(210, -260)) << "arrived at the right end";
    w.StepSeconds(0.5);
    EXPECT_LT(hand->anchoredPosition().x, 0.0f) << "and round again";

    ui().PointerDown(0, kPress);
    ui().PointerMove(0, kPress + glm::vec2(60, 0));
    w.Step();
    ASSERT_EQ(steps->step(), Step::Throw);
    EXPECT_EQ(hand->anchoredPosition(), glm::vec2(210, -260)) << "pressing at the right end";
    EXPECT_EQ(touch->color().a, 1.0f);
    w.StepSeconds(0.7);
    EXPECT_EQ(hand->anchoredPosition().x, 210.0f);
    EXPECT_GT(hand->anchoredPosition().y, -230.0f) << "lifted";
    EXPECT_EQ(touch->color().a, 0.0f);
}

// With a keyboard the key caps take the hand's place, with the player's own keys, the right one
// held while aiming and let go for the throw.
TEST_F(TutorialStepsTest, WithAKeyboardTheKeysShow) {
    engine::InputDevices devices{.keyboard = true, .directionKeys = {"I", "J", "K", "L"}};
    engine::ServiceScope<engine::InputDevices> devicesScope(devices);
    BuildWithSteps(true);
    w.Step();
    EXPECT_FALSE(hand->object().activeSelf());
    EXPECT_FALSE(line->object().activeSelf());
    EXPECT_TRUE(keys->activeSelf());
    std::vector<std::string> names;
    for (const auto& label : steps->KeyLabels) names.push_back(label->text());
    EXPECT_EQ(names, (std::vector<std::string>{"I", "J", "K", "L"}));
    EXPECT_EQ(text->text(), "Hold a key to aim");
    EXPECT_EQ(held->color(), kHeld);
    ui().PointerDown(0, kPress);
    ui().PointerMove(0, kPress + glm::vec2(4096, 0));
    w.Step();
    EXPECT_EQ(text->text(), "Let go of it");
    w.StepSeconds(0.5);
    EXPECT_EQ(held->color(), kReleased);
}

// The switch off: the panel as designed, and the first press dismisses it a frame before the
// countdown, as the level builder always had it; nothing is stored.
TEST_F(TutorialStepsTest, WithTheSwitchOffTheFirstPressDismissesIt) {
    BuildWithSteps(false);
    w.Step();
    ASSERT_TRUE(tutorial->activeSelf());
    EXPECT_FALSE(steps->active());
    w.Step(50);
    EXPECT_EQ(text->text(), "Tap to start");
    EXPECT_EQ(hand->anchoredPosition(), glm::vec2(210, -260)) << "the hand stays where it was designed";
    EXPECT_TRUE(InState(GameRoot::States::LevelInitialization));
    Press();
    w.Step();
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_TRUE(InState(GameRoot::States::LevelInitialization));
    w.Step();
    EXPECT_TRUE(InState(GameRoot::States::GameState));
    EXPECT_EQ(store->GetInt("TutorialDone", 0), 0);
}

}  // namespace
