/*
 * Hands each frame's cues to the sink, then empties the list, and reports pause changes after the
 * cues.
 */
#include "engine/audio/cue_queue.h"

#include "engine/core/world.h"

namespace engine::audio {

void CueQueue::OnRenderPhase() {
    if (sink_ && count_ > 0) sink_->Deliver(pending());
    count_ = 0;
    const bool paused = world_.clock().timeScale == 0.0f;
    if (sink_ && paused != paused_) sink_->SetPaused(paused);
    paused_ = paused;
}

void CueQueue::OnSceneUnloading() {
    count_ = 0;
    if (sink_) sink_->StopLoops();
}

void PostCue(World& world, const Cue& cue) {
    // A binding with only a pulse still goes through, so a silent event can vibrate.
    if (!cue.binding || (!cue.binding->sound && cue.binding->pulse.strength <= 0.0f)) return;
    if (auto* queue = world.FindSystem<CueQueue>()) queue->Post(cue);
}

}  // namespace engine::audio
