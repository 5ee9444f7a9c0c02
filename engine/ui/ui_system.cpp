/*
 * Queues pointer and key input, delivers it to handlers in batches, and flattens canvases and
 * labels into a draw list. DispatchPosted swaps the pointer queue out and passes its events to
 * Deliver, where held_ ties a pointer's moves and its up to the handler chosen at its down. Hit
 * testing and drawing walk the same sorted canvases in the same order, so the last rectangle hit
 * is the one drawn on top. Canvases and labels are kept as raw pointers and must be removed before
 * they are destroyed.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/assert.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/opacity.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Visits the active objects of a subtree, parents before children, siblings in order.
template <class F>
void Walk(const Placement& p, F& f) {
    const SceneObject& o = p.object();
    // Returning here drops the whole subtree, so the children of an inactive or dying object are
    // not visited either.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    f(o);
    for (const Placement* child : p.children()) Walk(*child, f);
}

// The same walk for drawing: `f(object, alpha)` with the product of the Opacity components on the
// object and its ancestors in the walk.
template <class F>
void WalkFaded(const Placement& p, float alpha, F& f) {
    const SceneObject& o = p.object();
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    // alpha is this call's own copy, so the product reaches the children but not the siblings: 0.5
    // on a parent and 0.5 on its child draw the child at 0.25.
    if (const Opacity* opacity = o.GetComponent<Opacity>(); opacity && opacity->enabled()) alpha *= opacity->alpha();
    f(o, alpha);
    for (const Placement* child : p.children()) WalkFaded(*child, alpha, f);
}

// The object's rectangle when a pointer can hit it: a live, enabled rectangle, and an enabled
// graphic that is a raycast target or a pointer handler. One pass over the object's components
// (a hit test walks the canvases' trees; it looks nothing up in the world).
UiRect* HitRect(const SceneObject& o) {
    UiRect* rect = nullptr;
    bool target = false;
    for (auto& c : o.components()) {
        const ComponentType& type = c->componentType();
        // Stands before the skip below so that the rectangle is still found after a target has
        // been, and whether or not it is enabled; the return line checks that.
        if (!rect && type.Is<UiRect>(*c)) rect = static_cast<UiRect*>(c.get());
        if (target || !c->isActiveAndEnabled()) continue;
        if (type.Is<Graphic>(*c) && static_cast<const Graphic*>(c.get())->raycastTarget()) target = true;
        if (type.Is<PointerHandler>(*c)) target = true;
    }
    return rect && target && rect->isActiveAndEnabled() ? rect : nullptr;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(&world) {
    // Both queues reserve because DispatchPosted swaps their buffers.
    posted_.reserve(16);
    delivering_.reserve(16);
    held_.reserve(10);
}

UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(const glm::vec2& pixels) {
    // Stored before the layout runs, since rectangles inside the safe area read safeRect() while
    // they are being placed.
    screenSize_ = pixels;
    for (Canvas* c : canvases_) c->ApplyLayout();
}

void UiSystem::SetSafeInsets(const SafeInsets& insets) {
    GA_ASSERT(insets.left >= 0.0f && insets.bottom >= 0.0f && insets.right >= 0.0f && insets.top >= 0.0f,
              "safe-area insets are distances from the screen's edges, never negative");
    safeInsets_ = insets;
    for (Canvas* c : canvases_) c->ApplyLayout();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // A second entry would have the canvas's tree walked and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::AddLabel(Label& label) {
    if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.push_back(&label);
}

void UiSystem::RemoveLabel(Label& label) { std::erase(labels_, &label); }

const std::vector<Canvas*>& UiSystem::SortedCanvases() const {
    sorted_.assign(canvases_.begin(), canvases_.end());
    // A stable insertion sort: a handful of canvases, and unlike std::stable_sort it never asks
    // the heap for a buffer, so a steady frame allocates nothing.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        // The strict comparison keeps canvases of equal order in creation order: orders 1, 0, 1
        // become 0, 1, 1 with the first 1 still ahead. The returned list is rewritten by the next
        // call.
        for (; j > 0 && sorted_[j - 1]->sortingOrder() > c->sortingOrder(); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    return sorted_;
}

// ------------------------------------------------------------------ input

bool UiSystem::PassesPrimary(const PointerInput& input) {
    if (!IsPrimary(input.pointerId)) return true;
    // While the mouse is down, finger 0's down, moves and up are all dropped here. With no holder,
    // moves pass without claiming the role, so a hovering mouse does not block a finger.
    if (primaryHolder_ != kNoPointer && primaryHolder_ != input.pointerId) return false;
    // What the holder does itself (a second down, an up) is for delivery to judge.
    if (input.phase == PointerPhase::Down) primaryHolder_ = input.pointerId;
    if (input.phase == PointerPhase::Up) primaryHolder_ = kNoPointer;
    return true;
}

void UiSystem::PostPointer(const PointerInput& input) {
    if (!PassesPrimary(input)) return;
    posted_.push_back(input);
    if (observer_ && !world_->inFrame()) observer_->OnPointerPosted(input);
}

void UiSystem::PostKeyDown(char key) {
    postedKeys_.push_back(key);
    if (observer_ && !world_->inFrame()) observer_->OnKeyPosted(key);
}

bool UiSystem::keyDown(char key) const {
    const auto k = static_cast<unsigned char>(key);
    // A negative char becomes 128 or more after the cast, fails the range check and reads as not
    // down.
    return k < keysDown_.size() && keysDown_[k];
}

void UiSystem::OnInputPhase() {
    // The flags are cleared here and not in DispatchPosted, so a direct call to that one adds to
    // the current flags.
    primaryPressBegan_ = false;
    keysDown_.reset();
    DispatchPosted();
}

void UiSystem::DispatchPosted() {
    // Keys are flagged before the pointer events go out, so a pointer handler sees the whole batch
    // of keys. This also runs in a nested call, where pointer events have to wait.
    for (char key : postedKeys_) {
        const auto k = static_cast<unsigned char>(key);
        if (k < keysDown_.size()) keysDown_[k] = true;
    }
    postedKeys_.clear();
    // Handlers may post more events while these are delivered: those wait for the next phase
    // (and a handler calling this again delivers nothing new).
    if (dispatching_) return;
    dispatching_ = true;
    // The swap leaves posted_ empty for what handlers post, so their push_back cannot disturb the
    // loop over delivering_.
    delivering_.swap(posted_);
    for (const Posted& e : delivering_) Deliver(e);
    delivering_.clear();
    dispatching_ = false;
}

// The result points into held_ and is good only until an entry is added or erased.
UiSystem::Held* UiSystem::FindHeld(int pointerId) {
    for (Held& h : held_)
        if (h.pointerId == pointerId) return &h;
    return nullptr;
}

const UiSystem::Held* UiSystem::FindHeld(int pointerId) const {
    return const_cast<UiSystem*>(this)->FindHeld(pointerId);
}

bool UiSystem::IsPointerHeld(int pointerId) const { return FindHeld(pointerId) != nullptr; }

UiRect* UiSystem::RaycastTop(const glm::vec2& screen) const {
    UiRect* top = nullptr;
    for (const Canvas* canvas : SortedCanvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        const UiCamera* camera = canvas->conversionCamera();
        auto visit = [&](const SceneObject& o) {
            UiRect* r = HitRect(o);
            if (!r) return;
            // Later visits overwrite earlier ones, so the walk must run to its end: stopping at
            // the first hit would return the bottom rectangle.
            if (RectangleContainsScreenPoint(*r, screen, camera)) top = r;
        };
        Walk(canvas->placement(), visit);
    }
    return top;
}

void UiSystem::Deliver(const Posted& e) {
    PointerEvent event;
    event.pointerId = e.pointerId;
    event.position = e.position;

    if (e.phase == PointerPhase::Down) {
        // Set before hit testing, so a primary down counts as a press even when it lands on
        // nothing.
        if (IsPrimary(e.pointerId)) primaryPressBegan_ = true;
        if (FindHeld(e.pointerId)) return;  // a second down without an up: ignored
        Held held;
        held.pointerId = e.pointerId;
        held.pressPosition = held.lastPosition = e.position;
        if (UiRect* hit = RaycastTop(e.position)) {
            for (const Placement* p = &hit->placement(); p; p = p->parent()) {
                for (auto& c : p->object().components())
                    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) {
                        // The handle tells later whether the component still exists; the raw
                        // pointer beside it is what gets called, and only after that check.
                        held.handler = HandleTo(*c);
                        held.target = h;
                        break;
                    }
                if (held.target) break;
            }
        }
        // Recorded even without a handler, and before the callback, so that IsPointerHeld is
        // already true inside OnPointerDown. The call uses the local copy, which changes to held_
        // cannot invalidate.
        held_.push_back(held);
        event.pressPosition = e.position;
        if (held.target) held.target->OnPointerDown(event);
        return;
    }

    Held* held = FindHeld(e.pointerId);
    if (!held) return;  // moves of a pointer that is not down (a hovering mouse)
    event.pressPosition = held->pressPosition;
    // A press at x 100 followed by moves to 110 and 130 gives deltas of 10 and 20, while
    // pressPosition stays at 100.
    event.delta = e.position - held->lastPosition;
    held->lastPosition = e.position;
    Component* owner = held->handler.get();
    // A disabled handler gets no events but keeps its hold: enabled again before the up, it
    // receives drags again, without a jump because lastPosition was kept current.
    PointerHandler* target = owner && owner->isActiveAndEnabled() ? held->target : nullptr;
    if (e.phase == PointerPhase::Up) {
        // Erasing invalidates held, so the event and target were filled in first. The handler then
        // sees the pointer as no longer held.
        std::erase_if(held_, [&](const Held& h) { return h.pointerId == e.pointerId; });
        if (target) target->OnPointerUp(event);
    } else if (target) {
        target->OnDrag(event);
    }
}

// ------------------------------------------------------------------ drawing

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& out) const {
    out.clear();
    for (const Label* label : labels_) {
        if (!label->isActiveAndEnabled() || label->object().destroyRequested()) continue;
        if (label->object().GetComponentInParent<Canvas>()) continue;  // drawn with its canvas
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Label;
        item.graphic = label;
        item.color = label->color();
        // The item borrows the label's own string, so the list must be used before the label is
        // destroyed.
        item.text = &label->text();
        item.designFontSizePixels = label->fontSize();
        item.fontSizePixels = label->fontSize() * textScale_;
        item.alignment = label->alignment();
        item.outline = label->outline();
        item.worldAnchored = true;
        item.worldPoint = label->placement().position();
        out.push_back(item);
    }
    for (const Canvas* canvas : SortedCanvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        const int order = canvas->sortingOrder();
        auto visit = [&](const SceneObject& o, float alpha) {
            const UiRect* r = o.GetComponent<UiRect>();
            // An object without a rectangle draws nothing itself, but the walk still goes on to
            // its children.
            if (!r) return;
            for (auto& c : o.components()) {
                const auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !c->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.graphic = g;
                item.corners = r->ScreenCorners();
                glm::vec2 lo = item.corners[0], hi = item.corners[0];
                for (const glm::vec2& p : item.corners) {
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                item.screenRect = {lo, hi - lo};
                item.color = g->color();
                // The fade scales only the alpha: a color alpha of 0.8 under an opacity of 0.5 is
                // drawn at 0.4.
                item.color.a *= alpha;
                item.sortingOrder = order;
                // Canvas units to pixels: the rectangle's on-screen height over its own height.
                const float height = r->size().y;
                // Corners 0 and 1 are the ends of the left edge, so the length holds under
                // rotation too. A height of 100 units seen as 250 pixels gives 2.5, and a corner
                // radius of 8 becomes 20 pixels. A height of zero would divide by zero, so the
                // canvas's scale factor stands in.
                const float pixelsPerUnit =
                    height > 0.0f ? glm::length(item.corners[1] - item.corners[0]) / height : canvas->scaleFactor();
                if (const auto* image = dynamic_cast<const Image*>(g)) {
                    item.kind = UiDrawItem::Kind::Image;
                    item.sprite = image->sprite();
                    item.imageType = image->type();
                    item.fillAmount = image->fillAmount();
                    item.cornerRadiusPixels = image->cornerRadius() * pixelsPerUnit;
                } else if (const auto* label = dynamic_cast<const Label*>(g)) {
                    item.kind = UiDrawItem::Kind::Label;
                    item.text = &label->text();
                    item.designFontSizePixels = label->fontSize() * pixelsPerUnit;
                    // A font size of 40 at 2.5 pixels per unit is 100 as designed, and 125 with a
                    // text scale of 1.25.
                    item.fontSizePixels = item.designFontSizePixels * textScale_;
                    item.alignment = label->alignment();
                    item.outline = label->outline();
                } else {
                    // Skips the push below, so a graphic that is neither an image nor a label adds
                    // no item.
                    continue;
                }
                out.push_back(item);
            }
        };
        // The walk starts at the canvas's own object, so an Opacity there fades the whole canvas.
        WalkFaded(canvas->placement(), 1.0f, visit);
    }
}

}  // namespace engine::ui
