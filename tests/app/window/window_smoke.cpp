// window_smoke PROGRAM DATA_DIR OUT_DIR: the real program in a real window on the X display in
// $DISPLAY (a virtual one under xvfb-run), driven as a player's mouse and keyboard drive it. It
// starts `play`, clicks the terms dialog's button, waits for the game scene, taps the tutorial
// away, drags the joystick once the countdown is over and checks a capture of the window for the
// HUD's joystick under the pointer and for the player's character, holds the right arrow, pauses
// and resumes with Escape, then closes the window (exit code 0, the consent stored). Captures are
// written to OUT_DIR as PPM images for a look when something fails.
//
// Exit codes: 0 pass, 1 fail, 77 skip (no display to connect to).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Capture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // rows from the top
    const Rgb& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }

    // Pixels within `radius` of (cx, cy) for which `match` holds, and their centre.
    int Count(const std::function<bool(const Rgb&)>& match, int cx, int cy, int radius, int* mx = nullptr,
              int* my = nullptr) const {
        int n = 0;
        long sx = 0, sy = 0;
        for (int y = std::max(0, cy - radius); y < std::min(height, cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x < std::min(width, cx + radius); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && match(at(x, y))) {
                    ++n;
                    sx += x;
                    sy += y;
                }
        if (n > 0 && mx) *mx = int(sx / n);
        if (n > 0 && my) *my = int(sy / n);
        return n;
    }

    void Save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (const Rgb& p : pixels) out.put(char(p.r)).put(char(p.g)).put(char(p.b));
    }
};

int Fail(const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    return 1;
}

class Driver {
  public:
    explicit Driver(Display* display) : d_(display) {}

    // The top-level window whose name is `name`, searched through the whole tree.
    Window Find(Window under, const char* name) {
        char* title = nullptr;
        if (XFetchName(d_, under, &title) && title) {
            const bool match = std::strcmp(title, name) == 0;
            XFree(title);
            if (match) return under;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d_, under, &root, &parent, &children, &n)) return 0;
        Window found = 0;
        for (unsigned i = 0; i < n && !found; ++i) found = Find(children[i], name);
        if (children) XFree(children);
        return found;
    }

    std::optional<Capture> Grab(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable) return std::nullopt;
        XImage* image = XGetImage(d_, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        Capture c;
        c.width = a.width;
        c.height = a.height;
        c.pixels.resize(std::size_t(a.width) * std::size_t(a.height));
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                c.pixels[std::size_t(y) * std::size_t(a.width) + std::size_t(x)] = {
                    int((p & image->red_mask) >> Shift(image->red_mask)),
                    int((p & image->green_mask) >> Shift(image->green_mask)),
                    int((p & image->blue_mask) >> Shift(image->blue_mask))};
            }
        XDestroyImage(image);
        return c;
    }

    // Pointer in the window's coordinates (pixels from the top-left corner).
    void MoveTo(Window w, int x, int y) {
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(d_, w, DefaultRootWindow(d_), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(d_, DefaultScreen(d_), rx, ry, CurrentTime);
        XFlush(d_);
    }
    void Button(bool down) {
        XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime);
        XFlush(d_);
    }
    void Key(KeySym key, bool down) {
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, key), down ? True : False, CurrentTime);
        XFlush(d_);
    }
    void Click(Window w, int x, int y) {
        MoveTo(w, x, y);
        Pause(0.1);
        Button(true);
        Pause(0.1);
        Button(false);
    }
    static void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

  private:
    static int Shift(unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    }
    Display* d_;
};

// Polls `what` every 100 ms for up to `seconds`.
template <class F>
bool WaitFor(double seconds, F what) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (what()) return true;
        Driver::Pause(0.1);
    }
    return false;
}

bool Near(const Rgb& p, Rgb want, int tolerance) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// The terms dialog's button (blue), the loading screen's background, the pause overlay's
// focused button (amber), and the joystick's knob (near-white).
constexpr Rgb kDialogButton{51, 115, 230}, kLoadingBackground{26, 31, 51}, kPauseFocused{255, 199, 51};
bool IsKnob(const Rgb& p) { return p.r > 215 && p.g > 215 && p.b > 215; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Run(const std::string& program, const std::string& data, const std::string& out, pid_t& child) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("SKIP: no X display to connect to (DISPLAY=%s)\n",
                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 77;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::printf("SKIP: the X display has no XTest extension to drive the pointer\n");
        return 77;
    }
    Driver x(display);

    child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), "--data-dir", data.c_str(), "play", "--window", "960x540", nullptr);
        _exit(127);
    }

    Window window = 0;
    if (!WaitFor(20, [&] { return (window = x.Find(DefaultRootWindow(display), "Grapple Arena")) != 0; }))
        return Fail("no window named \"Grapple Arena\" within 20 s");
    std::printf("window 0x%lx\n", window);

    // First run: the terms dialog shows over the loading screen. Click its button.
    std::optional<Capture> shot;
    int bx = 0, by = 0;
    const bool dialog = WaitFor(20, [&] {
        shot = x.Grab(window);
        return shot && shot->Count([](const Rgb& p) { return Near(p, kDialogButton, 12); }, shot->width / 2,
                                   shot->height / 2, shot->width, &bx, &by) > 200;
    });
    if (shot) shot->Save(out + "/1-terms-dialog.ppm");
    if (!dialog) return Fail("the terms dialog's button did not show within 20 s");
    std::printf("terms dialog button at (%d, %d)\n", bx, by);
    x.Click(window, bx, by);

    // The game scene: neither the dialog nor the loading screen's background left.
    const bool game = WaitFor(30, [&] {
        shot = x.Grab(window);
        if (!shot) return false;
        const int w = shot->width, h = shot->height;
        return shot->Count([](const Rgb& p) { return Near(p, kDialogButton, 12); }, w / 2, h / 2, w) == 0 &&
               shot->Count([](const Rgb& p) { return Near(p, kLoadingBackground, 6); }, w / 2, h / 2, w) < w * h / 4;
    });
    if (shot) shot->Save(out + "/2-game.ppm");
    if (!game) return Fail("the game scene did not show within 30 s of closing the terms dialog");
    // The first level shows the tutorial until the first tap; the countdown (3, 2, 1, "Fight!")
    // then starts the match.
    Driver::Pause(1.0);
    x.Click(window, shot->width / 2, shot->height * 3 / 4);
    Driver::Pause(5.0);

    // Drag the joystick: press right of the middle, then move 150 pixels to the right.
    const auto before = x.Grab(window);
    if (!before) return Fail("no capture before the drag");
    before->Save(out + "/3-before-drag.ppm");
    const int px = before->width * 3 / 4, py = before->height * 2 / 3;
    x.MoveTo(window, px, py);
    Driver::Pause(0.1);
    x.Button(true);
    for (int step = 1; step <= 10; ++step) {
        Driver::Pause(0.05);
        x.MoveTo(window, px + step * 15, py);
    }
    Driver::Pause(0.5);
    const auto during = x.Grab(window);
    x.Button(false);
    if (!during) return Fail("no capture during the drag");
    during->Save(out + "/4-dragging.ppm");
    const int knobBefore = before->Count(IsKnob, px, py, 150);
    int kx = 0, ky = 0;
    const int knobDuring = during->Count(IsKnob, px, py, 150, &kx, &ky);
    std::printf("near-white pixels around the press: %d before, %d during the drag (centre %d, %d)\n", knobBefore,
                knobDuring, kx, ky);
    if (knobDuring < knobBefore + 300) return Fail("the joystick's knob did not show under the drag");
    if (kx <= px) return Fail("the knob is not pulled towards the drag (right of the press point)");

    // The keyboard: the right arrow held is the same finger on the joystick, at the middle of its
    // area (the whole window), pulled to the right.
    Driver::Pause(0.3);
    x.Key(XK_Right, true);
    Driver::Pause(0.5);
    const auto keyboard = x.Grab(window);
    x.Key(XK_Right, false);
    if (!keyboard) return Fail("no capture while the right arrow is held");
    keyboard->Save(out + "/5-right-arrow.ppm");
    const int mx = keyboard->width / 2, my = keyboard->height / 2;
    const int knobKeyboard = keyboard->Count(IsKnob, mx, my, 150, &kx, &ky);
    std::printf("near-white pixels around the middle with the right arrow held: %d (centre %d, %d)\n", knobKeyboard, kx,
                ky);
    if (knobKeyboard < 300 || kx <= mx) return Fail("the right arrow did not push the joystick to the right");

    // Escape: the pause overlay with Resume focused; Escape again takes it away.
    Driver::Pause(0.3);
    x.Key(XK_Escape, true);
    x.Key(XK_Escape, false);
    const auto focusedShown = [&](const Capture& c) {
        return c.Count([](const Rgb& p) { return Near(p, kPauseFocused, 12); }, c.width / 2, c.height / 2, c.width);
    };
    std::optional<Capture> paused;
    if (!WaitFor(3, [&] { return (paused = x.Grab(window)) && focusedShown(*paused) > 500; }))
        return Fail("Escape did not show the pause overlay");
    paused->Save(out + "/6-paused.ppm");
    x.Key(XK_Escape, true);
    x.Key(XK_Escape, false);
    if (!WaitFor(3, [&] { return (paused = x.Grab(window)) && focusedShown(*paused) == 0; }))
        return Fail("Escape again did not take the pause overlay away");

    // The player's character, which the camera follows: its blue body and its head near the
    // middle of the window.
    const auto playerPixels = [](const Capture& c, bool (*match)(const Rgb&)) {
        return c.Count(match, c.width / 2, c.height / 2, c.height / 6);
    };
    const int body = playerPixels(*during, [](const Rgb& p) { return p.b > 150 && p.b - p.r > 120 && p.b - p.g > 60; });
    const int head = playerPixels(*during, [](const Rgb& p) {
        return p.r > 200 && p.g > 160 && p.b > 120 && p.r > p.g && p.g > p.b && p.r - p.b > 40 && p.r - p.b < 110;
    });
    std::printf("player pixels near the middle: %d of its body, %d of its head\n", body, head);
    if (body < 60 || head < 15) return Fail("no player character near the middle of the window");

    // Closing the window (the window manager's close button: WM_DELETE_WINDOW) ends the game.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const auto stop = Clock::now();
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    int status = 0;
    bool ended = WaitFor(10, [&] { return waitpid(child, &status, WNOHANG) == child; });
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stop).count());
    if (!ended) return Fail("still running 10 s after its window was closed");
    child = 0;
    std::printf("ended %ld ms after its window was closed\n", ms);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("did not exit with code 0 on closing");
    const std::string prefs = ReadFile(data + "/preferences.json");
    if (prefs.find("\"accepted\"") == std::string::npos) return Fail("the consent is not stored: " + prefs);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_smoke PROGRAM DATA_DIR OUT_DIR\n");
        return 2;
    }
    pid_t child = 0;
    const int result = Run(argv[1], argv[2], argv[3], child);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    if (result == 0) std::printf("PASS\n");
    return result;
}
