/*
 * Turns lists of animation entries into engine tweens. OnCreated picks the records to play, stores
 * increments and captures rest values, and the later steps rely on them. Enabling runs Appear,
 * which resets the element and starts a routine that builds the tweens; script-controlled
 * components go through FillFields and reset only the chosen properties. Both paths end in
 * Dispatch, which joins an entry's tween into _Seq or starts a waiting routine for a restart
 * entry. Incremental entries are rewritten as they are used, so a play depends on the ones before
 * it.
 */
#include "game/animations/tween_append_sequence.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/animations/ui_tweens.h"

#include <glm/geometric.hpp>
#include <string>

namespace Nimbo::Animations {
namespace {

using engine::tween::RotateMode;
using engine::tween::Tween;

// The engine's vector tolerance: two vectors are equal when closer than this.
constexpr float kVectorEpsilon = 0.00001f;

// Zero stands for "not set" in rest values and startScale, so a rest position of zero is captured
// from the object instead of being applied.
bool IsZero(const glm::vec3& v) { return glm::length(v) < kVectorEpsilon; }
// Only four zeros count as unset; the identity rotation has w = 1 and is kept as a chosen value.
bool IsZero(const glm::quat& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f; }

}  // namespace

engine::Routine WaitFrame(TweenAppendSequence* self) {
    co_await engine::WaitUntil([self] { return self->_appearAnimFinished; });
    self->SetUpAnimationSequence();
}

// Appear stops the component's routines, this one included, so it has to stay the last step here.
engine::Routine RestartAnim(TweenAppendSequence* self, float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    self->Appear();
}

engine::tween::TweenSystem& TweenAppendSequence::tweens() const { return world().System<engine::tween::TweenSystem>(); }

// ------------------------------------------------------------------ lifecycle

void TweenAppendSequence::OnCreated() {
    // Only the asset's first group is used. The pointer goes into the asset's vector, so that
    // vector must not be resized afterwards.
    if (_useDefaultClickAnim && _defaultClickAnim && !_defaultClickAnim->_animationsSequence.empty())
        clickAnim_ = &_defaultClickAnim->_animationsSequence.front();
    if (_useViaObjectAnim && _animationViaObject) sequence_ = &_animationViaObject->_animationsSequence;
    // The starting changeVector becomes the step: an entry of 90 degrees plays to 90, then 180,
    // then 270.
    for (auto& group : *sequence_)
        for (auto& entry : group.animationsSimultanious)
            if (entry.isIncrimental) entry.SetIncrement(entry.changeVector);
    _uiPlacement = GetComponent<engine::ui::UiRect>();
    if (_uiPlacement) _image = GetComponent<engine::ui::Image>();
    _placement = &placement();
    _Seq = tweens().NewSequence();
    if (first) {
        _isScenePlacement = _uiPlacement == nullptr;
        first = false;
        if (IsZero(_stdPos)) {
            if (_isScenePlacement)
                _stdPos = _placement->localPosition();
            else
                _stdPos = glm::vec3(_uiPlacement->anchoredPosition(), 0.0f);
        }
        if (IsZero(_stdScale)) _stdScale = _placement->localScale();
        if (IsZero(_stdRotation)) _stdRotation = _placement->localRotation();
    }
}

void TweenAppendSequence::OnEnabled() { Appear(); }

// A restart entry replays the appear animation only while the component stays enabled: its
// waiting routine (and the wait for the appear animation) end here.
void TweenAppendSequence::OnDisabled() {
    StopRoutines();
    _Seq.Complete(false);
}

// Anchored moves are stopped too, since they use the scene object as their key; colour tweens are
// keyed by the image and are not stopped here.
void TweenAppendSequence::KillPlacementTweens() {
    _placement = &placement();
    tweens().Kill(*_placement);
}

// Routines stop even for script-controlled components. Old tweens are killed before the rest
// values are written, because a running tween would overwrite them.
void TweenAppendSequence::Appear() {
    StopRoutines();
    if (controlableByScript) return;
    KillPlacementTweens();
    if (_isScenePlacement || !_uiPlacement) {
        _placement->SetLocalScale(_stdScale);
        _placement->SetLocalPosition(_stdPos);
    } else {
        _uiPlacement->SetAnchoredPosition({_stdPos.x, _stdPos.y});
        _placement->SetLocalScale(_stdScale);
    }
    _placement->SetLocalRotation(_stdRotation);
    StartRoutine(WaitFrame(this));
}

// ------------------------------------------------------------------ public operations

void TweenAppendSequence::ClickAnim() {
    // Nothing is reset or killed first, so a click animation starts from whatever state the
    // element is in.
    for (auto& entry : clickAnim_->animationsSimultanious) Dispatch(entry, true);
}

void TweenAppendSequence::PlayAnim() { FillFields(); }

void TweenAppendSequence::PlayAnim(int n) { FillFields(n); }

void TweenAppendSequence::StopAnim() { FillFields(); }

// Unlike Appear, this resets only the flagged properties. The placement's tweens are killed
// regardless, so an unflagged property stays where its tween had brought it.
void TweenAppendSequence::RestoreChosenRestValues() {
    KillPlacementTweens();
    if (_isScenePlacement || !_uiPlacement) {
        if (hasScale) _placement->SetLocalScale(_stdScale);
        if (hasMovement) _placement->SetLocalPosition(_stdPos);
    } else {
        if (hasMovement) _uiPlacement->SetAnchoredPosition({_stdPos.x, _stdPos.y});
        if (hasScale) _placement->SetLocalScale(_stdScale);
    }
    if (hasRotation) _placement->SetLocalRotation(_stdRotation);
}

void TweenAppendSequence::FillFields() {
    if (!controlableByScript) return;
    RestoreChosenRestValues();
    SetUpAnimationSequence();
}

void TweenAppendSequence::FillFields(int n) {
    if (!controlableByScript) return;
    const int count = static_cast<int>(sequence_->size());
    // Tested before the reset, so a refused number leaves running tweens alone. With three groups,
    // 0 to 2 pass; with none, every number is refused.
    if (n < 0 || n >= count) {
        // Bound to a control by a designer: a wrong number is reported and changes nothing.
        engine::log::Warn("TweenAppendSequence on '" + object().name() + "': PlayAnim(" + std::to_string(n) +
                          ") needs a group number from 0 to " + std::to_string(count - 1) + "; nothing was played");
        return;
    }
    RestoreChosenRestValues();
    SetUpAnimationSequence(n);
}

// ------------------------------------------------------------------ building

void TweenAppendSequence::SetUpAnimationSequence() {
    // Index loops: a restart entry's routine never runs inside this call, but stay safe anyway.
    for (std::size_t g = 0; g < sequence_->size(); ++g)
        for (std::size_t e = 0; e < (*sequence_)[g].animationsSimultanious.size(); ++e)
            Dispatch((*sequence_)[g].animationsSimultanious[e], true);
}

// n must already be in range, as FillFields(int) ensures; the index is not checked here.
void TweenAppendSequence::SetUpAnimationSequence(int n) {
    AnimationsSimultanious& group = (*sequence_)[static_cast<std::size_t>(n)];
    // Applied after the rest scale and before the tweens are built, so it replaces the rest scale
    // as the starting size.
    if (!IsZero(group.startScale) && hasScale) placement().SetLocalScale(group.startScale);
    // Restart entries are ignored when a single group plays.
    for (auto& entry : group.animationsSimultanious) Dispatch(entry, false);
}

void TweenAppendSequence::Dispatch(Animations& entry, bool restartEntries) {
    switch (entry.animType) {
        case AnimTypes::scale:
            _Seq.Join(ScaleTween(entry));
            break;
        case AnimTypes::movement:
            _Seq.Join(MovementTween(entry));
            break;
        case AnimTypes::rotation:
            _Seq.Join(RotateTween(entry));
            break;
        case AnimTypes::color:
            if (_isScenePlacement) break;  // colour needs an image: scene objects skip it
            if (!_image) _image = GetComponent<engine::ui::Image>();
            if (!_image) {
                if (!warnedNoImage_)
                    engine::log::Warn("TweenAppendSequence on '" + object().name() +
                                      "': a colour entry needs an Image on the element; colour entries are skipped");
                warnedNoImage_ = true;
                break;
            }
            _Seq.Join(ColorTween(entry));
            break;
        case AnimTypes::restartAnim:
            // The wait counts from this call and ignores the other entries: a delay of 0.5 and a
            // duration of 2 replay after 2.5 seconds.
            if (restartEntries) StartRoutine(RestartAnim(this, entry.delay + entry.duration));
            break;
    }
}

Tween TweenAppendSequence::Configure(Tween tween, const Animations& entry) {
    tween.SetEase(entry.Ease);
    tween.SetDelay(entry.delay);
    tween.SetLoops(entry.loopsAmoungt, entry.loopType);
    return tween;
}

Tween TweenAppendSequence::ScaleTween(Animations& entry) {
    // The current end is used first and the step added afterwards, once per build and not per
    // loop: a step of 0.5 gives ends of 0.5, 1 and 1.5 on successive plays.
    Tween t = Configure(tweens().Scale(*_placement, entry.changeVector, entry.duration), entry);
    if (entry.isIncrimental) entry.changeVector += entry.increment();
    return t;
}

Tween TweenAppendSequence::MovementTween(Animations& entry) {
    // User-interface elements move in x and y only; changeVector.z is dropped.
    Tween t = _isScenePlacement || !_uiPlacement
                  ? tweens().LocalMove(*_placement, entry.changeVector, entry.duration)
                  : ui_tweens::AnchoredMove(tweens(), *_uiPlacement, {entry.changeVector.x, entry.changeVector.y},
                                            entry.duration);
    // The returned copy is dropped, which relies on Tween being a handle to the same underlying
    // tween as t.
    Configure(t, entry);
    if (entry.isIncrimental) entry.changeVector += entry.increment();
    return t;
}

Tween TweenAppendSequence::RotateTween(Animations& entry) {
    // Repeated increments can pass a full turn (five plays of 90 reach 450), so the end must not
    // be reduced to the shortest way round.
    Tween t =
        Configure(tweens().LocalRotate(*_placement, entry.changeVector, entry.duration, RotateMode::Beyond360), entry);
    if (entry.isIncrimental) entry.changeVector += entry.increment();
    return t;
}

Tween TweenAppendSequence::ColorTween(Animations& entry) {
    // Set at once, not when the delay ends: with a delay of 2 seconds the image already shows
    // startColor while waiting. Dispatch has made sure _image is not null.
    _image->SetColor(entry.startColor);
    return Configure(ui_tweens::ColorTo(tweens(), *_image, entry.endColor, entry.duration), entry);
}

// ------------------------------------------------------------------ registration

void AnimationSettingsObject::RegisterType(engine::data::Registry& r) {
    r.Asset<AnimationSettingsObject>("AnimationSettingsObject")
        .Field("_animationsSequence", &AnimationSettingsObject::_animationsSequence);
}

void TweenAppendSequence::RegisterType(engine::data::Registry& r) {
    using engine::data::Range;
    // Scales, positions (canvas units or metres) and angles an animation moves between.
    constexpr Range kTweenValue{-100000, 100000, "a value"};
    using A = Animations;
    // Registered from the inside out: entry, group, asset, then component.
    r.Struct<A>("Animations")
        .Field("animType", &A::animType)
        .Field("Ease", &A::Ease)
        .Field("changeVector", &A::changeVector, kTweenValue)
        .Field("duration", &A::duration, Range{0, 3600, "a duration", "s"})
        .Field("delay", &A::delay, Range{0, 3600, "a delay", "s"})
        .Field("loopType", &A::loopType)
        .Field("loopsAmoungt", &A::loopsAmoungt, Range{-1000000, 1000000, "a number of loops (negative: endless)"})
        .Field("startColor", &A::startColor)
        .Field("endColor", &A::endColor)
        .Field("isIncrimental", &A::isIncrimental);
    using G = AnimationsSimultanious;
    r.Struct<G>("AnimationsSimultanious")
        .Field("animationsSimultanious", &G::animationsSimultanious)
        .Field("startScale", &G::startScale, kTweenValue);
    AnimationSettingsObject::RegisterType(r);
    using T = TweenAppendSequence;
    r.Component<T>("TweenAppendSequence")
        .Field("_animationsSequence", &T::_animationsSequence)
        .Field("_animationViaObject", &T::_animationViaObject)
        .Field("_useViaObjectAnim", &T::_useViaObjectAnim)
        .Field("_clickAnim", &T::_clickAnim)
        .Field("_defaultClickAnim", &T::_defaultClickAnim)
        .Field("_useDefaultClickAnim", &T::_useDefaultClickAnim)
        .Field("_stdScale", &T::_stdScale, kTweenValue)
        .Field("_stdPos", &T::_stdPos, kTweenValue)
        .Field("_stdRotation", &T::_stdRotation)
        .Field("controlableByScript", &T::controlableByScript)
        .Field("hasScale", &T::hasScale)
        .Field("hasMovement", &T::hasMovement)
        .Field("hasColor", &T::hasColor)
        .Field("hasRotation", &T::hasRotation)
        .Check([](const T& t, engine::data::Checker& c) {
            // The flag is on by default, so a component with its own _clickAnim has to switch it
            // off. The null case comes first because the next test dereferences the asset.
            if (t._useDefaultClickAnim && !t._defaultClickAnim)
                c.Fail("/_defaultClickAnim",
                       "a path to an AnimationSettingsObject with at least one group (_useDefaultClickAnim is set)");
            else if (t._useDefaultClickAnim && t._defaultClickAnim->_animationsSequence.empty())
                c.Fail("/_defaultClickAnim", "an AnimationSettingsObject with at least one group, got one with none");
            if (t._useViaObjectAnim && !t._animationViaObject)
                c.Fail("/_animationViaObject", "a path to an AnimationSettingsObject (_useViaObjectAnim is set)");
        });
}

void RegisterAnimationTypes(engine::data::Registry& r) { TweenAppendSequence::RegisterType(r); }

}  // namespace Nimbo::Animations
