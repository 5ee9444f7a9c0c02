#include "engine/core/routine.h"
#include "engine/core/assert.h"

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

// ---- promise and awaiters ----

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error(std::string("a timed routine stopped on an exception: ") + e.what());
    } catch (...) {
        log::Error("a timed routine stopped on an unknown exception");
    }
}

void Routine::promise_type::FrameAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    p.wait = RoutineWait::Frame;
    p.resumeFrame = p.scheduler->clock().frameCount + 1;
}

void Routine::promise_type::SecondsAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    p.wait = RoutineWait::Seconds;
    p.resumeFrame = p.scheduler->clock().frameCount + 1;
    p.wakeTime = p.scheduler->clock().time + static_cast<double>(seconds);
}

void Routine::promise_type::SuspendForCondition() noexcept {
    wait = RoutineWait::Condition;
    resumeFrame = scheduler->clock().frameCount + 1;
}

bool Routine::promise_type::RoutineAwaiter::await_ready() const noexcept { return !p.scheduler->IsRunning(inner); }

void Routine::promise_type::RoutineAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    p.wait = RoutineWait::Routine;
    p.awaited = inner;
    p.scheduler->SetAwaitedBy(inner, p.slot);
}

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Routine&& inner) {
    // The inner routine belongs to the same component as this one.
    RoutineHandle h = scheduler->Start(scheduler->OwnerOf(slot), std::move(inner));
    return {*this, h};
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].frame) slots_[i].frame.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        const std::size_t before = slots_.capacity();
        slots_.emplace_back();
        if (slots_.capacity() != before) FitLists();
    }
    Slot& s = slots_[slot];
    s.frame = frame;
    s.owner = &owner;
    s.awaitedBy = kNone;
    s.live = true;
    s.running = false;
    s.stopRequested = false;
    frame.promise().scheduler = this;
    frame.promise().slot = slot;
    ++running_;
    ++owner.routineCount_;
    const RoutineHandle handle{slot, s.generation};
    order_.push_back(handle);
    Resume(slot);  // the first step runs inside the starting call
    return handle;
}

// The free list holds each slot at most once. The start order holds the live routines and the
// stale entries of ended ones, which are compacted once they are more than 64 and more than
// half of the list, so a steady loop keeps it within twice the slots plus 128.
void RoutineScheduler::FitLists() {
    const std::size_t n = slots_.capacity();
    freeSlots_.reserve(n);
    order_.reserve(2 * n + 128);
}

void RoutineScheduler::Reserve(std::size_t more) {
    reserved_ += more;
    if (reserved_ <= slots_.capacity()) return;
    slots_.reserve(reserved_);
    FitLists();
}

void RoutineScheduler::ReserveFrames(Routine sample, std::size_t count) {
    std::size_t bytes = 0;
    {
        const Routine gone = std::move(sample);  // its frame goes back to the pool first
        bytes = gone.frameBytes();
    }
    if (bytes == 0 || bytes > SmallBlockPool::kLargestPooled) return;
    std::size_t& reserved = reservedFrames_[(bytes - 1) / SmallBlockPool::kGranule];
    reserved += count;
    SmallBlockPool::EnsureFree(bytes, reserved);
}

Component& RoutineScheduler::OwnerOf(std::uint32_t slot) const { return *slots_[slot].owner; }

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return !h.empty() && h.slot < slots_.size() && slots_[h.slot].live && slots_[h.slot].generation == h.generation &&
           !slots_[h.slot].stopRequested;
}

void RoutineScheduler::SetAwaitedBy(RoutineHandle inner, std::uint32_t outerSlot) {
    if (IsRunning(inner)) slots_[inner.slot].awaitedBy = outerSlot;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Slot& s = slots_[slot];
    GA_ASSERT(s.live && !s.running, "only a live routine that is not running can be resumed");
    s.running = true;
    s.frame.promise().wait = RoutineWait::None;
    s.frame.resume();
    Slot& after = slots_[slot];  // slots_ may have grown while it ran
    after.running = false;
    if (after.frame.done() || after.stopRequested) Finish(slot);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& s = slots_[h.slot];
    s.stopRequested = true;
    // The inner routine this one waits on is part of its work: it stops too.
    auto& p = s.frame.promise();
    if (p.wait == RoutineWait::Routine) Stop(p.awaited);
    if (!slots_[h.slot].running) Finish(h.slot);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    // Mark first, so that ending one routine never resumes another that is being stopped.
    for (auto& s : slots_)
        if (s.live && s.owner == &owner) s.stopRequested = true;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].owner == &owner && !slots_[i].running) Finish(i);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    // A routine stopped while it ran may have gone on to wait for an inner one: stop that too.
    if (slots_[slot].stopRequested && slots_[slot].frame.promise().wait == RoutineWait::Routine)
        Stop(slots_[slot].frame.promise().awaited);
    const std::uint32_t outer = slots_[slot].awaitedBy;
    Destroy(slot);
    // The outer routine continues the moment its inner routine ends.
    if (outer != kNone) {
        Slot& o = slots_[outer];
        if (o.live && !o.stopRequested && !o.running && o.frame.promise().wait == RoutineWait::Routine &&
            o.frame.promise().awaited.slot == slot)
            Resume(outer);
    }
}

void RoutineScheduler::Destroy(std::uint32_t slot) {
    Slot& s = slots_[slot];
    Routine::Handle frame = s.frame;
    Component* owner = s.owner;
    s.live = false;
    s.frame = {};
    s.owner = nullptr;
    s.awaitedBy = kNone;
    ++s.generation;
    freeSlots_.push_back(slot);
    --running_;
    --owner->routineCount_;
    ++staleInOrder_;
    frame.destroy();  // last: destroying the frame may run destructors that start or stop others
}

bool RoutineScheduler::Due(const Slot& s) const {
    const auto& p = s.frame.promise();
    if (clock_.frameCount < p.resumeFrame) return false;
    switch (p.wait) {
        case RoutineWait::Frame:
            return true;
        // A small tolerance so that 50 steps of 0.02 s count as one second.
        case RoutineWait::Seconds:
            return clock_.time + 1e-7 >= p.wakeTime;
        case RoutineWait::Condition:
            return p.test(p.testObject);
        case RoutineWait::Routine:
        case RoutineWait::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this phase wait for their own first wait to pass.
    const std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RoutineHandle h = order_[i];
        if (h.slot >= slots_.size()) continue;
        Slot& s = slots_[h.slot];
        if (!s.live || s.generation != h.generation || s.running || s.stopRequested) continue;
        if (Due(s)) Resume(h.slot);
    }
    if (staleInOrder_ > 64 && staleInOrder_ * 2 > order_.size()) {
        std::erase_if(order_, [this](const RoutineHandle& h) {
            return !(slots_[h.slot].live && slots_[h.slot].generation == h.generation);
        });
        staleInOrder_ = 0;
    }
}

}  // namespace engine
