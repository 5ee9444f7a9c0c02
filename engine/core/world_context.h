#pragma once
// WorldContext: what one world keeps beside its objects and systems: the state that code reached
// through a class-wide name needs (the random source, the registered services, the current asset
// database, component singletons, settings assets' instances, the game's class-wide events and
// flags). Each kind of state is a slot, indexed by its type and made on first use, so the engine
// knows nothing of the game's slots. A world owns its context: two worlds, in threads or
// interleaved on one thread, share none of it.
//
// Where code spells a static (`T::Instance()`, `engine::random::Range`), it reaches the context of
// the thread's current world (CurrentContext()). The current world is, in this order of
// precedence:
//   - the world whose handler is running (the world sets itself current around every handler,
//     and restores the previous one after);
//   - the world that last ticked, or was last made, or made current by hand (World::MakeCurrent,
//     CurrentWorldScope), as long as it lives: the frame loop sets it at the start of every frame;
//   - when the current world is destroyed, the world that was current before it was made (when
//     it still lives), else the latest world still alive on the thread.
// Code that runs while no world lives on the thread (a tool reading data, a test of one class)
// gets the thread's own context, which no world ever sees.
//
// A world lives and dies on one thread.
//
// What deliberately outlives worlds stays per thread, is read-only or resets itself, and is listed
// where it is kept: shared primitive meshes (engine/render/shared_meshes.h), recent navigation mesh
// builds (engine/navigation/navigation_mesh.h), the small-block pool (engine/core/small_block_pool.h)
// and a coroutine frame's size handed from its allocation to its promise (engine/core/routine.h).

#include <cstddef>
#include <vector>

namespace engine {

class World;

namespace detail {
std::size_t NextSlotId();
// A small number per slot type, the same in every world of the process (drawn on first use).
template <class T>
std::size_t SlotId() {
    static const std::size_t id = NextSlotId();
    return id;
}
}  // namespace detail

class WorldContext {
  public:
    WorldContext() = default;
    ~WorldContext();  // slots go in the reverse order of their making
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // The slot of type T, value-initialised (T{}) on first use.
    template <class T>
    T& Slot() {
        if (T* found = FindSlot<T>()) return *found;
        return *static_cast<T*>(Make(detail::SlotId<T>(), new T{}, [](void* p) { delete static_cast<T*>(p); }));
    }
    // The slot of type T when it has been made, else null.
    template <class T>
    T* FindSlot() const {
        const std::size_t id = detail::SlotId<T>();
        return id < slots_.size() ? static_cast<T*>(slots_[id].value) : nullptr;
    }

  private:
    struct Entry {
        void* value = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    void* Make(std::size_t id, void* value, void (*destroy)(void*));

    std::vector<Entry> slots_;        // by slot id
    std::vector<std::size_t> order_;  // ids in the order their slots were made
};

// The thread's current world (rules above); null when no world lives on the thread.
World* CurrentWorld();
// The current world's context, or the thread's own when no world lives on it.
WorldContext& CurrentContext();

// Makes `world` current for the length of a scope, then restores the world current before (when
// it still lives).
class CurrentWorldScope {
  public:
    explicit CurrentWorldScope(World& world);
    ~CurrentWorldScope();
    CurrentWorldScope(const CurrentWorldScope&) = delete;
    CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

  private:
    World* previous_;
};

namespace detail {
// The thread's current world, kept apart from the thread's other bookkeeping so that a handler's
// "my world is current, then the one before again" costs two pointer moves (every handler of
// every frame does it).
inline thread_local World* tCurrentWorld = nullptr;

// For the world itself: its making and its end, and its handlers.
World* WorldMade(World& world);  // returns the world current before
void WorldGone(World& world, World* currentBefore);
inline void SetCurrentWorld(World& world) { tCurrentWorld = &world; }
// Returns the world current before.
inline World* ExchangeCurrentWorld(World& world) {
    World* before = tCurrentWorld;
    tCurrentWorld = &world;
    return before;
}
// The world current before, when it still lives (else the rules above pick one).
void RestoreGoneCurrentWorld(World* previous);
inline void RestoreCurrentWorld(World* previous) {
    if (previous != tCurrentWorld) RestoreGoneCurrentWorld(previous);
}
bool WorldLives(const World* world);  // on this thread
}  // namespace detail

}  // namespace engine
