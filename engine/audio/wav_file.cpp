/*
 * Encodes float samples as a WAV file. The whole image, a 44-byte header followed by the samples,
 * is built in memory by the two Put helpers and then written in one call. Errors come back as a
 * Result, checked once after opening and once after closing.
 */
#include "engine/audio/wav_file.h"

#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine::audio {
namespace {

void Put(std::vector<char>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));  // little-endian
}
// Appends exactly four characters, without a terminator, so the tag must have at least four.
void Put(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

Result<void> WriteWav(const std::filesystem::path& file, std::span<const float> samples) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    Put(bytes, "RIFF");
    // Counts everything after the first eight bytes: 48000 samples give 96000 data bytes, 96036
    // here and a file of 96044.
    Put(bytes, 36 + dataBytes, 4);
    Put(bytes, "WAVE");
    Put(bytes, "fmt ");
    Put(bytes, 16, 4);  // the PCM format block's size
    Put(bytes, 1, 2);   // PCM
    Put(bytes, 1, 2);   // channels
    Put(bytes, kSampleRate, 4);
    Put(bytes, kSampleRate * kBytesPerSample, 4);  // bytes per second
    Put(bytes, kBytesPerSample, 2);                // bytes per frame
    Put(bytes, 16, 2);                             // bits per sample
    Put(bytes, "data");
    Put(bytes, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the product within 16 bits: 0.5 becomes 16384, and -1 becomes
        // -32767, so -32768 is never written.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put(bytes, static_cast<std::uint16_t>(v), 2);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return Error{file.string() + ": cannot be written (" + std::strerror(errno) + ")"};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // at this point.
    out.close();
    if (!out) return Error{file.string() + ": writing failed"};
    return {};
}

}  // namespace engine::audio
