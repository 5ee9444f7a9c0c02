#pragma once
// GifClip: the frames of a clip, kept as 15-bit colours while they come, written at the end as
// an animated GIF through libcgif. The palette is fitted to the clip: its 255 most frequent
// colours (each the mean of the pixels that fell on it), which for the game's flat colours is
// nearly every colour shown; every pixel takes the nearest of them. Each frame after the first
// is written as its difference from the one before (unchanged pixels transparent, cut to the
// window that changed), so a clip of a moving match stays small.

#include "engine/core/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace app {

class GifClip {
  public:
    GifClip(int width, int height, int fps);

    // Memory the frames of a clip take, in bytes (callers refuse clips that ask for too much).
    static std::uint64_t BytesFor(int width, int height, int frames) {
        return std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(frames) * 2u;
    }

    // One frame: RGBA8 rows from top to bottom, width x height (Renderer::ReadPixels).
    void AddFrame(std::span<const std::uint8_t> rgba);
    int frames() const { return static_cast<int>(frames_.size()); }

    // The error names the file.
    engine::Result<void> Write(const std::filesystem::path& file) const;

  private:
    int width_, height_, fps_;
    std::vector<std::vector<std::uint16_t>> frames_;  // 5 bits a channel: r << 10 | g << 5 | b
    std::vector<std::uint32_t> counts_;               // per 15-bit colour
    std::vector<std::uint64_t> sums_;                 // r, g, b sums per 15-bit colour
};

}  // namespace app
