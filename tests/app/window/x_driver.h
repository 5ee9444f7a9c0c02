#pragma once
// What the real-window tests share: a window of the program on an X display driven through XTest
// (pointer, keys), captures of it, waits that poll for what the program shows or says with
// generous limits (never a fixed time for the game to get somewhere), and the program's output.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace window_test {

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

    // Pixels below the HUD's top panels (the top fifth) for which `match` holds, and their centre.
    int CountBelowTopPanels(const std::function<bool(const Rgb&)>& match, int* mx, int* my) const {
        int n = 0;
        long sx = 0, sy = 0;
        for (int y = height / 5; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (match(at(x, y))) {
                    ++n;
                    sx += x;
                    sy += y;
                }
        if (n > 0) *mx = int(sx / n), *my = int(sy / n);
        return n;
    }

    void Save(const std::string& path) const {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (const Rgb& p : pixels) out.put(char(p.r)).put(char(p.g)).put(char(p.b));
    }
};

inline int Fail(const std::string& why) {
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
    // Presses and lets go of `key`, with `modifier` held round it (0: none).
    void Press(KeySym key, KeySym modifier = 0) {
        if (modifier) Key(modifier, true);
        Key(key, true);
        Key(key, false);
        if (modifier) Key(modifier, false);
    }
    // The window's size in pixels (none when it cannot be read).
    std::optional<std::pair<int, int>> Size(Window w) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d_, w, &a)) return std::nullopt;
        return std::pair{a.width, a.height};
    }
    std::pair<int, int> ScreenSize() {
        return {DisplayWidth(d_, DefaultScreen(d_)), DisplayHeight(d_, DefaultScreen(d_))};
    }
    // Whether a window manager has announced itself on the root window (the EWMH check window).
    bool WindowManagerRunning() {
        const Atom check = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(d_, DefaultRootWindow(d_), check, 0, 1, False, XA_WINDOW, &type, &format,
                                              &items, &after, &data) == Success &&
                           type == XA_WINDOW && items == 1;
        if (data) XFree(data);
        return found;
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

// How long any one step may take: far more than a sanitizer build on two loaded cores needs
// (the slowest step there, loading the game scene, took about 30 s), so that running out means
// the program is stuck, not that the machine is slow.
constexpr double kPatience = 240.0;

// Polls `what` every 100 ms for up to `seconds` of wall time. When it runs out, prints what was
// waited for, how long, and `last()`: what was seen at the last poll.
template <class F>
bool WaitFor(const char* what, double seconds, F done, const std::function<std::string()>& last = {}) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    while (true) {
        if (done()) {
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf("%s: after %.1f s\n", what, took);
            return true;
        }
        if (Clock::now() >= end) break;
        Driver::Pause(0.1);
    }
    std::printf("gave up waiting for %s after %.1f s%s%s\n", what, seconds, last ? "; last seen: " : "",
                last ? last().c_str() : "");
    return false;
}

// What the program says: its standard output and error (the information log reaches the
// terminal) and any log file it keeps in its data folder, read afresh at each call.
class ProgramLog {
  public:
    ProgramLog(std::string output, std::string dataDir) : output_(std::move(output)), dataDir_(std::move(dataDir)) {}

    bool Has(const std::string& line) const { return Count(line) > 0; }
    // How many times `line` was printed (in the file that has it most: the terminal and the log
    // file say the same).
    int Count(const std::string& line) const {
        int most = 0;
        for (const std::string& text : Texts()) {
            int n = 0;
            for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
            most = std::max(most, n);
        }
        return most;
    }
    // The last non-empty line the program printed, for failure messages.
    std::string LastLine() const {
        std::string last;
        std::istringstream in(Texts().front());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) last = line;
        return last.empty() ? "(the program printed nothing)" : "\"" + last + "\"";
    }

  private:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts{Read(output_)};
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir_, error))
            if (entry.path().extension() == ".log") texts.push_back(Read(entry.path().string()));
        return texts;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string output_, dataDir_;
};

inline bool Near(const Rgb& p, Rgb want, int tolerance) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The X display in $DISPLAY, able to take XTest's pointer and keys; null, having printed the
// reason to skip the test, where there is none.
inline Display* OpenDisplayWithXTest() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("SKIP: no X display to connect to (DISPLAY=%s)\n",
                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return nullptr;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::printf("SKIP: the X display has no XTest extension to drive the pointer and the keys\n");
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

// Closes `window` as a window manager's close button does (WM_DELETE_WINDOW) and waits for its
// program `child` to end: 0 when it exited with code 0 (then `child` is 0), 1 having said why.
inline int CloseAndExpectExitZero(Display* display, Window window, pid_t& child, const ProgramLog& log) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    int status = 0;
    if (!WaitFor(
            "the program to end after its window was closed", kPatience,
            [&] { return waitpid(child, &status, WNOHANG) == child; }, [&] { return log.LastLine(); }))
        return Fail("still running after its window was closed");
    child = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fail("did not exit with code 0 on closing");
    return 0;
}

// "" while `child` runs; once it has ended, how (for the failure messages of a step that waits
// on it: a program that died says so rather than leaving the step to run out).
inline std::string Ended(pid_t child) {
    int status = 0;
    if (child <= 0 || waitpid(child, &status, WNOHANG) != child) return "";
    if (WIFSIGNALED(status)) return "; the program was ended by signal " + std::to_string(WTERMSIG(status));
    return "; the program ended with exit code " + std::to_string(WEXITSTATUS(status));
}

// Starts `args` (the program first) with its standard output and error into `output`; returns
// its process id.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::string& output) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace window_test
