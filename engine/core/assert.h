#pragma once
// GA_ASSERT(cond, "why"): the programmer-error tier (see result.h for the other two). When the
// condition is false it prints the condition, the reason and where, and aborts, so a fault is
// caught where it happens instead of corrupting state later. Active in builds without NDEBUG
// (the debug and asan presets); in release builds it compiles to nothing and `cond` is not
// evaluated, so conditions must have no side effects.
//
//   GA_ASSERT(stateMachine, "Fire before the game root has started");

#ifdef NDEBUG
#define GA_ASSERT(cond, why) ((void)0)
#else
#define GA_ASSERT(cond, why) ((cond) ? (void)0 : ::engine::detail::AssertFailed(#cond, why, __FILE__, __LINE__))
#endif

namespace engine::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);

}  // namespace engine::detail
