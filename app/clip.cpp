// `clip FILE --out CLIP.gif`: see clip.h, commands.h and README.

#include "clip.h"

#include "asset_location.h"
#include "engine/core/log.h"
#include "engine/render/headless_context.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "gif_clip.h"
#include "replay_run.h"
#include "screen_ui.h"
#include "session.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace app {
namespace {

constexpr double kDefaultSeconds = 6.0;
// MakeClip holds the planned size against this before it opens a GL context, so an oversized
// request fails at once.
constexpr std::uint64_t kMaxClipBytes = 1ull << 30;

// "[#####.......]  37/90 frames" on standard error, redrawn in place.
void DrawProgress(int done, int total) {
    constexpr int kWidth = 30;
    // Integer division rounds down: 37 of 90 frames fills 37 * 30 / 90 = 12 places. A total of 0
    // gives a full bar instead of a division by zero.
    const int filled = total > 0 ? done * kWidth / total : kWidth;
    std::fprintf(stderr, "\r[%s%s] %d/%d frames", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

}  // namespace

// Fills in whichever end is missing, then checks the result against the recording's length. Clip
// and MakeClip both call it, so they settle on the same stretch.
engine::Result<ClipRange> ClipRangeFor(const Replay& replay, std::optional<float> from, std::optional<float> to) {
    const double length = replay.seconds();
    ClipRange range;
    if (!from && !to) {
        const auto best = replay.BestCatch();
        range.to = best ? replay.SecondsAt(best->frame) : length;
        range.from = std::max(0.0, range.to - kDefaultSeconds);
    } else {
        // A missing start goes 6 s before the end, but not below 0; a missing end goes 6 s after
        // the start, but not past the recording. In a 12 s match, --from 10 gives 10 to 12 and
        // --to 4 gives 0 to 4.
        range.from = from ? *from : std::max(0.0, (to ? *to : length) - kDefaultSeconds);
        range.to = to ? *to : std::min(length, range.from + kDefaultSeconds);
    }
    char text[160];
    // Checked first so that the message names the right option: --from 20 in a 12 s match makes
    // the end 12, which the last check would blame on --to.
    if (range.from >= length) {
        std::snprintf(text, sizeof text, "--from: expected a time before the recording's end (%.2f s), got %.2f s",
                      length, range.from);
        return engine::Error{text};
    }
    // The margin lets through an end that rounding put just above the length; the option is a
    // float, the length a double.
    if (range.to > length + 1e-6) {
        std::snprintf(text, sizeof text, "--to: expected a time up to the recording's end (%.2f s), got %.2f s", length,
                      range.to);
        return engine::Error{text};
    }
    if (range.to <= range.from) {
        std::snprintf(text, sizeof text, "--to: expected a time after --from (%.2f s), got %.2f s", range.from,
                      range.to);
        return engine::Error{text};
    }
    return range;
}

// Settles the stretch and the picture size, sets up the offscreen renderer, then steps through the
// replay and keeps the pictures that fall due.
engine::Result<ClipMade> MakeClip(const CommonOptions& options, const Replay& replay, const ClipOptions& clip,
                                  const std::function<void(int, int)>& progress) {
    auto range = ClipRangeFor(replay, clip.from, clip.to);
    if (!range) return range.error();
    ClipMade made;
    made.range = range.value();
    made.frames = std::max(1, static_cast<int>(std::lround((made.range.to - made.range.from) * clip.fps)));
    made.width = clip.width;
    const glm::vec2 screen = replay.header.screenSize;
    // Halving, rounding and doubling makes the height even, and at least 4: a 1280x720 recording
    // at width 480 gives 135 * 2 = 270.
    made.height = std::max(2, static_cast<int>(std::lround(clip.width * screen.y / screen.x / 2.0f)) * 2);
    if (GifClip::BytesFor(made.width, made.height, made.frames) > kMaxClipBytes)
        return engine::Error{"--width, --fps, --from, --to: the clip would take more than 1 GiB of frames (" +
                             std::to_string(made.frames) + " frames of " + std::to_string(made.width) + "x" +
                             std::to_string(made.height) + "); ask for fewer"};

    // Declared before the renderer, so it is destroyed after the renderer that was created on its
    // gl().
    auto context = engine::render::HeadlessContext::Create();
    if (!context) return engine::Error{"no offscreen OpenGL ES context: " + context.error().message};
    auto renderer = engine::render::Renderer::Create(context.value()->gl(),
                                                     (clip.font.empty() ? FontBesideProgram() : clip.font).string());
    if (!renderer) return renderer.error();
    if (auto target = renderer.value()->UseOffscreenTarget(made.width, made.height); !target) return target.error();

    const auto dataDir = ScratchDeviceFolder("clip");
    GifClip gif(made.width, made.height, clip.fps);
    engine::Result<void> written = engine::Error{"the replay could not be played"};
    {
        // The block around the run ends it before remove_all below deletes the folder it was
        // opened on.
        auto run = ReplayRun::Open(options, replay, dataDir);
        if (!run) return run.error();
        engine::World& world = run.value()->session().world();
        auto& render = world.System<engine::render::RenderSystem>();
        AddScaledUiDrawing(render, world.System<engine::ui::UiSystem>());
        int captured = 0;
        while (captured < made.frames && !run.value()->done()) {
            // Worked out from the frame count, not summed up, so rounding errors do not pile up:
            // from 4 s at 15 a second, frame 3 is due at 4.2 s.
            const double due = made.range.from + static_cast<double>(captured) / clip.fps;
            const bool draw = run.value()->NextSeconds() + 1e-9 >= due;
            // Steps between two pictures still run, since later states build on them, but with no
            // renderer attached. With steps of 1/60 s and 15 pictures a second, one step in four
            // is drawn.
            if (draw) render.Attach(renderer.value().get());
            run.value()->Step();
            if (!draw) continue;
            render.Attach(nullptr);
            gif.AddFrame(renderer.value()->ReadPixels());
            ++captured;
            if (progress) progress(captured, made.frames);
        }
        render.Attach(nullptr);
        // The replay can end before the planned count is reached; the result then reports the
        // frames captured.
        made.frames = captured;
        written = gif.Write(clip.out);
    }
    std::error_code ec;
    // With an error code the removal reports failure instead of throwing, and ec is not looked at,
    // so a leftover folder does not turn a written clip into an error.
    std::filesystem::remove_all(dataDir, ec);
    if (!written) return written.error();
    return made;
}

int Clip(const CommonOptions& options, const ClipOptions& clip) {
    const auto replay = LoadReplayForHere(options, clip.file);
    if (!replay) {
        std::fprintf(stderr, "clip: %s\n", replay.error().message.c_str());
        return kExitBadInput;
    }
    // MakeClip checks the range again, but its errors exit with kExitRuntime; checking here first
    // makes bad times exit with kExitBadInput.
    if (auto range = ClipRangeFor(replay.value(), clip.from, clip.to); !range) {
        std::fprintf(stderr, "clip: %s\n", range.error().message.c_str());
        return kExitBadInput;
    }
    // The bar redraws itself with a carriage return, which only suits a terminal. Otherwise
    // MakeClip gets an empty function and reports no progress.
    const bool terminal = ::isatty(::fileno(stderr)) != 0;
    // Log lines from the replayed match would break into the progress bar. Errors of the clip
    // itself are printed with fprintf, not through the log.
    engine::log::SetSilent(true);
    auto made = MakeClip(options, replay.value(), clip, terminal ? DrawProgress : std::function<void(int, int)>{});
    engine::log::SetSilent(false);
    if (!made) {
        std::fprintf(stderr, "clip: %s\n", made.error().message.c_str());
        return kExitRuntime;
    }
    std::printf("%s: %d frames of %dx%d at %d a second, %.2f s to %.2f s into the match\n", clip.out.c_str(),
                made.value().frames, made.value().width, made.value().height, clip.fps, made.value().range.from,
                made.value().range.to);
    return kExitOk;
}

}  // namespace app
