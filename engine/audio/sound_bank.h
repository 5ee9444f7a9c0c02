#pragma once
// SoundBank: every designed sound rendered once (at start-up), kept for the program's life, so
// that playing one hands the mixer a buffer and synthesises nothing. Immutable once made: the
// audio callback reads the samples while the game thread looks buffers up.

#include "engine/audio/mixer.h"
#include "engine/audio/sound_design.h"

#include <memory>
#include <span>
#include <vector>

namespace engine::audio {

class SoundBank {
  public:
    SoundBank() = default;
    // Renders each design (duplicates once).
    explicit SoundBank(std::span<const std::shared_ptr<SoundDesign>> designs);

    // The rendered buffer of `design`; empty (no samples) for a design the bank did not render.
    SoundBuffer Find(const SoundDesign* design) const;
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::shared_ptr<SoundDesign> design;
        std::vector<float> samples;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine::audio
