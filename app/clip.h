#pragma once
// Clips: a stretch of a recorded match re-simulated offscreen (no display needed: a surfaceless
// GL context) and encoded as an animated GIF (gif_clip.h). The frames drawn are those at
// `fps` a second from `from` to `to` (seconds into the match, as ReplayRun counts them), at
// `width` pixels wide and the recorded screen's proportions; the user interface is drawn scaled
// to the picture, so the match plays exactly as recorded.

#include "commands.h"
#include "engine/core/result.h"
#include "replay_format.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace app {

struct ClipRange {
    double from = 0.0, to = 0.0;
};
// The stretch a clip shows: `from`/`to` when given, else the last 6 seconds before the match's
// best catch (Replay::BestCatch), else its last 6 seconds. The error names the option.
engine::Result<ClipRange> ClipRangeFor(const Replay& replay, std::optional<float> from, std::optional<float> to);

struct ClipMade {
    int frames = 0;
    int width = 0, height = 0;
    ClipRange range;
};
// Writes the clip of `replay` (which fits these assets) to `out`. `progress(done, total)` after
// each frame drawn (may be empty).
engine::Result<ClipMade> MakeClip(const CommonOptions& options, const Replay& replay, const ClipOptions& clip,
                                  const std::function<void(int, int)>& progress = {});

}  // namespace app
