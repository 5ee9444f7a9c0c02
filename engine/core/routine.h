#pragma once
// Timed routines: C++20 coroutines owned by the component that starts them.
//
//   engine::Routine Countdown(Countdown* self) {
//       for (int i = 3; i > 0; --i) {
//           self->Show(i);
//           co_await engine::WaitSeconds{1.0f};
//       }
//       co_await engine::WaitUntil([self] { return self->ready; });
//       co_await Flash(self);            // a nested routine on the same component
//   }
//   handle = StartRoutine(Countdown(this));
//
// Contract:
// - The first step runs inside StartRoutine, up to the first wait.
// - NextFrame resumes in the routine phase of the next frame. WaitSeconds resumes in the first
//   routine phase, on a later frame, at which the world's game time has advanced by the given
//   seconds. WaitUntil checks its condition at once (no wait when it already holds) and then
//   once per frame in the routine phase.
// - co_await on another Routine starts it on the same component (its first step runs at once)
//   and the outer routine continues the moment the inner one ends. Stopping the outer stops the
//   inner it waits on; stopping the inner alone lets the outer continue.
// - A stopped routine never resumes and its frames are destroyed. A routine may stop itself:
//   it then ends at its next wait.
// - An exception leaving a routine is written to the log as an error and ends that routine.
// - Routine frames come from the thread's SmallBlockPool: starting a routine in a steady frame
//   loop takes a block freed by an earlier routine of the same size class, not the heap.
// - Lambdas that are coroutines must not capture (their captures die with the closure): pass
//   what the routine needs as parameters, which live in the coroutine frame.

#include "engine/core/small_block_pool.h"

#include <coroutine>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace engine {

class RoutineScheduler;

// Identifies one started routine; stays safe to use after the routine ended.
struct RoutineHandle {
    std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    bool empty() const { return slot == std::numeric_limits<std::uint32_t>::max(); }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

struct NextFrame {};

struct WaitSeconds {
    float seconds;
};

// Waits until `condition()` holds. The condition lives in the routine's frame while it waits.
// It must be trivially destructible (capture pointers or references, keep what it reads in the
// routine's own frame): a condition that owns something (a handle, a shared pointer) is
// destroyed twice when its routine is stopped during the wait, as g++ 12 destroys the awaited
// temporary twice then, which corrupts the heap at a world's teardown.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a WaitUntil condition must be trivially destructible: capture pointers or references");
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
};

// Waits for a routine started earlier (by handle) to end.
struct WaitRoutine {
    RoutineHandle routine;
};

enum class RoutineWait : std::uint8_t { None, Frame, Seconds, Condition, Routine };

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t slot = 0;
        RoutineWait wait = RoutineWait::None;
        std::int64_t resumeFrame = 0;   // earliest frame to resume in
        double wakeTime = 0.0;          // Seconds: game time to resume at
        bool (*test)(void*) = nullptr;  // Condition: the awaiter's check
        void* testObject = nullptr;
        RoutineHandle awaited;  // Routine: the inner routine

        std::size_t frameBytes = 0;  // the size of this coroutine's frame

        static void* operator new(std::size_t bytes) {
            lastFrameBytes = bytes;  // read back by get_return_object, next on this thread
            return SmallBlockPool::Allocate(bytes);
        }
        static void operator delete(void* frame, std::size_t bytes) noexcept { SmallBlockPool::Free(frame, bytes); }

        Routine get_return_object() {
            frameBytes = lastFrameBytes;
            return Routine(Handle::from_promise(*this));
        }
        // Not state of any world: a hand-off from operator new to get_return_object within one
        // routine's start on this thread.
        static inline thread_local std::size_t lastFrameBytes = 0;
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct FrameAwaiter {
            promise_type& p;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        struct SecondsAwaiter {
            promise_type& p;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        template <class F>
        struct ConditionAwaiter {
            promise_type& p;
            F condition;
            bool await_ready() { return static_cast<bool>(condition()); }
            void await_suspend(std::coroutine_handle<>) noexcept {
                p.test = [](void* self) {
                    return static_cast<bool>(static_cast<ConditionAwaiter*>(self)->condition());
                };
                p.testObject = this;
                p.SuspendForCondition();
            }
            void await_resume() const noexcept {}
        };
        struct RoutineAwaiter {
            promise_type& p;
            RoutineHandle inner;
            bool await_ready() const noexcept;  // true when the inner already ended
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };

        FrameAwaiter await_transform(NextFrame) { return {*this}; }
        SecondsAwaiter await_transform(WaitSeconds w) { return {*this, w.seconds}; }
        template <class F>
        ConditionAwaiter<F> await_transform(WaitUntil<F> w) {
            return {*this, std::move(w.condition)};
        }
        RoutineAwaiter await_transform(WaitRoutine w) { return {*this, w.routine}; }
        RoutineAwaiter await_transform(Routine&& inner);

        void SuspendForCondition() noexcept;
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }

    Handle Release() { return std::exchange(handle_, {}); }
    // The size of the routine's frame (0 for an empty routine).
    std::size_t frameBytes() const { return handle_ ? handle_.promise().frameBytes : 0; }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace engine
