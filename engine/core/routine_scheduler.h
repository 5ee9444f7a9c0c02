#pragma once
// The world's routine scheduler: owns every running routine's frame and resumes routines in the
// routine phase of the frame. Components reach it through StartRoutine / StopRoutine.
// Resuming allocates nothing; starting a routine allocates its coroutine frame.

#include "engine/core/routine.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
struct Clock;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return running_; }

    // The routine phase: resumes every routine whose wait is over, in start order.
    void ResumeDue();

    // Used by the awaiters.
    const Clock& clock() const { return clock_; }
    void SetAwaitedBy(RoutineHandle inner, std::uint32_t outerSlot);
    void Resume(std::uint32_t slot);
    Component& OwnerOf(std::uint32_t slot) const;

  private:
    struct Slot {
        Routine::Handle frame;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t awaitedBy = kNone;  // slot of the routine waiting for this one
        bool live = false;
        bool running = false;  // its body is on the call stack
        bool stopRequested = false;
    };
    static constexpr std::uint32_t kNone = 0xffffffffu;

    bool Due(const Slot& s) const;
    void Finish(std::uint32_t slot);
    void Destroy(std::uint32_t slot);

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> order_;  // start order; stale entries compacted lazily
    std::size_t running_ = 0;
    std::size_t staleInOrder_ = 0;
};

}  // namespace engine
