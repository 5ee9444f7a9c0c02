#pragma once
// TweenSystem: the tween facility of one world. It owns every tween and sequence, updates them
// in the tween phase of the frame loop (completion callbacks run there) and recycles their
// storage, so that a steady-state frame with running tweens allocates nothing.
//
// Targets and owners (see tween.h) are held through the liveness anchor of their scene object or
// component. When a target or an owner is destroyed its tweens stop at their next update without
// touching it: silently in safe mode (the game's setting), with a warning otherwise. A sequence
// holding such a tween stops with it, and neither runs its completion callback; nor does a
// sequence whose own owner is gone.
//
// "Kill by target" keys: placement and UI-rectangle tweens of a scene object share the object
// as their key; an image's colour tween is keyed by the image.

#include "engine/core/world_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine {
class Placement;
class World;
struct Anchor;
}  // namespace engine

namespace engine::tween {

struct Settings {
    // Keep the storage of finished tweens for new ones. Off: storage is handed back to the heap
    // whenever no tween is left running.
    bool recycleTweens = true;
    // A destroyed target stops its tweens silently; off, each such stop is logged as a warning.
    bool safeMode = true;
    // Write the facility's warnings to the information log.
    bool logWarnings = true;
    // What Ease::Unset stands for.
    Ease defaultEase = kDefaultEase;
};

// A property of some other engine object that a tween can drive, read and written as up to
// four floats (the user interface uses it for anchored positions, colours and fill amounts).
struct CustomProperty {
    glm::vec4 (*read)(void* target);
    void (*write)(void* target, const glm::vec4& value);
};

class TweenSystem final : public WorldSystem {
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Start-up configuration (the game does it once, from its start-up scene).
    void Init(const Settings& settings);
    const Settings& settings() const { return settings_; }
    bool initialized() const { return initialized_; }

    // ---- tweens of a placement; each goes from the value the placement has when it starts ----
    Tween LocalMove(Placement& target, const glm::vec3& end, float duration);
    Tween LocalMoveZ(Placement& target, float endZ, float duration);
    Tween Scale(Placement& target, const glm::vec3& end, float duration);
    // End orientation as Euler angles in degrees (see placement.h for the order).
    Tween LocalRotate(Placement& target, const glm::vec3& endEuler, float duration,
                      RotateMode mode = RotateMode::Shortest);
    Tween Rotate(Placement& target, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Shortest);
    // A property of another object. `alive` is the target's liveness anchor; `key` is what
    // Kill(key) matches.
    Tween To(const CustomProperty& property, void* target, std::shared_ptr<Anchor> alive, const void* key,
             const glm::vec4& end, float duration);

    Sequence NewSequence();

    // Room for `more` tweens and sequences (nested tweens counted) running at once, on top of
    // what earlier calls reserved: the storage does not grow while no more than the sum of every
    // reservation runs, so a steady frame loop allocates nothing. Each user reserves what it
    // runs at its busiest when it starts; more than that still works, growing the storage.
    void Reserve(std::size_t more);

    // Stops every tween with this key (nested ones included), leaving values where they are;
    // with `complete`, top-level tweens jump to their end and run their callbacks first.
    // Returns how many tweens were stopped.
    int Kill(const void* key, bool complete = false);
    int Kill(const Placement& target, bool complete = false);
    void KillAll(bool complete = false);

    // Tweens and sequences not yet completed or killed (nested tweens counted too).
    int activeCount() const;

    // One update: advances every running tween by `dt` seconds of game time, and those on
    // unscaled time (Tween::SetUnscaledTime) by `unscaledDt`, and runs completion callbacks.
    void Update(float dt, float unscaledDt);
    void Update(float dt) { Update(dt, dt); }
    // The world's frame: its game time and its unscaled time.
    void OnTweenPhase(float dt) override;

  private:
    friend class Tween;
    friend class Sequence;
    struct Record;
    struct Child {
        std::uint32_t slot;
        float position;  // start time inside the sequence
    };

    Record* Get(std::uint32_t slot, std::uint32_t generation);
    const Record* Get(std::uint32_t slot, std::uint32_t generation) const;
    Record* GetUnstarted(std::uint32_t slot, std::uint32_t generation);
    std::uint32_t Allocate();
    void FitSlotLists();
    Tween MakePlacementTween(Placement& target, int property, const glm::vec4& end, float duration, RotateMode mode);
    void Release(std::uint32_t slot);
    void Compact();
    void Advance(std::uint32_t slot);
    void AdvanceSequence(std::uint32_t slot);
    bool EvaluateChildren(std::uint32_t slot, float time, bool fireCallbacks);
    void Capture(Record& r);
    bool ApplyAt(Record& r, float time);
    void Write(Record& r, int loop, float fraction);
    void Finish(std::uint32_t slot, bool withCallbacks);
    void KillSlot(std::uint32_t slot, bool complete);
    void CompleteSlot(std::uint32_t slot, bool withCallbacks);
    // Its target or its owner has been destroyed.
    bool Gone(const Record& r) const;
    void SetOwner(std::uint32_t slot, std::uint32_t generation, std::shared_ptr<Anchor> owner);
    void StopForGoneTarget(std::uint32_t slot);
    void Join(std::uint32_t sequence, std::uint32_t sequenceGeneration, const Tween& tween, float at, bool atEnd,
              bool atLastInsert);

    World* world_;
    Settings settings_;
    bool initialized_ = false;
    std::vector<Record> records_;
    std::vector<std::uint32_t> active_;    // top-level tweens and sequences, in creation order
    std::vector<std::uint32_t> free_;      // slots ready for reuse
    std::vector<std::uint32_t> released_;  // slots freed since the last compaction
    std::size_t reserved_ = 0;             // the sum of every Reserve
    std::uint32_t nextGeneration_ = 0;
    bool updating_ = false;
    bool pruneActive_ = false;  // active_ holds released or nested slots
};

}  // namespace engine::tween
