/*
 * Splits a save in two: the click checks that clips can be made and posts a text, and a deferred
 * call makes the clip and posts the outcome. The flag saving_ spans both, so further clicks in
 * between are dropped.
 */
#include "game/match/save_clip_button.h"

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "game/match/clip_saver.h"

void SaveClipButton::SaveClip() {
    if (saving_) return;
    ClipSaver* saver = world().FindSystem<ClipSaver>();
    engine::ui::Label* label = WhereLabel.get();
    if (!saver || !saver->save) {
        if (label) label->SetText("Clips are not made here");
        return;
    }
    saving_ = true;
    if (label) label->SetText("Saving the clip...");
    // A frame later, so that the player sees the line above while the clip is made.
    CallLater(0.0f, [this] {
        // Cleared before the early return below, so that the button can be used again whatever the
        // outcome.
        saving_ = false;
        ClipSaver* s = world().FindSystem<ClipSaver>();
        if (!s || !s->save) return;
        const auto saved = s->save();
        if (engine::ui::Label* l = WhereLabel.get())
            l->SetText(saved ? "Clip saved: " + saved.value() : "No clip: " + saved.error().message);
    });
}

void SaveClipButton::RegisterType(engine::data::Registry& r) {
    r.Component<SaveClipButton>("SaveClipButton")
        .Field("WhereLabel", &SaveClipButton::WhereLabel)
        .Operation("SaveClip", &SaveClipButton::SaveClip);
}
