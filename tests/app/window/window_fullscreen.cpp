// window_fullscreen PROGRAM DATA_DIR OUT_DIR [--window-manager]: fullscreen in a real window on
// the X display in $DISPLAY (a virtual one under xvfb-run). It starts `play` on the home screen
// and toggles fullscreen with F11 and Alt+Return, twice each way, checking after every toggle
// that the window has the size it should (the whole screen, or the size it was opened with) and
// that the frame is laid out for that size (the home screen's Play button centred across the
// window, as tall as the window's height says). With --window-manager it first waits for a
// window manager to announce itself on the display; without one, toggling goes through the X
// server alone (the case where a frame once stayed laid out for the old size).
//
// Every step waits for what the window shows, with a limit meant for a sanitizer build on busy
// cores; a step that runs out says what it saw last. Exit codes: 0 pass, 1 fail, 77 skip (no
// display to connect to).

#include "x_driver.h"

#include <signal.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace window_test;

constexpr int kWidth = 960, kHeight = 540;
// The home screen's Play button (green): 640 x 200 units of a canvas laid out for 1080 x 1920
// that follows the window halfway between its width and its height (the geometric mean of the
// two scales).
constexpr Rgb kPlayButton{51, 178, 77};

struct Layout {
    int width = 0, height = 0;  // of the capture
    int pixels = 0;             // of the Play button
    int cx = 0, cy = 0;         // its centre
};

Layout Measure(const Capture& c) {
    Layout l{c.width, c.height};
    l.pixels = c.Count([](const Rgb& p) { return Near(p, kPlayButton, 12); }, c.width / 2, c.height / 2, c.width, &l.cx,
                       &l.cy);
    return l;
}

std::string Describe(const std::optional<Layout>& l) {
    if (!l) return "no capture of the window";
    char text[160];
    std::snprintf(text, sizeof text, "a %dx%d capture with %d Play-button pixels centred at (%d, %d)", l->width,
                  l->height, l->pixels, l->cx, l->cy);
    return text;
}

// Laid out for a window of `width` x `height`: the button centred across it, and about as large
// as the canvas' scale for that height makes it (a frame laid out for another size puts it
// elsewhere or at another size).
bool LaidOutFor(const Layout& l, int width, int height) {
    if (l.width != width || l.height != height || l.pixels == 0) return false;
    const double scale = std::sqrt(width / 1080.0 * (height / 1920.0));
    const double expected = 640.0 * 200.0 * scale * scale;  // less the rounded corners
    return std::abs(l.cx - width / 2) <= 3 && l.pixels > 0.85 * expected && l.pixels < 1.05 * expected;
}

int Run(const std::string& program, const std::string& data, const std::string& out, bool windowManager, pid_t& child) {
    Display* display = OpenDisplayWithXTest();
    if (!display) return 77;
    Driver x(display);
    if (windowManager &&
        !WaitFor("a window manager on the display", kPatience, [&] { return x.WindowManagerRunning(); }))
        return Fail("no window manager announced itself on the display");
    const auto [screenWidth, screenHeight] = x.ScreenSize();
    std::printf("screen %dx%d, %s\n", screenWidth, screenHeight,
                windowManager ? "with a window manager" : "without a window manager");

    const std::string output = out + "/program.log";
    child = StartProgram(
        {program, "--data-dir", data, "play", "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
        output);
    const ProgramLog log(output, data);
    Window window = 0;
    if (!WaitFor(
            "a window named \"Grapple Arena\"", kPatience,
            [&] { return (window = x.Find(DefaultRootWindow(display), "Grapple Arena")) != 0; },
            [&] { return log.LastLine(); }))
        return Fail("no window named \"Grapple Arena\"");

    std::optional<Layout> seen;
    int step = 0;
    const auto expect = [&](const char* what, int width, int height) {
        const bool ok = WaitFor(
            what, kPatience,
            [&] {
                const auto shot = x.Grab(window);
                if (!shot) return false;
                seen = Measure(*shot);
                if (!LaidOutFor(*seen, width, height)) return false;
                shot->Save(out + "/" + std::to_string(step++) + ".ppm");
                return true;
            },
            [&] { return Describe(seen); });
        if (ok) std::printf("  %s\n", Describe(seen).c_str());
        return ok;
    };
    if (!expect("the home screen laid out for the window", kWidth, kHeight))
        return Fail("the home screen was not laid out for the window it opened in");
    // Each toggle, by F11 or Alt+Return, and what it must lead to. A key pressed before the
    // window has the keyboard's focus is lost, so the first press is repeated while nothing
    // changes (a toggle that lands late is then still checked by the next step's size).
    struct Toggle {
        const char* what;
        KeySym key, modifier;
        bool fullscreen;
    };
    for (const Toggle& t :
         {Toggle{"F11: fullscreen", XK_F11, 0, true}, Toggle{"F11: windowed", XK_F11, 0, false},
          Toggle{"Alt+Return: fullscreen", XK_Return, XK_Alt_L, true},
          Toggle{"Alt+Return: windowed", XK_Return, XK_Alt_L, false}, Toggle{"F11 again: fullscreen", XK_F11, 0, true},
          Toggle{"F11 again: windowed", XK_F11, 0, false}}) {
        const int width = t.fullscreen ? screenWidth : kWidth, height = t.fullscreen ? screenHeight : kHeight;
        x.Press(t.key, t.modifier);
        if (!expect(t.what, width, height))
            return Fail(std::string(t.what) + ": the window is not " + std::to_string(width) + "x" +
                        std::to_string(height) + " with its frame laid out for it");
    }

    // Closing the window ends the program with exit code 0.
    if (const int closed = CloseAndExpectExitZero(display, window, child, log); closed != 0) return closed;
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool windowManager = argc == 5 && std::string(argv[4]) == "--window-manager";
    if (argc != 4 && !windowManager) {
        std::fprintf(stderr, "usage: window_fullscreen PROGRAM DATA_DIR OUT_DIR [--window-manager]\n");
        return 2;
    }
    pid_t child = 0;
    const int result = Run(argv[1], argv[2], argv[3], windowManager, child);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (result == 0) std::printf("PASS\n");
    return result;
}
