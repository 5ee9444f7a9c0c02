// window_smoke PROGRAM DATA_DIR OUT_DIR [ASSETS_DIR]: the real program in a real window on the X display in
// $DISPLAY (a virtual one under xvfb-run), driven as a player's mouse and keyboard drive it. It
// starts `play` (on ASSETS_DIR when given), clicks Play on the home screen, clicks the terms dialog's button, waits
// for the game scene, does the tutorial's steps with the keyboard (the key caps show; the right arrow held aims, let
// go throws), drags the joystick once the countdown is over and checks a capture of the window for the HUD's
// joystick under the pointer and for the player's character, holds the right arrow (the aim arrow shows, the joystick
// does not), pauses with Escape, opens the settings screen from the pause overlay by keyboard (changes two
// settings, closes it and opens it again: both kept, in the preferences file too), resumes with Escape, waits for the
// result screen (its two buttons), presses its first button with Return (the next match starts without the
// tutorial), pauses with the on-screen pause button and quits to the home screen, then closes the window (exit code
// 0, the consent stored).
// Captures are written to OUT_DIR as PPM images for a look when something fails, and the program's own output to
// OUT_DIR/program.log.
//
// It never assumes how fast the machine is: every step waits for what the program shows (a
// capture of the window) or says (its information log: "CURRENT STATE PlayerInput" once the
// countdown has released the player), with limits meant for a sanitizer build on two busy cores,
// and a step that runs out says how long it waited and what it saw last. Game time in a window
// follows the wall clock only while frames are quick (a slow frame is clamped), so no step waits a
// fixed time for the game to get somewhere.
//
// Exit codes: 0 pass, 1 fail, 77 skip (no display to connect to).

#include "x_driver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace window_test;

// The window's size: smaller under the sanitizers, where every frame is several times dearer and
// the software rasteriser's cost grows with the pixels. Checks below scale with the window.
#ifndef GA_SMOKE_WINDOW
#define GA_SMOKE_WINDOW "960x540"
#endif

// The terms dialog's button (blue), the loading screen's background, the pause overlay's
// focused button (amber), and the joystick's knob (near-white).
constexpr Rgb kDialogButton{51, 115, 230}, kLoadingBackground{26, 31, 51}, kPauseFocused{255, 199, 51};
// The settings screen's panel (dark blue-grey).
constexpr Rgb kSettingsPanel{33, 38, 56};
// The home screen's Play button (green), the result screen's first button (the same green) and its
// second (orange), the tutorial's held key cap (amber).
constexpr Rgb kPlayButton{51, 178, 77}, kResultSecond{217, 128, 51}, kHeldKey{255, 199, 51};
bool IsKnob(const Rgb& p) { return p.r > 215 && p.g > 215 && p.b > 215; }
// The aim arrow on the floor: translucent white over the green floor.
bool IsAim(const Rgb& p) { return !IsKnob(p) && p.r > 150 && p.g > 200 && p.b > 150 && p.g - p.r < 60; }
// The player's blue body.
bool IsPlayerBody(const Rgb& p) { return p.b > 150 && p.b - p.r > 120 && p.b - p.g > 60; }

// Pixel counts below were measured at 960x540; the user interface scales with the window.
double Scale(const Capture& c) { return double(c.width) * double(c.height) / (960.0 * 540.0); }

// A short description of a capture for failure messages: its size and how many pixels of each
// colour the steps look for.
std::string Describe(const std::optional<Capture>& shot) {
    if (!shot) return "no capture of the window (not mapped yet)";
    const int w = shot->width, h = shot->height;
    char text[200];
    std::snprintf(text, sizeof text, "a %dx%d capture with %d dialog-button, %d loading-screen, %d knob pixels", w, h,
                  shot->Count([](const Rgb& p) { return Near(p, kDialogButton, 12); }, w / 2, h / 2, w),
                  shot->Count([](const Rgb& p) { return Near(p, kLoadingBackground, 6); }, w / 2, h / 2, w),
                  shot->Count(IsKnob, w / 2, h / 2, w));
    return text;
}

int Run(const std::string& program, const std::string& data, const std::string& out, const std::string& assets,
        pid_t& child) {
    Display* display = OpenDisplayWithXTest();
    if (!display) return 77;
    Driver x(display);

    const std::string output = out + "/program.log";
    std::vector<std::string> args{program, "--data-dir", data};
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    args.insert(args.end(), {"play", "--window", GA_SMOKE_WINDOW});
    child = StartProgram(args, output);
    const ProgramLog log(output, data);
    std::string ended;  // how the program ended, once it has
    const auto lastLine = [&] {
        if (ended.empty()) ended = Ended(child);
        return log.LastLine() + ended;
    };
    std::printf("window %s\n", GA_SMOKE_WINDOW);

    Window window = 0;
    if (!WaitFor(
            "a window named \"Grapple Arena\"", kPatience,
            [&] { return (window = x.Find(DefaultRootWindow(display), "Grapple Arena")) != 0; }, lastLine))
        return Fail("no window named \"Grapple Arena\"");
    std::printf("window 0x%lx\n", window);

    // The home screen: click its big green Play button.
    std::optional<Capture> shot;
    const auto lastShot = [&] { return Describe(shot) + "; the program's last line " + lastLine(); };
    int bx = 0, by = 0;
    const auto playShown = [&](const Capture& c, int* x, int* y) {
        return c.Count([](const Rgb& p) { return Near(p, kPlayButton, 12); }, c.width / 2, c.height / 2, c.width, x,
                       y) > 2000 * Scale(c);
    };
    const bool home = WaitFor(
        "the home screen's Play button", kPatience,
        [&] {
            shot = x.Grab(window);
            return shot && playShown(*shot, &bx, &by);
        },
        lastShot);
    if (shot) shot->Save(out + "/0-home.ppm");
    if (!home) return Fail("the home screen's Play button did not show");
    std::printf("Play at (%d, %d)\n", bx, by);
    // A click that lands before the window takes input is lost: clicked again while it shows.
    bool left = false;
    for (int click = 1; click <= 5 && !left; ++click) {
        x.Click(window, bx, by);
        left = WaitFor(
            "the home screen to go after clicking Play", kPatience / 5,
            [&] { return (shot = x.Grab(window)) && !playShown(*shot, nullptr, nullptr); }, lastShot);
    }
    if (!left) return Fail("clicking Play did not leave the home screen");

    // First run: the terms dialog shows over the loading screen. Click its button.
    const bool dialog = WaitFor(
        "the terms dialog's button", kPatience,
        [&] {
            shot = x.Grab(window);
            return shot && shot->Count([](const Rgb& p) { return Near(p, kDialogButton, 12); }, shot->width / 2,
                                       shot->height / 2, shot->width, &bx, &by) > 200 * Scale(*shot);
        },
        lastShot);
    if (shot) shot->Save(out + "/1-terms-dialog.ppm");
    if (!dialog) return Fail("the terms dialog's button did not show");
    std::printf("terms dialog button at (%d, %d)\n", bx, by);
    x.Click(window, bx, by);

    // The game scene: the dialog's button gone from where it was and the loading screen's
    // background gone, and the level built (its player waits for the start). The button is looked
    // for where it was, not anywhere: the player's and the allies' blues come close to its colour,
    // and a blue character in view read as "the dialog is still up". A click that lands while the
    // dialog is still coming in is lost, so the button is clicked again while it shows there.
    const int buttonRadius = std::max(4, shot->width * 12 / 960);
    const auto buttonUp = [&](const Capture& c) {
        const int blue = c.Count([](const Rgb& p) { return Near(p, kDialogButton, 12); }, bx, by, buttonRadius);
        return blue > 0.6 * 3.14159 * buttonRadius * buttonRadius;
    };
    const auto gameShown = [&] {
        if (!log.Has("CURRENT STATE PlayerInit")) return false;
        shot = x.Grab(window);
        if (!shot) return false;
        const int w = shot->width, h = shot->height;
        return !buttonUp(*shot) &&
               shot->Count([](const Rgb& p) { return Near(p, kLoadingBackground, 6); }, w / 2, h / 2, w) < w * h / 4;
    };
    bool game = false;
    for (int click = 1; click <= 8 && !game; ++click) {
        if (click > 1) {
            const auto again = x.Grab(window);
            if (again && buttonUp(*again)) {
                std::printf("the terms dialog is still up: clicking its button again\n");
                x.Click(window, bx, by);
            }
        }
        game = WaitFor("the game scene after closing the terms dialog", kPatience / 8, gameShown, lastShot);
    }
    if (shot) shot->Save(out + "/2-game.ppm");
    if (!game) return Fail("the game scene did not show after closing the terms dialog");
    // The first level's tutorial, on the desktop with the keys: the key caps show (the right-hand
    // one held, amber); holding the right arrow aims (the first step), letting it go throws (the
    // second), and the countdown (3, 2, 1, "Fight!") then releases the player. A key pressed
    // before the window takes it is pressed again.
    const auto heldKeyShown = [](const Capture& c) {
        return c.Count([](const Rgb& p) { return Near(p, kHeldKey, 12); }, c.width / 2, c.height * 3 / 4, c.height / 3);
    };
    std::optional<Capture> tutorial;
    const bool keysShown = WaitFor(
        "the tutorial's key caps", kPatience,
        [&] { return (tutorial = x.Grab(window)) && heldKeyShown(*tutorial) > 400 * Scale(*tutorial); },
        [&] { return Describe(tutorial); });
    if (tutorial) tutorial->Save(out + "/2a-tutorial-keys.ppm");
    if (!keysShown) return Fail("the tutorial did not show the keys");
    bool aimed = false;
    for (int press = 1; press <= 5 && !aimed; ++press) {
        x.Key(XK_Right, true);
        aimed = WaitFor(
            "the tutorial's second step with the right arrow held", kPatience / 5,
            [&] { return log.Has("tutorial step: throw"); }, lastLine);
        if (!aimed) x.Key(XK_Right, false);
    }
    if (!aimed) return Fail("holding the right arrow did not aim in the tutorial");
    if (log.Has("tutorial step: done")) return Fail("the tutorial ended before the key was let go");
    x.Key(XK_Right, false);
    if (!WaitFor(
            "the tutorial's end and the countdown to release the player", kPatience,
            [&] { return log.Has("tutorial step: done") && log.Has("CURRENT STATE PlayerInput"); }, lastLine))
        return Fail("letting go of the right arrow did not end the tutorial, or the countdown is stuck");

    // Drag the joystick: press right of the middle, then move 150 pixels (at 960x540) to the right.
    const auto before = x.Grab(window);
    if (!before) return Fail("no capture before the drag");
    before->Save(out + "/3-before-drag.ppm");
    const double scale = Scale(*before);
    const int reach = int(150 * before->width / 960.0);
    const int px = before->width * 3 / 4, py = before->height * 2 / 3;
    x.MoveTo(window, px, py);
    Driver::Pause(0.1);
    x.Button(true);
    for (int step = 1; step <= 10; ++step) {
        Driver::Pause(0.05);
        x.MoveTo(window, px + step * reach / 10, py);
    }
    const int knobBefore = before->Count(IsKnob, px, py, reach);
    int kx = 0, ky = 0, knobDuring = 0;
    std::optional<Capture> during;
    const bool dragged = WaitFor(
        "the joystick's knob under the drag", kPatience,
        [&] {
            during = x.Grab(window);
            if (!during) return false;
            knobDuring = during->Count(IsKnob, px, py, reach, &kx, &ky);
            return knobDuring >= knobBefore + 300 * scale && kx > px;
        },
        [&] { return Describe(during); });
    x.Button(false);
    if (during) during->Save(out + "/4-dragging.ppm");
    std::printf("near-white pixels around the press: %d before, %d during the drag (centre %d, %d)\n", knobBefore,
                knobDuring, kx, ky);
    if (!dragged) return Fail("the joystick's knob did not show under the drag, pulled towards it");

    // The keyboard: the right arrow held is the same finger on the joystick, pulled to the right;
    // the joystick is not drawn for it (it would cover the character), and the aim arrow on the
    // floor points from the player to the right.
    Driver::Pause(0.3);
    x.Key(XK_Right, true);
    std::optional<Capture> keyboard;
    int knobKeyboard = 0, aimRight = 0, aimLeft = 0, playerX = 0, playerY = 0;
    const int mx = before->width / 2, my = before->height / 2;
    const bool pushed = WaitFor(
        "the aim arrow pointing right with the right arrow held", kPatience,
        [&] {
            keyboard = x.Grab(window);
            if (!keyboard) return false;
            knobKeyboard = keyboard->Count(IsKnob, mx, my, reach);
            if (keyboard->CountBelowTopPanels(IsPlayerBody, &playerX, &playerY) < 60 * scale) return false;
            aimRight = keyboard->Count(IsAim, playerX + reach, playerY, reach * 3 / 4);
            aimLeft = keyboard->Count(IsAim, playerX - reach, playerY, reach * 3 / 4);
            return knobKeyboard < 100 * scale && aimRight >= 80 * scale && aimRight > 4 * aimLeft;
        },
        [&] { return Describe(keyboard); });
    x.Key(XK_Right, false);
    if (keyboard) keyboard->Save(out + "/5-right-arrow.ppm");
    std::printf(
        "with the right arrow held: %d knob pixels around the middle, aim pixels %d right and %d left of the "
        "player at (%d, %d)\n",
        knobKeyboard, aimRight, aimLeft, playerX, playerY);
    if (!pushed) return Fail("the right arrow did not show the aim arrow to the right, without the joystick");

    // Escape: the pause overlay with Resume focused; Escape again takes it away.
    Driver::Pause(0.3);
    x.Key(XK_Escape, true);
    x.Key(XK_Escape, false);
    const auto focusedShown = [&](const Capture& c) {
        return c.Count([](const Rgb& p) { return Near(p, kPauseFocused, 12); }, c.width / 2, c.height / 2, c.width);
    };
    std::optional<Capture> paused;
    if (!WaitFor(
            "the pause overlay", kPatience,
            [&] { return (paused = x.Grab(window)) && focusedShown(*paused) > 500 * scale; },
            [&] { return Describe(paused); }))
        return Fail("Escape did not show the pause overlay");
    paused->Save(out + "/6-paused.ppm");

    // The settings screen from the overlay, by keyboard: Down to Settings, Return opens it; Return
    // turns the effects volume down a step (its first button), four Tabs on and Return mute;
    // Escape goes back to the overlay and Return opens the screen again: both changes kept, and
    // in the preferences file.
    const auto settingsShown = [&](const Capture& c) {
        return c.Count([](const Rgb& p) { return Near(p, kSettingsPanel, 6); }, c.width / 2, c.height / 2, c.width);
    };
    const auto tap = [&](KeySym key) {
        x.Key(key, true);
        x.Key(key, false);
        Driver::Pause(0.15);
    };
    std::optional<Capture> settings;
    const auto waitSettings = [&](const char* what) {
        return WaitFor(
            what, kPatience, [&] { return (settings = x.Grab(window)) && settingsShown(*settings) > 20000 * scale; },
            [&] { return Describe(settings); });
    };
    const auto waitOverlay = [&](const char* what) {
        return WaitFor(
            what, kPatience, [&] { return (paused = x.Grab(window)) && focusedShown(*paused) > 500 * scale; },
            [&] { return Describe(paused); });
    };
    tap(XK_Down);
    tap(XK_Return);
    if (!waitSettings("the settings screen"))
        return Fail("Settings on the pause overlay did not open the settings screen");
    settings->Save(out + "/6a-settings.ppm");
    tap(XK_Return);
    for (int i = 0; i < 4; ++i) tap(XK_Tab);
    tap(XK_Return);
    tap(XK_Escape);
    if (!waitOverlay("the pause overlay after closing the settings"))
        return Fail("Escape on the settings screen did not go back to the pause overlay");
    tap(XK_Return);
    if (!waitSettings("the settings screen again")) return Fail("Settings did not open the settings screen again");
    std::string stored;
    if (!WaitFor(
            "the two changed settings in the preferences file", kPatience,
            [&] {
                stored = ReadFile(data + "/preferences.json");
                return stored.find("\"EffectsVolume\": 90") != std::string::npos &&
                       stored.find("\"Muted\": 1") != std::string::npos;
            },
            [&] { return stored; }))
        return Fail("the settings changed on the screen were not kept: " + stored);
    tap(XK_Escape);
    if (!waitOverlay("the pause overlay after the settings"))
        return Fail("Escape on the settings screen did not go back to the pause overlay");
    x.Key(XK_Escape, true);
    x.Key(XK_Escape, false);
    if (!WaitFor(
            "the pause overlay to go", kPatience,
            [&] { return (paused = x.Grab(window)) && focusedShown(*paused) == 0; }, [&] { return Describe(paused); }))
        return Fail("Escape again did not take the pause overlay away");

    // The player's character, which the camera frames with the fight: its blue body and its head
    // on screen.
    const auto playerPixels = [](const Capture& c, bool (*match)(const Rgb&)) {
        int cx = 0, cy = 0;
        return c.CountBelowTopPanels(match, &cx, &cy);
    };
    const int body = playerPixels(*during, IsPlayerBody);
    const int head = playerPixels(*during, [](const Rgb& p) {
        return p.r > 200 && p.g > 160 && p.b > 120 && p.r > p.g && p.g > p.b && p.r - p.b > 40 && p.r - p.b < 110;
    });
    std::printf("player pixels: %d of its body, %d of its head\n", body, head);
    if (body < 60 * scale || head < 15 * scale) return Fail("no player character in the window");

    // The result screen at the end of the (shortened) match: its two buttons, the first ringed for
    // the keyboard; Return presses it (Next after a win, Retry after a loss) and the next match
    // starts through the start-up scene, without the tutorial (done once, stored).
    const auto resultShown = [&](const Capture& c) {
        const int green =
            c.Count([](const Rgb& p) { return Near(p, kPlayButton, 12); }, c.width / 2, c.height / 2, c.width);
        const int orange =
            c.Count([](const Rgb& p) { return Near(p, kResultSecond, 12); }, c.width / 2, c.height / 2, c.width);
        return green > 800 * Scale(c) && orange > 800 * Scale(c);
    };
    std::optional<Capture> result;
    if (!WaitFor(
            "the result screen", kPatience, [&] { return (result = x.Grab(window)) && resultShown(*result); },
            [&] { return Describe(result); }))
        return Fail("the result screen did not show at the end of the match");
    result->Save(out + "/6b-result.ppm");
    const int matchesBefore = log.Count("CURRENT STATE PlayerInput");
    bool next = false;
    for (int press = 1; press <= 5 && !next; ++press) {
        tap(XK_Return);
        next = WaitFor(
            "the next match after Return on the result screen", kPatience / 5,
            [&] { return log.Count("CURRENT STATE PlayerInput") > matchesBefore; }, lastLine);
    }
    if (!next) return Fail("Return on the result screen did not lead to the next match");
    if (log.Count("tutorial step: aim") != 1) return Fail("the tutorial came back after it was done");

    // The pause button (top middle) by mouse: the overlay; its Quit (under Resume) leads back to
    // the home screen. Sizes as the program lays them out: the button 8.5% of the shorter side
    // (at least 44 pixels) and its margin 0.3 of that; the overlay's buttons scaled from a
    // 720-pixel shorter side, Quit (under Resume and Settings) with its centre 248 units below the
    // middle.
    const int w = before->width, h = before->height;
    const double side = std::max(44.0, std::min(w, h) * 0.085);
    x.Click(window, w / 2, int(side * 0.3 + side / 2));
    if (!WaitFor(
            "the pause overlay after clicking the pause button", kPatience,
            [&] { return (paused = x.Grab(window)) && focusedShown(*paused) > 500 * scale; },
            [&] { return Describe(paused); }))
        return Fail("clicking the pause button did not show the pause overlay");
    paused->Save(out + "/7-pause-button.ppm");
    x.Click(window, w / 2, int(h * 0.5 + 248.0 * std::min(w, h) / 720.0));
    std::optional<Capture> back;
    if (!WaitFor(
            "the home screen after Quit on the pause overlay", kPatience,
            [&] { return (back = x.Grab(window)) && playShown(*back, nullptr, nullptr); },
            [&] { return Describe(back); }))
        return Fail("Quit on the pause overlay did not lead back to the home screen");
    back->Save(out + "/8-home-again.ppm");

    // Closing the window (the window manager's close button: WM_DELETE_WINDOW) ends the game.
    if (const int closed = CloseAndExpectExitZero(display, window, child, log); closed != 0) return closed;
    const std::string prefs = ReadFile(data + "/preferences.json");
    if (prefs.find("\"accepted\"") == std::string::npos) return Fail("the consent is not stored: " + prefs);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: window_smoke PROGRAM DATA_DIR OUT_DIR [ASSETS_DIR]\n");
        return 2;
    }
    pid_t child = 0;
    const int result = Run(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "", child);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (result == 0) std::printf("PASS\n");
    return result;
}
