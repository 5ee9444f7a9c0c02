#pragma once
// The world's routine scheduler: owns every running routine's frame and resumes routines in the
// routine phase of the frame. Components reach it through StartRoutine / StopRoutine.
// Resuming allocates nothing. Starting a routine takes its coroutine frame from the thread's
// small-block pool (engine/core/small_block_pool.h) and a slot from the scheduler's lists, which
// grow only past what Reserve made room for.

#include "engine/core/routine.h"

#include <array>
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
    // Room for `more` routines (inner routines counted) running at once, on top of what earlier
    // calls reserved, so that starting them grows no list. Each user reserves what it runs at its
    // busiest when it starts; more than that still works, growing the lists.
    void Reserve(std::size_t more);
    // Room for `count` more frames like that of `sample` (a routine made and never started, for
    // its size only: it is destroyed here without running) on top of what this world reserved
    // before, in the thread's small-block pool: starting that many such routines at once later
    // takes no frame from the heap. Call it as the user starts, with the routines it will run.
    void ReserveFrames(Routine sample, std::size_t count = 1);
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
    void FitLists();
    void Finish(std::uint32_t slot);
    void Destroy(std::uint32_t slot);

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> order_;  // start order; stale entries compacted lazily
    std::size_t running_ = 0;
    std::size_t staleInOrder_ = 0;
    std::size_t reserved_ = 0;  // the sum of every Reserve
    // The sum of every ReserveFrames, by the pool's size class.
    std::array<std::size_t, SmallBlockPool::kLargestPooled / SmallBlockPool::kGranule> reservedFrames_{};
};

}  // namespace engine
