#pragma once
// WAV files of rendered sounds (`grapple-arena sound NAME --out X.wav`, and the tests that measure
// sounds): 16-bit PCM, one channel, kSampleRate. Samples outside -1..1 are clamped.

#include "engine/core/result.h"

#include <filesystem>
#include <span>

namespace engine::audio {

// Writes the whole file; an error names the file and why it could not be written.
Result<void> WriteWav(const std::filesystem::path& file, std::span<const float> samples);

}  // namespace engine::audio
