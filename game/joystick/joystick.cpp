/*
 * Turns one finger's position into a two-axis input and a matching knob offset. A press claims the
 * pointer and is then handled as a drag; each drag recomputes `input` from the base's centre, lets
 * HandleInput apply the dead zone and the unit circle, and places the knob. Snapping happens only
 * when Horizontal or Vertical is read, so `input` itself stays unsnapped. Release records the
 * direction, then zeroes the input.
 */
#include "game/joystick/joystick.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

const glm::vec2 kCentre{0.5f, 0.5f};

// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
double AngleDegrees(glm::vec2 a, glm::vec2 b) {
    const double la = std::hypot(static_cast<double>(a.x), static_cast<double>(a.y));
    const double lb = std::hypot(static_cast<double>(b.x), static_cast<double>(b.y));
    if (la < 1e-15 || lb < 1e-15) return 0.0;
    const double c = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

glm::vec2 Normalised(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec2(0.0f);
}

}  // namespace

float Joystick::Horizontal() const { return snapX ? SnapFloat(input.x, ::AxisOptions::Horizontal) : input.x; }

float Joystick::Vertical() const { return snapY ? SnapFloat(input.y, ::AxisOptions::Vertical) : input.y; }

void Joystick::SetHandleRange(float value) { handleRange = std::abs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::abs(value); }

// Passes the fields through their setters, so a negative value stored directly becomes positive.
// Centring the knob's anchors and pivot on the base makes anchored position (0, 0) the rest
// position that OnDrag offsets from.
void Joystick::OnStart() {
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = GetComponent<engine::ui::UiRect>();
    canvas = object().GetComponentInParent<engine::ui::Canvas>();
    if (!canvas) engine::log::Error("The Joystick is not placed inside a canvas");
    if (background) background->SetPivot(kCentre);
    if (handle) {
        handle->SetAnchorMin(kCentre);
        handle->SetAnchorMax(kCentre);
        handle->SetPivot(kCentre);
        handle->SetAnchoredPosition({0.0f, 0.0f});
    }
}

bool Joystick::AcceptsDown(const engine::ui::PointerEvent& e) const {
    if (!started()) return false;
    if (pointerId_ == engine::kNoPointer || pointerId_ == e.pointerId) return true;
    // The holding finger was lifted while the joystick could not hear it.
    const auto* ui = world().FindSystem<engine::ui::UiSystem>();
    // Without a UiSystem to ask, the earlier finger keeps its hold.
    return ui && !ui->IsPointerHeld(pointerId_);
}

void Joystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (!AcceptsDown(e)) return;
    pointerId_ = e.pointerId;
    released_ = {0.0f, 0.0f};
    // The pointer id must be set by now, because OnDrag ignores any finger but the holder. A press
    // away from the centre thus deflects the knob at once.
    OnDrag(e);
}

void Joystick::OnDrag(const engine::ui::PointerEvent& e) {
    if (!IsHoldingFinger(e)) return;
    // Without a canvas or a base there is nothing to measure against: the joystick is unusable.
    if (!canvas || !background || !handle) return;
    cam = canvas->conversionCamera();
    const glm::vec2 position = engine::ui::WorldToScreenPoint(cam, background->placement().position());
    const glm::vec2 radius = background->size() / 2.0f;
    if (!(radius.x > 0.0f && radius.y > 0.0f)) return;  // a base without a size (data refuses it)
    // The radius is scaled to pixels to match the event: a base 200 units wide at scale 2 has a
    // radius of 200 pixels, so a finger 100 pixels right of the centre gives x = 0.5.
    input = (e.position - position) / (radius * canvas->scaleFactor());
    // The unused axis is dropped before the length is taken, so movement along it neither
    // overcomes the dead zone nor shortens the other axis.
    if (axisOptions == ::AxisOptions::Horizontal) input.y = 0.0f;
    if (axisOptions == ::AxisOptions::Vertical) input.x = 0.0f;
    HandleInput(glm::length(input), Normalised(input), radius, cam);
    // Uses the input as HandleInput left it, in canvas units: 0.5 with a radius of 100 and a
    // handleRange of 1 moves the knob 50.
    handle->SetAnchoredPosition(input * radius * handleRange);
}

// With a dead zone of 0.2, a length of 0.2 gives zero, 0.5 is kept without rescaling, and 1.5 is
// cut to the unit vector. An override must write its result to `input`, which OnDrag reads next.
void Joystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 /*radius*/,
                           const engine::ui::UiCamera* /*cam*/) {
    if (!(deadZone < magnitude))
        input = {0.0f, 0.0f};
    else if (magnitude > 1.0f)
        input = normalised;
}

// Gives -1, 0 or 1, using the input's angle from straight up (0 to 180, the same for left and
// right). Input (0.1, 0.9) lies about 6 degrees from up, so horizontal snaps to 0 and vertical to
// 1; (0.5, 0.5) lies at 45 degrees, so both give 1.
float Joystick::SnapFloat(float value, ::AxisOptions snapAxis) const {
    if (value == 0.0f) return value;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    // With a single axis there are no diagonals to sort out, so any deflection counts in full.
    if (axisOptions != ::AxisOptions::Both) return sign;
    // Rounded to a thousandth of a degree, so that an input aimed exactly at a boundary counts
    // as on it despite float rounding; the boundaries are open (on them: +-1).
    const double angle = std::round(AngleDegrees(input, {0.0f, 1.0f}) * 1000.0) / 1000.0;
    switch (snapAxis) {
        case ::AxisOptions::Horizontal:
            return angle < 22.5 || angle > 157.5 ? 0.0f : sign;
        case ::AxisOptions::Vertical:
            return angle > 67.5 && angle < 112.5 ? 0.0f : sign;
        default:
            return value;
    }
}

glm::vec2 Joystick::ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const {
    glm::vec2 local{0.0f};
    if (!baseRect || !background ||
        !engine::ui::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, cam, local))
        return {0.0f, 0.0f};
    const glm::vec2 size = baseRect->size();
    // The local point is relative to the area's pivot; adding pivot * size measures it from the
    // bottom-left corner, and subtracting the anchor's place makes it relative to the anchor. For
    // a width of 400, pivot 0.5 and anchor 0, a local x of 30 becomes 230.
    return local - background->anchorMax() * size + baseRect->pivot() * size;
}

void Joystick::OnPointerUp(const engine::ui::PointerEvent& e) {
    if (!IsHoldingFinger(e)) return;
    pointerId_ = engine::kNoPointer;
    // Read before the reset, which zeroes the input that Direction is computed from.
    released_ = Direction();
    ResetJoystickPos();
}

float Joystick::BaseRadiusPixels() const {
    if (!canvas || !background) return 0.0f;
    return std::min(background->size().x, background->size().y) / 2.0f * canvas->scaleFactor();
}

void Joystick::ResetJoystickPos() {
    input = {0.0f, 0.0f};
    if (handle) handle->SetAnchoredPosition({0.0f, 0.0f});
}

void Joystick::SetRects(engine::ui::UiRect& base, engine::ui::UiRect& knob) {
    background = engine::HandleTo(base);
    // Marks the reference as set, the flag that the data check in RegisterFields tests.
    background.given = true;
    handle = engine::HandleTo(knob);
    handle.given = true;
}

void Joystick::RegisterType(engine::data::Registry& r) {
    auto b = r.Component<Joystick>("Joystick");
    RegisterFields(b);
}
