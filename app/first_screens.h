#pragma once
// The screens that stand between a player and play and wait for a tap: the home screen (until
// its Play button is pressed), the terms of service dialog of a new install (over the loading
// screen, until its button is pressed) and the first level's tutorial (until a tap anywhere, or
// with its steps a drag and a release: passed with a press dragged at once and lifted on the next
// frame, which takes the frames a tap takes).
// The pilot taps them away; run-scene and screenshot do when asked (--press-play,
// --accept-terms, --skip-tutorial) and otherwise say what waits.

#include "engine/core/handle.h"
#include "engine/core/world.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

class HomeScreen;
namespace Nimbo::Analytics {
class TermsOfServiceDialog;
}

namespace app {

enum class FirstScreen { None, HomeScreen, TermsDialog, Tutorial };

struct WaitingScreen {
    FirstScreen screen = FirstScreen::None;
    // Where a tap closes it, in screen pixels; none when nothing in the scene can (a terms
    // dialog without its button, a home screen without its Play button).
    std::optional<glm::vec2> tapAt;
};

// The terms dialog and the home screen of a world, kept between frames: what is missing is looked
// for again only when the world's objects changed since the last look, so that a frame of play
// scans nothing.
class WaitingScreenLookup {
  public:
    Nimbo::Analytics::TermsOfServiceDialog* Terms(engine::World& world);
    // Null unless a home screen is in play (its object active).
    HomeScreen* Home(engine::World& world);

  private:
    void Refresh(engine::World& world);

    engine::Handle<Nimbo::Analytics::TermsOfServiceDialog> dialog_;
    engine::Handle<HomeScreen> home_;
    std::size_t objects_ = static_cast<std::size_t>(-1);  // the world's object count at the last look
};

// What waits for a tap in `world` now (the terms dialog first, as it covers everything). The
// tutorial is looked for only before the countdown has ended.
WaitingScreen FindWaitingScreen(engine::World& world, WaitingScreenLookup& screens);

// "the home screen", "the terms dialog", "the tutorial".
const char* Describe(FirstScreen screen);

// A tap with one finger, as a player's: down on one frame, up on the next, through the world's
// user interface (delivered in the next tick's input phase). Drag moves the finger held down
// (the first level's tutorial asks for a drag before the finger lifts).
class ScreenTap {
  public:
    explicit ScreenTap(int finger) : finger_(finger) {}
    bool down() const { return down_; }
    void Press(engine::World& world, glm::vec2 screen);
    void Drag(engine::World& world, glm::vec2 screen);
    void Lift(engine::World& world);

  private:
    int finger_;
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

// Puts `tap`'s finger down where `waiting` is passed (it must have a tapAt): a tap, or for the
// tutorial a press dragged at once; the caller lifts the finger on the next frame.
void PressToPass(ScreenTap& tap, engine::World& world, const WaitingScreen& waiting);

// Which of them a developer's run taps away (--press-play, --accept-terms, --skip-tutorial).
struct ScreensToPass {
    bool homeScreen = false;
    bool termsDialog = false;
    bool tutorial = false;
    bool Passes(FirstScreen screen) const {
        return (screen == FirstScreen::HomeScreen && homeScreen) ||
               (screen == FirstScreen::TermsDialog && termsDialog) || (screen == FirstScreen::Tutorial && tutorial);
    }
};

// Goes past the chosen screens with taps and keeps what waits otherwise, for a run that reports
// it. Call BeforeFrame before every frame's tick.
class FirstScreenPass {
  public:
    explicit FirstScreenPass(ScreensToPass pass) : pass_(pass) {}
    // Taps (or lifts the finger) when a chosen screen waits. Returns the screen that began to
    // wait at this frame and will not be passed, once per wait; None otherwise.
    FirstScreen BeforeFrame(engine::World& world);
    // What waits now and is not passed, and since which frame.
    FirstScreen waiting() const { return waiting_; }
    std::int64_t waitingSinceFrame() const { return since_; }

  private:
    ScreensToPass pass_;
    ScreenTap tap_{0};
    WaitingScreenLookup screens_;
    FirstScreen waiting_ = FirstScreen::None;
    std::int64_t since_ = 0;
};

// The option that goes past `screen`: "--press-play", "--accept-terms" or "--skip-tutorial".
const char* PassOption(FirstScreen screen);

}  // namespace app
