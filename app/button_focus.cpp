/*
 * Each look at the focus gathers the buttons afresh from the world and has Update settle the focus
 * against what the previous look left in focused_ and seen_. Current hands out the settled button,
 * while Move settles first and then steps on from the index Update returned. Between looks the
 * buttons are held as handles; the raw pointers serve only within one look.
 */
#include "button_focus.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace app {

std::vector<engine::ui::Button*> ButtonFocus::Focusable(engine::World& world) {
    struct Entry {
        engine::ui::Button* button;
        glm::vec2 centre;
    };
    std::vector<Entry> found;
    auto* ui = world.FindSystem<engine::ui::UiSystem>();
    if (!ui) return {};
    for (engine::ui::Button* button : world.FindObjectsOfType<engine::ui::Button>()) {
        if (!button->isActiveAndEnabled() || !button->interactable()) continue;
        const auto* rect = button->object().GetComponent<engine::ui::UiRect>();
        if (!rect || !rect->isActiveAndEnabled()) continue;
        const glm::vec2 centre = rect->screenRect().center();
        const engine::ui::UiRect* top = ui->RaycastTop(centre);
        // The topmost rect may be a label or icon inside the button, so the climb to the parent
        // button decides.
        if (top && top->object().GetComponentInParent<engine::ui::Button>() == button)
            found.push_back({button, centre});
    }
    // Screen space is y up: the top row has the largest height.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // Comparing rounded heights keeps this a strict ordering, which a tolerance would not:
        // 300.2 and 299.8 both round to 300 and sort by x.
        const float rowA = std::round(a.centre.y), rowB = std::round(b.centre.y);
        return rowA != rowB ? rowA > rowB : a.centre.x < b.centre.x;
    });
    std::vector<engine::ui::Button*> out;
    out.reserve(found.size());
    for (const Entry& e : found) out.push_back(e.button);
    return out;
}

std::size_t ButtonFocus::Update(const std::vector<engine::ui::Button*>& now) {
    const auto seenBefore = [this](const engine::ui::Button* b) {
        return std::any_of(seen_.begin(), seen_.end(), [b](const auto& h) { return h.get() == b; });
    };
    const auto appeared =
        std::find_if(now.begin(), now.end(), [&](const engine::ui::Button* b) { return !seenBefore(b); });
    auto focused = std::find(now.begin(), now.end(), focused_.get());
    if (appeared != now.end()) {
        focused = appeared;
    } else if (focused == now.end()) {
        focused = now.begin();
    }
    // Replaced only now, as the search above needs the previous look's list; cleared earlier, each
    // button would count as new.
    seen_.clear();
    for (engine::ui::Button* b : now) seen_.push_back(engine::HandleTo(b));
    focused_ = focused == now.end() ? engine::Handle<engine::ui::Button>() : engine::HandleTo(*focused);
    return std::size_t(focused - now.begin());
}

engine::ui::Button* ButtonFocus::Current() {
    const std::vector<engine::ui::Button*> now = Focusable(world_);
    Update(now);
    return focused_.get();
}

void ButtonFocus::Move(int steps) {
    const std::vector<engine::ui::Button*> now = Focusable(world_);
    const std::size_t at = Update(now);
    if (now.empty()) return;
    const int n = int(now.size());
    // C++'s % keeps the sign, so n is added before the second %: of 3 buttons, one step back from
    // index 0 gives -1, then 2.
    focused_ = engine::HandleTo(now[std::size_t(((int(at) + steps) % n + n) % n)]);
}

}  // namespace app
