/*
 * Gathers a clip in two stages: each added frame is reduced to bin keys while counts and channel
 * sums per bin grow, and encoding waits until the whole clip is known. Write then picks one
 * palette from those totals, builds a table from bin to palette index and passes the stored frames
 * through it. Write only reads the gathered state, so more frames may be added after it and the
 * clip written again.
 */
#include "gif_clip.h"

#include <cgif.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>

namespace app {

namespace {
constexpr std::size_t kBins = 1u << 15;
constexpr std::size_t kColours = 255;  // one index is left for cgif's transparent pixels
}  // namespace

GifClip::GifClip(int width, int height, int fps)
    : width_(width), height_(height), fps_(fps), counts_(kBins, 0), sums_(kBins * 3, 0) {}

void GifClip::AddFrame(std::span<const std::uint8_t> rgba) {
    const std::size_t pixels = std::size_t(width_) * std::size_t(height_);
    std::vector<std::uint16_t> frame(pixels, 0);
    // Alpha is ignored. Pixels that a short buffer does not cover keep key 0 and add nothing to
    // the counts.
    for (std::size_t i = 0; i < pixels && i * 4 + 2 < rgba.size(); ++i) {
        const std::uint8_t r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        // The top five bits of each channel: 200, 100, 50 becomes 25, 12, 6 and so key 25990. The
        // sums below keep all eight bits, so the palette can recover the true mean of a bin.
        const auto key = static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        frame[i] = key;
        ++counts_[key];
        sums_[key * 3] += r;
        sums_[key * 3 + 1] += g;
        sums_[key * 3 + 2] += b;
    }
    frames_.push_back(std::move(frame));
}

engine::Result<void> GifClip::Write(const std::filesystem::path& file) const {
    if (frames_.empty()) return engine::Error{file.string() + ": a clip needs at least one frame"};
    // The palette: the most frequent colours, each the mean of its pixels.
    std::vector<std::uint16_t> used;
    for (std::size_t k = 0; k < kBins; ++k)
        if (counts_[k] > 0) used.push_back(static_cast<std::uint16_t>(k));
    const std::size_t n = std::min(used.size(), kColours);
    // Only the first n places need sorting; colours with equal counts come in no fixed order.
    std::partial_sort(used.begin(), used.begin() + static_cast<std::ptrdiff_t>(n), used.end(),
                      [&](std::uint16_t a, std::uint16_t b) { return counts_[a] > counts_[b]; });
    std::vector<std::uint8_t> palette(n * 3);
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            palette[i * 3 + c] = static_cast<std::uint8_t>(sums_[used[i] * 3u + c] / counts_[used[i]]);
    // Every colour seen takes its nearest palette entry.
    std::vector<std::uint8_t> nearest(kBins, 0);
    for (std::uint16_t k : used) {
        // The middle of the bin stands for its pixels: a red of 25 becomes 204.
        const int r = ((k >> 10) & 31) * 8 + 4, g = ((k >> 5) & 31) * 8 + 4, b = (k & 31) * 8 + 4;
        int best = 0, bestDistance = 1 << 30;
        for (std::size_t i = 0; i < n; ++i) {
            const int dr = r - palette[i * 3], dg = g - palette[i * 3 + 1], db = b - palette[i * 3 + 2];
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;  // green weighs most to the eye
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        nearest[k] = static_cast<std::uint8_t>(best);
    }
    // An entry is a mean, not a bin's middle, so a neighbour's entry could have come out nearer;
    // this gives each chosen bin its own entry back.
    for (std::size_t i = 0; i < n; ++i) nearest[used[i]] = static_cast<std::uint8_t>(i);  // exact hits

    CGIF_Config config{};
    config.pGlobalPalette = palette.data();
    const std::string path = file.string();
    config.path = path.c_str();
    config.attrFlags = CGIF_ATTR_IS_ANIMATED;
    config.width = static_cast<std::uint16_t>(width_);
    config.height = static_cast<std::uint16_t>(height_);
    config.numGlobalPaletteEntries = static_cast<std::uint16_t>(n);
    config.numLoops = CGIF_INFINITE_LOOP;
    CGIF* gif = cgif_newgif(&config);
    if (!gif) return engine::Error{path + ": could not be created (" + std::strerror(errno) + ")"};
    std::vector<std::uint8_t> indices(std::size_t(width_) * std::size_t(height_));
    int shownCentis = 0;  // delays in hundredths of a second, spread so the rate comes out right
    int result = CGIF_OK;
    for (std::size_t f = 0; f < frames_.size() && result == CGIF_OK; ++f) {
        for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = nearest[frames_[f][i]];
        CGIF_FrameConfig frame{};
        frame.pImageData = indices.data();
        frame.genFlags = f == 0 ? 0 : CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW;
        // The end time is computed from the frame number, so rounding does not add up: at 30
        // frames a second the delays run 3, 3, 4. The floor of 2 makes a clip above 50 frames a
        // second play slower.
        const int until = static_cast<int>((f + 1) * 100 / std::size_t(fps_));
        frame.delay = static_cast<std::uint16_t>(std::max(2, until - shownCentis));
        shownCentis += frame.delay;
        result = cgif_addframe(gif, &frame);
    }
    // Closing comes after a failed frame too, as it releases the encoder; the frame's error is
    // reported first.
    const int closed = cgif_close(gif);
    if (result != CGIF_OK || closed != CGIF_OK)
        return engine::Error{path + ": the GIF could not be written (encoder error " +
                             std::to_string(result != CGIF_OK ? result : closed) + ")"};
    return {};
}

}  // namespace app
