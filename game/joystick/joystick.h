#pragma once
// Joystick: an on-screen stick on a user-interface rectangle. A finger pressing the rectangle
// and dragging moves the knob (`handle`) inside the base (`background`) and gives a two-axis
// input in -1..1 within the unit circle; lifting the finger zeroes it.
//
// Only the finger that pressed the joystick drives it: while it is held, other fingers' downs,
// drags and ups on the joystick are ignored. A finger whose up never reached the joystick (it
// was disabled meanwhile) no longer blocks a new press once the user interface sees it lifted.
//
// Screen points are pixels (origin bottom-left, y up); the base's radius is in canvas units.

#include "engine/ui/canvas.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_reference.h"
#include "game/joystick/axis_options.h"

#include <glm/vec2.hpp>

class Joystick : public engine::Component, public engine::ui::PointerHandler {
  public:
    float Horizontal() const;
    float Vertical() const;
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    // The input (as Horizontal and Vertical read it) the holding finger gave just before it
    // was lifted: where the player let go. Zero before the first release, after a release
    // without deflection, and from the next press on.
    glm::vec2 ReleasedDirection() const { return released_; }
    // The base's radius on screen, in pixels (0 before the start or without a base).
    float BaseRadiusPixels() const;

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);  // keeps the absolute value
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);  // keeps the absolute value
    ::AxisOptions AxisOptions() const { return axisOptions; }
    void SetAxisOptions(::AxisOptions value) { axisOptions = value; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool value) { snapX = value; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool value) { snapY = value; }

    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    // Zeroes the input and centres the knob; the press and the base's visibility stay.
    void ResetJoystickPos();

    // The base and the knob, for joysticks built from code (designers set them in data).
    void SetRects(engine::ui::UiRect& base, engine::ui::UiRect& knob);

    static void RegisterType(engine::data::Registry& r);

    // Designer fields.
    float handleRange = 1.0f;  // knob travel, as a fraction of the base's radius
    float deadZone = 0.0f;     // input magnitude at or below which the input is zero
    ::AxisOptions axisOptions = ::AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

  protected:
    void OnStart() override;
    virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius, const engine::ui::UiCamera* cam);
    float SnapFloat(float value, ::AxisOptions snapAxis) const;
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screenPosition) const;

    // Whether this event's finger may drive the joystick: the finger that holds it, or any
    // finger on a pointer-down while nobody holds it. Events before the start are refused.
    bool AcceptsDown(const engine::ui::PointerEvent& e) const;
    bool IsHoldingFinger(const engine::ui::PointerEvent& e) const { return e.pointerId == pointerId_; }

    engine::ui::RectReference<engine::ui::RectNeeds::NonZeroSize> background;  // the base (a circle)
    engine::ui::RectReference<> handle;                                        // the knob, a child of the base
    engine::ui::UiRect* baseRect = nullptr;  // this joystick's own rectangle: the touch area
    engine::ui::Canvas* canvas = nullptr;    // the nearest enclosing canvas
    const engine::ui::UiCamera* cam = nullptr;
    glm::vec2 input{0.0f};

    template <class T>
    static void RegisterFields(engine::data::TypeBuilder<T, engine::data::ComponentTypeInfo>& b);

  private:
    int pointerId_ = engine::kNoPointer;  // the pointer holding the joystick (the mouse is one too)
    glm::vec2 released_{0.0f};
};

template <class T>
void Joystick::RegisterFields(engine::data::TypeBuilder<T, engine::data::ComponentTypeInfo>& b) {
    b.Field("handleRange", &Joystick::handleRange, engine::data::Range{0, 10, "a share of the base's radius"})
        .Field("deadZone", &Joystick::deadZone, engine::data::Range{0, 1, "a share of full input"})
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Check([](const T& j, engine::data::Checker& c) {
            if (!j.background.given) c.Fail("/background", "a path to the joystick's base (a UiRect)");
            if (!j.handle.given) c.Fail("/handle", "a path to the joystick's knob (a UiRect)");
        });
}
