/*
 * Keeps a list of the worlds alive on each thread and uses it to choose the current world when one
 * ends or a scope gives back its predecessor. WorldMade returns the world that was current before,
 * which must be kept and passed to WorldGone. Slots are stored as untyped pointers, each with the
 * function that deletes it.
 */
#include "engine/core/world_context.h"

#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace engine {
namespace detail {

std::size_t NextSlotId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

}  // namespace detail

WorldContext::~WorldContext() {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) slots_[*it].destroy(slots_[*it].value);
}

void* WorldContext::Make(std::size_t id, void* value, void (*destroy)(void*)) {
    // Ids are shared by the whole process, so a context can have gaps: a first slot with id 5
    // grows the table to 6 entries, and 0 to 4 stay null, which FindSlot reports as not made.
    if (id >= slots_.size()) slots_.resize(id + 1);
    order_.push_back(id);
    slots_[id] = {value, destroy};
    return value;
}

// ---------------------------------------------------------------- the current world

namespace {

// The current world is detail::tCurrentWorld.
struct ThreadWorlds {
    std::vector<World*> live;  // in the order they were made
    WorldContext own;          // for code that runs while no world lives here
};

ThreadWorlds& Thread() {
    thread_local ThreadWorlds worlds;
    return worlds;
}

bool Lives(const ThreadWorlds& t, const World* w) {
    // Compares addresses without following w, which may belong to a world already destroyed.
    return w && std::find(t.live.begin(), t.live.end(), w) != t.live.end();
}

}  // namespace

using detail::tCurrentWorld;

World* CurrentWorld() { return tCurrentWorld; }

WorldContext& CurrentContext() { return tCurrentWorld ? tCurrentWorld->context() : Thread().own; }

CurrentWorldScope::CurrentWorldScope(World& world) : previous_(detail::ExchangeCurrentWorld(world)) {}

CurrentWorldScope::~CurrentWorldScope() { detail::RestoreCurrentWorld(previous_); }

namespace detail {

World* WorldMade(World& world) {
    Thread().live.push_back(&world);
    return ExchangeCurrentWorld(world);
}

void WorldGone(World& world, World* currentBefore) {
    ThreadWorlds& t = Thread();
    // Erased before the choice below, so live.back() cannot be the world that is ending.
    std::erase(t.live, &world);
    if (tCurrentWorld != &world) return;
    tCurrentWorld = Lives(t, currentBefore) ? currentBefore : (t.live.empty() ? nullptr : t.live.back());
}

bool WorldLives(const World* world) { return Lives(Thread(), world); }

void RestoreGoneCurrentWorld(World* previous) {
    ThreadWorlds& t = Thread();
    if (!previous || Lives(t, previous))
        tCurrentWorld = previous;
    else
        tCurrentWorld = t.live.empty() ? nullptr : t.live.back();
}

}  // namespace detail
}  // namespace engine
