#pragma once
// Tween and Sequence: light handles to tweens owned by a TweenSystem.
//
//   auto& tweens = world.System<engine::tween::TweenSystem>();
//   tweens.LocalMove(hook.placement(), home, 0.4f).OnComplete(*this, [this] { OnHookHome(); });
//
//   engine::tween::Sequence s = tweens.NewSequence();
//   s.AppendInterval(0.2f);
//   s.Append(tweens.LocalMove(hook.placement(), home, 0.4f));
//   s.OnComplete(*this, [this] { OnPullInDone(); });
//
// A handle stays safe to use forever: once its tween has completed or been killed it reads as
// inactive and every operation on it does nothing. Storage is recycled, but a handle never
// reaches the tween that reused its storage.
//
// Owners: a callback that captures a component (`this`) or a scene object must not outlive it,
// and the tween's target is no guard (a sequence of intervals and callbacks has none; a tween can
// move an object other than the one whose code runs at its end). Bind such a tween or sequence to
// its owner, with SetOwner or with OnComplete(owner, callback): once the owner is destroyed, the
// tween (a nested one: its whole sequence) is killed at its next update, or by Kill(true) /
// Complete(), without running any completion callback, its values left where they are. A
// callback never runs after its owner was destroyed, even by an earlier callback of the same
// update. Destruction is when the owner's memory goes (a deferred Destroy at the end of its
// frame), as for a Handle. Game code gives every callback that captures a component its owner.
//
// Timing: a tween (or sequence) starts at the first tween update after its creation, in the
// same frame when it was created before the tween phase; that update does not advance it, so
// a tween created at game time T with delay d and duration D ends in the first update at or
// after T + d + D. The start value is read when the delay has passed.

#include "engine/tween/ease.h"

#include <cstdint>
#include <functional>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace engine::tween {

class TweenSystem;

enum class LoopType : std::int32_t {
    Restart = 0,      // every loop runs from the start value to the end value
    Yoyo = 1,         // odd loops run back from the end value to the start value
    Incremental = 2,  // every loop continues from where the last one ended
};

enum class RotateMode : std::uint8_t {
    Shortest,   // the shortest way between the two orientations (at most 180 degrees)
    Beyond360,  // the full difference of the Euler angles: an end 360 degrees away is a full turn
};

class Tween {
  public:
    Tween() = default;

    // Not yet completed or killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Started (it has had its first update) and still active.
    bool IsPlaying() const;
    // Inside a sequence, which drives it; its own Kill / Complete then do nothing.
    bool IsNested() const;

    // Settings take effect only before the tween starts and before it joins a sequence.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // loops: the number of plays; 0 and 1 both mean once, -1 or less is endless (inside a
    // sequence an endless tween plays once).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on the frame's unscaled time (Clock::unscaledDeltaTime): on while game time is
    // paused, as a menu over the paused game is. Inside a sequence the sequence's own choice counts.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Runs once when the tween completes (naturally, or through Complete(true)/Kill(true)).
    Tween& OnComplete(std::function<void()> callback);
    // The same with the tween bound to `owner` (see SetOwner): the form for callbacks that
    // capture a component or a scene object.
    Tween& OnComplete(const Component& owner, std::function<void()> callback);
    Tween& OnComplete(const SceneObject& owner, std::function<void()> callback);
    // Binds the tween (or sequence) to an owner, at any time while it is active; a later call
    // replaces the owner. The owner's destruction kills it without callbacks (see the top).
    Tween& SetOwner(const Component& owner);
    Tween& SetOwner(const SceneObject& owner);

    // Stops the tween where it is; with `complete`, jumps it to its end first and runs its
    // completion callbacks.
    void Kill(bool complete = false);
    // Jumps to the end values (for an endless tween: the end of its current loop) and disposes
    // the tween; `withCallbacks` runs the completion callbacks it would have run at its end.
    void Complete(bool withCallbacks = true);

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.system_ == b.system_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

  protected:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}

    TweenSystem* system_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens. While the sequence has not started (until the first tween update
// after its creation), tweens can be placed in it; each placed tween's delay moves its start
// later and is used up. After it has started or ended, placing does nothing and the tween
// plays on its own with its own delay and loops. An empty sequence completes at its first
// update. Sequences do not nest: placing a sequence (or a tween already placed, or one that
// has started) does nothing, and it goes on by itself.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the current end of the sequence (+ the tween's delay).
    Sequence& Append(Tween tween);
    // At the start time of the tween placed last (+ the tween's delay): the delays of joined
    // tweens therefore add up along the list.
    Sequence& Join(Tween tween);
    // At `seconds` from the sequence's start (+ the tween's delay).
    Sequence& Insert(float seconds, Tween tween);
    // Lengthens the sequence by an empty stretch.
    Sequence& AppendInterval(float seconds);

    float Duration() const;  // one loop, in seconds

  private:
    friend class TweenSystem;
    using Tween::Tween;
};

}  // namespace engine::tween
