#pragma once
// TweenAppendSequence: plays designer-configured animations on a user-interface element (an
// object with a UiRect) or on a plain scene object. The configuration is a list of groups of
// entries (scale, movement, colour, rotation, and a restart marker); the appear animation plays
// each time the component is enabled, or only on request when `controlableByScript` is set.
// Before each appear animation the element is put back to its rest scale, position and
// rotation. A separate click animation plays on request (ClickAnim, bound to buttons).
//
// Groups come from the component itself or from a shared AnimationSettingsObject; components
// using an asset share its records, including what incremental entries change in them.
// Every tween is joined into one sequence per component (`_Seq`), created on creation: the
// appear animation built when the component is first enabled is placed in it before it starts
// (delays add up along the list, endless loops play once); later plays find the sequence
// started or ended and run as separate tweens, each with its own delay and loops.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nimbo::Animations {

class AnimationSettingsObject;

class TweenAppendSequence : public engine::Component {
  public:
    enum class AnimTypes : std::int32_t {
        scale = 0,        // the local scale
        movement = 1,     // the position (anchored position of a user-interface element)
        color = 2,        // the image colour (user-interface elements only)
        rotation = 3,     // the local rotation
        restartAnim = 4,  // replay the appear animation after this entry's delay plus duration
    };

    // One tween entry.
    struct Animations {
        AnimTypes animType = AnimTypes::scale;
        engine::tween::Ease Ease = engine::tween::Ease::Unset;
        glm::vec3 changeVector{0.0f};  // end value; Euler degrees for rotation
        float duration = 0.0f;         // seconds, one loop
        float delay = 0.0f;            // seconds
        engine::tween::LoopType loopType = engine::tween::LoopType::Restart;
        std::int32_t loopsAmoungt = 0;  // -1 or less: endless; 0: once
        engine::Color startColor;
        engine::Color endColor;
        bool isIncrimental = false;

        // Added to changeVector after each use of an incremental entry; zero until set.
        const glm::vec3& increment() const { return increment_; }
        void SetIncrement(const glm::vec3& inc) { increment_ = inc; }

      private:
        glm::vec3 increment_{0.0f};
    };

    // One group of entries.
    struct AnimationsSimultanious {
        std::vector<Animations> animationsSimultanious;
        glm::vec3 startScale{0.0f};  // PlayAnim(n) only, with hasScale, when not zero
    };

    void ClickAnim();
    void PlayAnim();
    void PlayAnim(int n);
    void StopAnim();

    // The groups the appear animation plays (the component's own, or the asset's).
    const std::vector<AnimationsSimultanious>& animationsSequence() const { return *sequence_; }
    const AnimationsSimultanious& clickAnim() const { return *clickAnim_; }
    engine::tween::Sequence sequence() const { return _Seq; }

    static void RegisterType(engine::data::Registry& r);

    // Designer fields (public in the game's data model).
    glm::vec3 _stdScale{0.0f};                       // rest local scale; zero: captured on creation
    glm::vec3 _stdPos{0.0f};                         // rest position (anchored position in x, y for UI)
    glm::quat _stdRotation{0.0f, 0.0f, 0.0f, 0.0f};  // rest local rotation; all zero: captured
    bool controlableByScript = false;
    bool hasScale = false;
    bool hasMovement = false;
    bool hasColor = false;  // read by nothing
    bool hasRotation = false;

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend engine::Routine WaitFrame(TweenAppendSequence* self);
    friend engine::Routine RestartAnim(TweenAppendSequence* self, float waitTime);

    void Appear();  // the when-enabled steps
    void FillFields();
    void FillFields(int n);
    void RestoreChosenRestValues();
    void SetUpAnimationSequence();
    void SetUpAnimationSequence(int n);
    void Dispatch(Animations& entry, bool restartEntries);
    engine::tween::Tween ScaleTween(Animations& entry);
    engine::tween::Tween MovementTween(Animations& entry);
    engine::tween::Tween RotateTween(Animations& entry);
    engine::tween::Tween ColorTween(Animations& entry);
    engine::tween::Tween Configure(engine::tween::Tween tween, const Animations& entry);
    void KillPlacementTweens();
    engine::tween::TweenSystem& tweens() const;

    std::vector<AnimationsSimultanious> _animationsSequence;
    std::shared_ptr<AnimationSettingsObject> _animationViaObject;
    bool _useViaObjectAnim = false;
    AnimationsSimultanious _clickAnim;
    std::shared_ptr<AnimationSettingsObject> _defaultClickAnim;
    bool _useDefaultClickAnim = true;

    // What the component plays: its own records or those of the asset (shared, not copied).
    std::vector<AnimationsSimultanious>* sequence_ = &_animationsSequence;
    AnimationsSimultanious* clickAnim_ = &_clickAnim;

    engine::tween::Sequence _Seq;
    engine::ui::UiRect* _uiPlacement = nullptr;
    engine::Placement* _placement = nullptr;
    engine::ui::Image* _image = nullptr;
    bool _isScenePlacement = false;
    bool first = true;
    bool _appearAnimFinished = true;
    bool warnedNoImage_ = false;
};

// The settings asset that supplies shared groups (appear animations, the default click).
class AnimationSettingsObject {
  public:
    std::vector<TweenAppendSequence::AnimationsSimultanious>& AnimationsSequence() { return _animationsSequence; }
    const std::vector<TweenAppendSequence::AnimationsSimultanious>& AnimationsSequence() const {
        return _animationsSequence;
    }

    static void RegisterType(engine::data::Registry& r);

    std::vector<TweenAppendSequence::AnimationsSimultanious> _animationsSequence;
};

// Registers the entry and group records, the settings asset and the component.
void RegisterAnimationTypes(engine::data::Registry& r);

}  // namespace Nimbo::Animations
