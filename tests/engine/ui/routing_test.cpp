/*
 * Posts pointer and key events to the interface, steps a frame and compares what the handlers
 * received. Recorder components write each event to a log owned by the fixture, and Take steps the
 * world and empties that log. A press goes to the topmost target under the point, and later moves
 * and the release stay with whoever took it, wherever the pointer goes. Screen points are pixels
 * on the fixture's 400 x 800 screen, with y going up.
 */
#include "ui_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using ui_test::UiFixture;

// Records every event it gets as "<name> <kind> <pointer>".
class Recorder : public engine::Component, public engine::ui::PointerHandler {
  public:
    std::string name;
    // Has to be set before an event arrives, because Add uses it unchecked. Handler does this as
    // it attaches the recorder.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const engine::ui::PointerEvent& e) override { Add("down", e); }
    void OnDrag(const engine::ui::PointerEvent& e) override { Add("drag", e); }
    void OnPointerUp(const engine::ui::PointerEvent& e) override { Add("up", e); }

  private:
    void Add(const char* kind, const engine::ui::PointerEvent& e) {
        log->push_back(name + " " + kind + " " + std::to_string(e.pointerId));
    }
};

struct UiRouting : UiFixture {
    std::vector<std::string> log;
    Recorder& Handler(engine::ui::UiRect& r, const char* name) {
        auto& h = r.object().AddComponent<Recorder>();
        h.name = name;
        h.log = &log;
        return h;
    }
    // Returns what was delivered since the last call and leaves the log empty, so each check sees
    // its own events. Since it steps a frame, state that lasts one frame must be read before the
    // next Take.
    std::vector<std::string> Take() {
        t.Step();  // the input phase delivers what was posted
        return std::exchange(log, {});
    }
    using Log = std::vector<std::string>;
};

TEST_F(UiRouting, DownGoesToTheTopmostEnabledRectangle) {
    auto& left = AddRect(canvasObject, "left", {200, 200});
    auto& right = AddRect(canvasObject, "right", {200, 200}, {50, 0});  // later sibling: on top
    // Its centre is at x = 200 - 80 = 120, so it covers 110 to 130, while right starts at 150. The
    // point (120, 400) is therefore over left and the child but not over right.
    auto& child = AddRect(left.object(), "child", {20, 20}, {-80, 0});  // sticks out of right's area
    Handler(left, "left");
    Handler(right, "right");
    Handler(child, "child");

    struct Case {
        const char* what;
        glm::vec2 at;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"only left", {120, 400}, {"left down 0"}},
        {"overlap: the later sibling", {200, 400}, {"right down 0"}},
        {"child over its parent", {120, 400}, {"child down 0"}},
        {"nothing there", {10, 10}, {}},
    };
    // The first and third cases press the same point and differ just in this flag. The loop
    // enables the child again after each case, so the order of the cases matters.
    child.SetEnabled(false);  // first case: a disabled rectangle is not hit
    for (const Case& c : cases) {
        ui.PointerDown(0, c.at);
        ui.PointerUp(0, c.at);
        auto got = Take();
        // The cases list presses alone, so the releases are dropped. The spaces around "up" match
        // the kind and not part of a name.
        std::erase_if(got, [](const std::string& s) { return s.find(" up ") != std::string::npos; });
        EXPECT_EQ(got, c.expected) << c.what;
        child.SetEnabled(true);
    }
}

TEST_F(UiRouting, ARaycastGraphicWithoutAHandlerBubblesUpOrBlocks) {
    auto& button = AddRect(canvasObject, "button", {200, 100});
    Handler(button, "button");
    // The icon has a graphic but no handler. It takes the hit, and the event climbs to the nearest
    // handler above it, the button.
    AddRect(button.object(), "icon", {50, 50}).object().AddComponent<engine::ui::Image>();
    auto& under = AddRect(canvasObject, "under", {400, 30}, {0, -300});
    Handler(under, "under");
    auto& blocker = AddRect(canvasObject, "blocker", {400, 30}, {0, -300});
    auto& blockerImage = blocker.object().AddComponent<engine::ui::Image>();

    ui.PointerDown(0, {200, 400});  // on the icon: goes to its parent, the button
    ui.PointerUp(0, {200, 400});
    EXPECT_EQ(Take(), (Log{"button down 0", "button up 0"}));

    ui.PointerDown(1, {200, 100});  // the blocker is on top and has no handler: swallowed
    ui.PointerMove(1, {200, 120});
    EXPECT_EQ(Take(), Log{});
    // A swallowed press still counts as held until its release, even though no handler heard of
    // it.
    EXPECT_TRUE(ui.IsPointerHeld(1));
    ui.PointerUp(1, {200, 120});
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(ui.IsPointerHeld(1));

    // With neither a handler nor a raycast graphic the blocker is no longer a target, so the same
    // point now reaches the rectangle below it.
    blockerImage.SetRaycastTarget(false);
    ui.PointerDown(1, {200, 100});
    EXPECT_EQ(Take(), Log{"under down 1"});
}

TEST_F(UiRouting, EachFingerStaysWithTheRectangleThatTookItsDown) {
    auto& stick = AddRect(canvasObject, "stick", {400, 400}, {0, -200});
    auto& button = AddRect(canvasObject, "button", {100, 100}, {0, 300});
    Handler(stick, "stick");
    Handler(button, "button");

    ui.PointerDown(3, {200, 200});  // finger 3 on the stick
    ui.PointerDown(5, {200, 700});  // finger 5 on the button
    // y = 720 is inside the button, which covers 650 to 750. If moves were routed by position, the
    // button would get this drag.
    ui.PointerMove(3, {200, 720});  // dragged over the button: still the stick's
    ui.PointerMove(5, {100, 100});  // dragged over the stick: still the button's
    ui.PointerUp(5, {100, 100});
    ui.PointerMove(3, {210, 720});
    ui.PointerUp(3, {210, 720});
    // All seven events were posted within one frame, and they come out in posting order with the
    // two fingers interleaved.
    EXPECT_EQ(Take(), (Log{"stick down 3", "button down 5", "stick drag 3", "button drag 5", "button up 5",
                           "stick drag 3", "stick up 3"}));
    EXPECT_FALSE(ui.primaryPressBegan()) << "no press of pointer 0";
}

TEST_F(UiRouting, TheMouseTheKeyboardsStickAndTheFirstFingerHoldThePrimaryPointerOneAtATime) {
    auto& stick = AddRect(canvasObject, "stick", {400, 400});
    Handler(stick, "stick");
    const int mouse = engine::kMousePointer, keys = engine::kKeyboardPointer;
    ui.PointerDown(mouse, {200, 400});
    ui.PointerDown(0, {210, 400});     // the first finger while the mouse holds it: dropped
    ui.PointerDown(keys, {220, 400});  // so is the keyboard's stick
    ui.PointerDown(1, {230, 400});     // a second finger is its own pointer
    ui.PointerMove(0, {240, 400});
    // A release from a pointer that does not hold the primary must not end the mouse's press. The
    // mouse's drag in the expected log shows that it is still down.
    ui.PointerUp(keys, {240, 400});
    ui.PointerMove(mouse, {250, 400});
    ui.PointerUp(mouse, {250, 400});
    // Posted in the same frame as the mouse's release: the primary is free as soon as that release
    // is handled, without waiting for the next frame.
    ui.PointerDown(keys, {260, 400});  // free again: the stick takes it
    EXPECT_EQ(Take(), (Log{"stick down " + std::to_string(mouse), "stick down 1", "stick drag " + std::to_string(mouse),
                           "stick up " + std::to_string(mouse), "stick down " + std::to_string(keys)}));
    EXPECT_TRUE(ui.primaryPressBegan());
    EXPECT_TRUE(ui.IsPointerHeld(keys));
    EXPECT_FALSE(ui.IsPointerHeld(0));
}

TEST_F(UiRouting, AHandlerDisabledWhilePressedGetsNothingAndTheFingerIsReleased) {
    auto& stick = AddRect(canvasObject, "stick", {400, 400});
    auto& h = Handler(stick, "stick");
    ui.PointerDown(0, {200, 400});
    EXPECT_EQ(Take(), Log{"stick down 0"});
    EXPECT_TRUE(ui.primaryPressBegan());
    // Disabled between press and release, so neither the move nor the release may reach the
    // handler.
    h.SetEnabled(false);
    ui.PointerMove(0, {210, 400});
    ui.PointerUp(0, {210, 400});
    EXPECT_EQ(Take(), Log{});
    EXPECT_FALSE(ui.primaryPressBegan()) << "the flag lasts one frame";
    // Enabling it again does not bring the press back. The release has already passed, so the move
    // below belongs to no press and is not a drag.
    h.SetEnabled(true);
    ui.PointerMove(0, {220, 400});  // a hovering pointer: nobody
    EXPECT_EQ(Take(), Log{});
}

TEST_F(UiRouting, KeysDownLastOneFrame) {
    ui.PostKeyDown('1');
    t.Step();
    // The key shows once the step has taken in the posted event, and the next step clears it
    // without a key-up being posted.
    EXPECT_TRUE(ui.keyDown('1'));
    EXPECT_FALSE(ui.keyDown('2'));
    t.Step();
    EXPECT_FALSE(ui.keyDown('1'));
}

}  // namespace
