// Sound: mixing 10 ms (480 frames at 48 kHz) with every one of the 32 voices sounding, the way
// the audio callback does (goal: at most 100 microseconds, which is 1% of a core over those 10 ms
// of sound, and no heap allocation), and synthesising every shipped sound as the program does at start-up (goal: at
// most 20 ms in total).

#include "alloc_counter.h"
#include "engine/audio/cue.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

using namespace engine::audio;

std::vector<std::shared_ptr<SoundDesign>> ShippedSounds() {
    static engine::data::Registry registry = [] {
        engine::data::Registry r;
        RegisterCueTypes(r);
        return r;
    }();
    static engine::data::AssetDatabase db(GA_ASSETS_DIR, registry);
    std::vector<std::shared_ptr<SoundDesign>> out;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GA_ASSETS_DIR) / "sounds"))
        if (auto d = db.Load<SoundDesign>("sounds/" + e.path().filename().string())) out.push_back(d.value());
    return out;
}

void BM_Mix10ms32Voices(benchmark::State& state) {
    const auto designs = ShippedSounds();
    const SoundBank bank(designs);
    Mixer mixer;
    std::vector<float> out(2 * 480);
    std::vector<SoundBuffer> buffers;
    for (const auto& d : designs) buffers.push_back(bank.Find(d.get()));
    // Every voice busy all the time: each plays a shipped sound as a loop.
    for (int v = 0; v < kVoiceCount; ++v) {
        SoundBuffer b = buffers[static_cast<std::size_t>(v) % buffers.size()];
        b.loop = true;
        (void)mixer.Play(b, v % 2 ? Bus::Effects : Bus::Interface, 0.5f, -1.0f + 2.0f * static_cast<float>(v) / 31.0f);
    }
    mixer.Mix(out.data(), 480);
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        mixer.Mix(out.data(), 480);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/iter"] = bench_support::AllocationsPerIteration(state, before);
    state.counters["voices"] = mixer.activeVoices();
}
BENCHMARK(BM_Mix10ms32Voices)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseShippedSounds(benchmark::State& state) {
    const auto designs = ShippedSounds();
    double seconds = 0.0;
    for (const auto& d : designs) seconds += d->length();
    for (auto _ : state) {
        SoundBank bank(designs);
        benchmark::DoNotOptimize(bank.size());
    }
    state.counters["sounds"] = static_cast<double>(designs.size());
    state.counters["seconds of sound"] = seconds;
}
BENCHMARK(BM_SynthesiseShippedSounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::log::SetSilent(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
