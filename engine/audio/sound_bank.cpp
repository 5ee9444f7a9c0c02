/*
 * Renders designs into owned sample vectors and hands out views of them, matching by design
 * address, so equal designs held at different addresses get separate entries.
 */
#include "engine/audio/sound_bank.h"

#include "engine/audio/synth.h"

namespace engine::audio {

SoundBank::SoundBank(std::span<const std::shared_ptr<SoundDesign>> designs) {
    entries_.reserve(designs.size());
    for (const auto& d : designs)
        if (d && !Find(d.get()).samples) entries_.push_back({d, Synthesise(*d)});
}

SoundBuffer SoundBank::Find(const SoundDesign* design) const {
    for (const Entry& e : entries_)
        if (e.design.get() == design) return {e.samples.data(), static_cast<std::uint32_t>(e.samples.size())};
    return {};
}

}  // namespace engine::audio
