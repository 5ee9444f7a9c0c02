/*
 * Renders one sound design to a WAV file and prints its length and peak. The name becomes an asset
 * path, the design is loaded from the asset database, synthesised to float samples and written
 * out. A missing folder or bad design ends with kExitBadInput, a failed write with kExitRuntime.
 */
#include "commands.h"
#include "engine/audio/sound_design.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"
#include "engine/data/asset_database.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

// "hook_hit" becomes "sounds/hook_hit.json"; "hook_hit.json" and "sounds/hook_hit.json" stay as
// they are.
std::string SoundPath(const std::string& name) {
    // A bare name is a file of assets/sounds/; anything else is a path under the assets folder.
    if (name.find('/') == std::string::npos && !name.ends_with(".json")) return "sounds/" + name + ".json";
    return name;
}

int Sound(const CommonOptions& options, const SoundOptions& sound) {
    if (!std::filesystem::is_directory(options.assetsDir)) {
        std::fprintf(stderr, "%s: expected an assets folder\n", options.assetsDir.string().c_str());
        return kExitBadInput;
    }
    engine::data::AssetDatabase db(options.assetsDir);
    db.MakeCurrent();
    const std::string path = SoundPath(sound.name);
    auto design = db.Load<engine::audio::SoundDesign>(path);
    if (!design) {
        std::fprintf(stderr, "sound: %s\n", design.error().message.c_str());
        return kExitBadInput;
    }
    const std::vector<float> samples = engine::audio::Synthesise(*design.value());
    if (auto written = engine::audio::WriteWav(sound.out, samples); !written) {
        std::fprintf(stderr, "sound: %s\n", written.error().message.c_str());
        return kExitRuntime;
    }
    float peak = 0.0f;
    // The loudest sample of either sign. A peak of 0.5 prints as -6.0 dBFS; silence has no
    // logarithm and prints as minus infinity.
    for (float s : samples) peak = std::max(peak, std::abs(s));
    std::printf("%s: %.3f s, peak %.1f dBFS, written to %s\n", path.c_str(),
                static_cast<double>(samples.size()) / engine::audio::kSampleRate,
                peak > 0.0f ? 20.0 * std::log10(static_cast<double>(peak)) : -INFINITY, sound.out.string().c_str());
    return kExitOk;
}

}  // namespace app
