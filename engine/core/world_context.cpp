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
    if (id >= slots_.size()) slots_.resize(id + 1);
    order_.push_back(id);
    slots_[id] = {value, destroy};
    return value;
}

// ---------------------------------------------------------------- the current world

namespace {

struct ThreadWorlds {
    World* current = nullptr;
    std::vector<World*> live;  // in the order they were made
    WorldContext own;          // for code that runs while no world lives here
};

ThreadWorlds& Thread() {
    thread_local ThreadWorlds worlds;
    return worlds;
}

bool Lives(const ThreadWorlds& t, const World* w) {
    return w && std::find(t.live.begin(), t.live.end(), w) != t.live.end();
}

}  // namespace

World* CurrentWorld() { return Thread().current; }

WorldContext& CurrentContext() {
    ThreadWorlds& t = Thread();
    return t.current ? t.current->context() : t.own;
}

CurrentWorldScope::CurrentWorldScope(World& world) : previous_(Thread().current) { Thread().current = &world; }

CurrentWorldScope::~CurrentWorldScope() { detail::RestoreCurrentWorld(previous_); }

namespace detail {

World* WorldMade(World& world) {
    ThreadWorlds& t = Thread();
    World* previous = t.current;
    t.live.push_back(&world);
    t.current = &world;
    return previous;
}

void WorldGone(World& world, World* currentBefore) {
    ThreadWorlds& t = Thread();
    std::erase(t.live, &world);
    if (t.current != &world) return;
    t.current = Lives(t, currentBefore) ? currentBefore : (t.live.empty() ? nullptr : t.live.back());
}

bool WorldLives(const World* world) { return Lives(Thread(), world); }

void SetCurrentWorld(World& world) { Thread().current = &world; }

World* ExchangeCurrentWorld(World& world) { return std::exchange(Thread().current, &world); }

void RestoreCurrentWorld(World* previous) {
    ThreadWorlds& t = Thread();
    if (previous == t.current) return;
    if (!previous || Lives(t, previous))
        t.current = previous;
    else
        t.current = t.live.empty() ? nullptr : t.live.back();
}

}  // namespace detail
}  // namespace engine
