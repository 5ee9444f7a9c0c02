#include "game/bots/bot_opponents.h"

#include "engine/core/placement.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "game/bots/bot_controller.h"
#include "game/hook/hook_victim.h"
#include "game/match/game_root.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr float kCellSize = 2.0f;  // metres: a handful of characters a cell in the thickest crowd
constexpr int kMaxCellsPerSide = 64;
// Characters that moved since the grid was made are looked at one by one; beyond this many the
// grid is made again first.
constexpr std::size_t kMinMovedBeforeRegrid = 16;

enum Side : std::uint8_t { kEnemies, kPlayerSide, kNoSide };

// Every bot looks for its nearest opponent every frame; with a crowd, looking through the whole
// list of characters for each bot costs the square of the crowd. The index keeps the root's
// characters sorted into a grid on the ground plane, one grid per side, from where they stood
// when it was made, and watches their placements: a character that moved since (its placement or
// an ancestor's changed) is left out of the grid's answers and looked at where it is now. So the
// answer is exactly the one the whole list gives: the nearest catchable opponent within reach,
// the first in the root's list of those at the same distance.
class OpponentIndex final : public engine::WorldSystem {
  public:
    explicit OpponentIndex(engine::World&) {}
    ~OpponentIndex() override { Forget(); }
    OpponentIndex(const OpponentIndex&) = delete;
    OpponentIndex& operator=(const OpponentIndex&) = delete;

    void OnSceneUnloading() override { Forget(); }

    Opponent Nearest(const BotController& bot, float reach);

  private:
    struct Entry final : engine::PlacementWatcher {
        OpponentIndex* index = nullptr;
        std::uint32_t slot = 0;  // in the root's list
        engine::Handle<engine::SceneObject> object;
        glm::vec2 at{0.0f};  // on the ground plane, when the grid was made
        Side side = kNoSide;
        bool moved = false;  // since the grid was made: `at` says nothing, look where it is

        void OnPlacementChanged() override {
            if (moved) return;
            moved = true;
            index->moved_.push_back(slot);
        }
    };
    struct Grid {
        glm::vec2 origin{0.0f};
        float cell = kCellSize;
        int columns = 0, rows = 0;
        std::vector<std::uint32_t> start;  // per cell (x fastest), into `slots`; one more at the end
        std::vector<std::uint32_t> slots;  // the side's entries, cell by cell
    };

    void List(const GameRoot& root);
    void Forget();
    void Regrid();
    // `slot`'s character as a candidate for `bot` at `at`: kept when it is a catchable opponent
    // nearer than the best so far (or as near and earlier in the list).
    void Consider(const BotController& bot, glm::vec3 at, float reach, const Entry& e, glm::vec2 where, Opponent& best,
                  std::uint32_t& bestSlot) const;

    const GameRoot* root_ = nullptr;
    std::vector<Entry> entries_;  // one per character of the root's list, in its order
    std::vector<std::uint32_t> moved_;
    Grid grids_[2];
};

void OpponentIndex::Forget() {
    for (Entry& e : entries_)
        if (engine::SceneObject* o = e.object.get()) o->placement().Unwatch(e);
    entries_.clear();
    moved_.clear();
    root_ = nullptr;
}

void OpponentIndex::List(const GameRoot& root) {
    Forget();
    root_ = &root;
    // The entries are watched by address: the vector is sized once and never grows after.
    entries_.resize(root.Characters.size());
    moved_.reserve(entries_.size());
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        e.index = this;
        e.slot = i;
        e.object = root.Characters[i];
        if (engine::SceneObject* o = e.object.get()) {
            // A character's tag never changes: its side is known from the start.
            e.side = o->CompareTag("Enemy")                               ? kEnemies
                     : o->CompareTag("Player") || o->CompareTag("Allies") ? kPlayerSide
                                                                          : kNoSide;
            o->placement().Watch(e);
        }
    }
    for (Grid& g : grids_) {
        g.slots.reserve(entries_.size());
        g.start.reserve(kMaxCellsPerSide * kMaxCellsPerSide + 1);  // the crowd spreading out allocates nothing
    }
    Regrid();
}

void OpponentIndex::Regrid() {
    moved_.clear();
    glm::vec2 lo[2], hi[2];
    bool any[2] = {false, false};
    for (Entry& e : entries_) {
        e.moved = false;
        const engine::SceneObject* o = e.object.get();
        if (!o || e.side == kNoSide) continue;
        const glm::vec3 p = o->placement().position();
        e.at = {p.x, p.z};
        if (!std::isfinite(e.at.x) || !std::isfinite(e.at.y)) {
            e.moved = true;  // nowhere on the grid: looked at one by one
            moved_.push_back(e.slot);
            continue;
        }
        const int s = e.side;
        lo[s] = any[s] ? glm::min(lo[s], e.at) : e.at;
        hi[s] = any[s] ? glm::max(hi[s], e.at) : e.at;
        any[s] = true;
    }
    for (int s = 0; s < 2; ++s) {
        Grid& g = grids_[s];
        g.slots.clear();
        if (!any[s]) {
            g.columns = g.rows = 0;
            continue;
        }
        const glm::vec2 extent = hi[s] - lo[s];
        g.cell = std::max({kCellSize, extent.x / kMaxCellsPerSide, extent.y / kMaxCellsPerSide});
        g.origin = lo[s];
        g.columns = std::min(kMaxCellsPerSide, static_cast<int>(extent.x / g.cell) + 1);
        g.rows = std::min(kMaxCellsPerSide, static_cast<int>(extent.y / g.cell) + 1);
        g.start.assign(static_cast<std::size_t>(g.columns * g.rows) + 1, 0);
        const auto cellOf = [&g](glm::vec2 at) {
            const int x = std::clamp(static_cast<int>((at.x - g.origin.x) / g.cell), 0, g.columns - 1);
            const int z = std::clamp(static_cast<int>((at.y - g.origin.y) / g.cell), 0, g.rows - 1);
            return static_cast<std::size_t>(z * g.columns + x);
        };
        // Counting sort by cell.
        for (const Entry& e : entries_)
            if (e.side == s && !e.moved && e.object) ++g.start[cellOf(e.at) + 1];
        for (std::size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
        g.slots.resize(g.start.back());
        std::vector<std::uint32_t>& fill = g.slots;
        for (const Entry& e : entries_)
            if (e.side == s && !e.moved && e.object) fill[g.start[cellOf(e.at)]++] = e.slot;
        // The fill moved every start one cell on: shift them back.
        for (std::size_t c = g.start.size() - 1; c > 0; --c) g.start[c] = g.start[c - 1];
        g.start[0] = 0;
    }
}

void OpponentIndex::Consider(const BotController& bot, glm::vec3 at, float reach, const Entry& e, glm::vec2 where,
                             Opponent& best, std::uint32_t& bestSlot) const {
    const float distance = glm::length(glm::vec2(where.x - at.x, where.y - at.z));
    if (!(distance <= reach)) return;
    if (best.object && (distance > best.distance || (distance == best.distance && e.slot > bestSlot))) return;
    const engine::SceneObject* o = e.object.get();
    if (!o || o == &bot.object() || !o->activeInHierarchy()) return;
    const bool opponent = bot.IsAlliace ? o->CompareTag("Enemy") : (o->CompareTag("Player") || o->CompareTag("Allies"));
    if (!opponent || !IsCatchableNow(*o)) return;
    best = {o, distance, o->placement().position()};
    bestSlot = e.slot;
}

Opponent OpponentIndex::Nearest(const BotController& bot, float reach) {
    Opponent best;
    const GameRoot* root = GameRoot::Instance();
    if (!root) return best;
    if (root != root_ || root->Characters.size() != entries_.size()) List(*root);
    if (moved_.size() > std::max(kMinMovedBeforeRegrid, entries_.size() / 8)) Regrid();

    const glm::vec3 at = bot.placement().position();
    std::uint32_t bestSlot = std::numeric_limits<std::uint32_t>::max();
    const Side wanted = bot.IsAlliace ? kEnemies : kPlayerSide;
    for (std::uint32_t slot : moved_) {
        const Entry& e = entries_[slot];
        if (e.side != wanted) continue;
        if (const engine::SceneObject* o = e.object.get()) {
            const glm::vec3 p = o->placement().position();
            Consider(bot, at, reach, e, {p.x, p.z}, best, bestSlot);
        }
    }

    // Ring by ring outwards from the bot's cell; a ring r cells out is at least (r - 1) cells
    // away, so the search ends once that passes the best distance (or the reach).
    const Grid& g = grids_[wanted];
    if (g.columns == 0 || !std::isfinite(at.x) || !std::isfinite(at.z)) return best;
    const auto cellIndex = [&g](float v, float origin) {
        return static_cast<int>(std::clamp(std::floor((v - origin) / g.cell), -1e6f, 1e6f));
    };
    const int cx = cellIndex(at.x, g.origin.x), cz = cellIndex(at.z, g.origin.y);
    const int farthest = std::max({cx, g.columns - 1 - cx, cz, g.rows - 1 - cz});
    const float slack = g.cell * 1e-3f;  // rounding of the distances
    for (int r = 0; r <= farthest; ++r) {
        const float nearestInRing = static_cast<float>(r - 1) * g.cell - slack;
        if (nearestInRing > reach || (best.object && nearestInRing > best.distance)) break;
        for (int z = std::max(cz - r, 0); z <= std::min(cz + r, g.rows - 1); ++z) {
            const bool edgeRow = z == cz - r || z == cz + r;
            const int step = edgeRow ? 1 : 2 * r;
            for (int x = cx - r; x <= cx + r; x += std::max(step, 1)) {
                if (x < 0 || x >= g.columns) continue;
                const std::size_t cell = static_cast<std::size_t>(z * g.columns + x);
                for (std::uint32_t i = g.start[cell]; i < g.start[cell + 1]; ++i) {
                    const Entry& e = entries_[g.slots[i]];
                    if (!e.moved) Consider(bot, at, reach, e, e.at, best, bestSlot);
                }
            }
        }
    }
    return best;
}

}  // namespace

Opponent NearestOpponentWithin(const BotController& bot, float reach) {
    return bot.world().System<OpponentIndex>().Nearest(bot, reach);
}
