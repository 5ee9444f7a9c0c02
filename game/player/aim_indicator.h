#pragma once
// AimIndicator: an arrow on the floor that shows where the player's hook will go and how far
// it reaches, while the joystick is held in PlayerInput. It sits on a child object of the
// player; every frame after the walk (late handler) it turns its object to the joystick's
// direction (about the world's up axis, whatever the character faces), puts `Tip` so that its
// point is at the hook head's far point (the head's rest distance ahead of the character +
// GameSettings.HookDistance) and stretches `Shaft` along its forward axis from `Start` to the
// tip's base. Otherwise (not held, centred, another state) both are hidden.
//
// Presentation only: it reads the joystick, the player's state and the settings, and moves
// nothing but its own objects (no colliders), so play is the same with or without it.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"

class PlayerController;
class PlayerAttackState;
class FloatingJoystick;

class AimIndicator : public engine::Component {
  public:
    engine::Handle<engine::SceneObject> Shaft;  // a box one unit long along +Z, centred (designer)
    engine::Handle<engine::SceneObject> Tip;    // the arrowhead, base at its origin, point on +Z (designer)
    float Start = 0.5f;                         // where the shaft begins, world units ahead of the character
    float TipLength = 0.6f;                     // the arrowhead's length along +Z, world units

    // The reach the indicator shows: from the character's centre along its forward axis to the
    // hook head's far point, in world units; 0 before the start.
    float Reach() const;
    bool shown() const { return shown_; }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnLateFrame() override;

  private:
    void Show(bool shown);

    PlayerController* player_ = nullptr;
    PlayerAttackState* attack_ = nullptr;
    bool shown_ = true;  // so that the first frame hides the designer's objects
};
