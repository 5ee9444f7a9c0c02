/*
 * Checks a running match against rules that should hold throughout, and reports the first one
 * broken as text. The first Check after play begins records the characters, hook heads and arena;
 * that check and later ones compare the world with this record. Knock-outs and score changes are
 * found by comparing with the previous check, so a body that hides and returns between two checks
 * is missed.
 */
#include "match_watch.h"

#include "engine/physics/collider.h"
#include "game/hook/hook_controller.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/leaderboard/leader_board_place_controller.h"
#include "game/match/game_root.h"

#include <glm/common.hpp>

#include <cstdio>

namespace app {
namespace {

constexpr float kArenaMargin = 0.5f;  // world units around the scenery a character's centre may be in

std::string Vec(const glm::vec3& v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

// Allies count with the player: with `playerSide` true, everyone who is not an enemy is summed.
// Characters without a score record are left out.
int MatchWatch::Score(bool playerSide) const {
    int sum = 0;
    for (const Character& c : characters_)
        if ((c.side != Side::Enemies) == playerSide && c.data) sum += c.data->Score;
    return sum;
}

void MatchWatch::Start(engine::World& world) {
    started_ = true;
    startTime_ = world.clock().time;
    for (MatchCharacter& found : FindMatchCharacters(world)) {
        Character c;
        c.object = found.object;
        c.victim = found.victim;
        // The record is moved out of `found`, so the starting score below must be read from `c`.
        // BodyShown can still take `found`, as it looks only at the victim.
        c.data = std::move(found.data);
        c.side = found.side;
        c.lastScore = c.data ? c.data->Score : 0;
        c.bodyShown = BodyShown(found);
        characters_.push_back(c);
    }
    for (auto* head : world.FindObjectsOfType<HookController>(true)) heads_.push_back(engine::HandleTo(*head));
    // The arena: the scenery of the navigation mesh (its floors, and the walls and obstacles on
    // them), and half a character's width around it: a character caught against a wall may be
    // pressed into it, not past it.
    bool any = false;
    for (auto* collider : world.FindObjectsOfType<engine::Collider>(true)) {
        if (collider->navigationRole == engine::NavigationRole::None) continue;
        const engine::Bounds b = collider->bounds();
        // The first box replaces the arena and later ones widen it, so the default bounds never
        // enter the union.
        arena_ = any ? engine::Bounds{glm::min(arena_.min, b.min), glm::max(arena_.max, b.max)} : b;
        any = true;
    }
    arena_.min -= glm::vec3(kArenaMargin, 1.0f, kArenaMargin);
    arena_.max += glm::vec3(kArenaMargin, 10.0f, kArenaMargin);
    // Without any navigation scenery the arena becomes practically endless, so the position check
    // does not fail for want of a floor.
    if (!any) arena_ = {glm::vec3(-1e9f), glm::vec3(1e9f)};
}

// Puts the frame and match time before the message, as in "frame 600 (10.00 s into the match): ".
// It always returns a value, so a caller can return it directly as the failure.
std::optional<std::string> MatchWatch::Broken(const engine::World& world, const std::string& what) const {
    char when[64];
    std::snprintf(when, sizeof when,
                  "frame %lld (%.2f s into the match): ", static_cast<long long>(world.clock().frameCount),
                  world.clock().time - startTime_);
    return std::string(when) + what;
}

std::optional<std::string> MatchWatch::Check(engine::World& world) {
    // Until the match lets play start, there is nothing to check and no time is counted. Start
    // runs once, and the same call then goes on to the checks with that fresh record.
    if (!started_) {
        GameRoot* root = GameRoot::Instance();
        if (!root || !root->GameCanStarted) return std::nullopt;
        Start(world);
    }
    playedSeconds_ = world.clock().time - startTime_;

    int crowns = 0;
    for (const auto& o : world.objects())
        if (!o->destroyRequested() && o->activeInHierarchy() && o->CompareTag("Crown")) ++crowns;
    if (crowns > 1) return Broken(world, std::to_string(crowns) + " crowns are visible (at most one may be)");

    int scores = 0;
    for (Character& c : characters_) {
        HookVictim* victim = c.victim.get();
        if (!victim) return Broken(world, "a character was destroyed during the match");
        const engine::SceneObject* body = victim->RootGO.get();
        const bool shown = !body || body->activeInHierarchy();
        // A knocked-out character (its body hidden) is out of play until its respawn puts it at
        // its spawn point; it may hang on the head that caught it meanwhile, wherever that goes.
        const glm::vec3 at = c.object->placement().position();
        if (shown && !arena_.Contains(at)) {
            std::string on;
            // Climbs to the topmost parent, so the message names the object at the root of the
            // chain the character hangs from.
            if (const engine::Placement* p = c.object->placement().parent()) {
                while (p->parent()) p = p->parent();
                on = ", hanging on the hook of '" + p->object().name() + "' (" + p->object().tag() + ") at " +
                     Vec(p->position());
            }
            return Broken(world, "'" + c.object->name() + "' is outside the arena at " + Vec(at) + " (arena " +
                                     Vec(arena_.min) + " to " + Vec(arena_.max) + ")" + on);
        }
        // Only the change from shown to hidden counts, so a body that stays hidden for many checks
        // is one knock-out. The flag is updated before the score record is looked at, so
        // characters without one are followed too.
        if (c.bodyShown && !shown) ++knockOuts_;
        c.bodyShown = shown;
        if (!c.data) continue;
        if (c.data->Score < c.lastScore)
            return Broken(world, "the score of '" + c.data->NickName + "' went down from " +
                                     std::to_string(c.lastScore) + " to " + std::to_string(c.data->Score));
        // A negative value means nobody has scored yet; the first rise in any score sets the time,
        // and later ones leave it alone.
        if (c.data->Score > c.lastScore && firstScoreSeconds_ < 0.0) firstScoreSeconds_ = playedSeconds_;
        c.lastScore = c.data->Score;
        scores += c.data->Score;
    }
    // Each knock-out must be worth exactly one point, and the point must be there by the check
    // that sees the body hidden. Three knock-outs with scores of 2 and 1 pass; 2 and 0 fail.
    if (scores != knockOuts_)
        return Broken(world, "the scores add up to " + std::to_string(scores) + " but " + std::to_string(knockOuts_) +
                                 " characters were knocked out");

    // Hook heads and what they hold.
    for (Character& c : characters_) {
        int holders = 0;
        for (const auto& head : heads_)
            if (head && head->Target.get() == c.object) ++holders;
        const engine::Placement* parent = c.object->placement().parent();
        // Only the direct parent is looked at, so a character placed deeper below a hook head does
        // not count as hanging on it.
        const HookController* hangsOn = parent ? parent->object().GetComponent<HookController>() : nullptr;
        if (holders > 1)
            return Broken(world, "'" + c.object->name() + "' is held by " + std::to_string(holders) + " hook heads");
        if (holders == 1 && !c.victim->IsHooked)
            return Broken(world, "'" + c.object->name() + "' is held by a hook head but is not hooked");
        // Until it is knocked out (its body hidden, the head free again) a caught character is
        // what the head it hangs on holds.
        if (hangsOn && c.bodyShown && hangsOn->Target.get() != c.object)
            return Broken(world, "'" + c.object->name() + "' hangs on a hook head that holds something else");
    }

    // The leaderboard's rows show the ranking.
    if (GameRoot* root = GameRoot::Instance())
        if (const LeaderBoardController* board = root->LeaderBoardController.get()) {
            const auto ranking = board->Rank();
            // Compares at most the first three rows, and fewer when there are fewer rows or ranked
            // characters.
            for (std::size_t i = 0; i < board->PlaceControllers.size() && i < 3 && i < ranking.size(); ++i) {
                const LeaderBoardPlaceController* row = board->PlaceControllers[i].get();
                if (!row || !row->NickName) continue;
                // The row's text must match exactly: the score, " - " and the nickname.
                const std::string expected = std::to_string(ranking[i]->Score) + " - " + ranking[i]->NickName;
                if (row->NickName->text() != expected)
                    return Broken(world, "leaderboard row " + std::to_string(i + 1) + " shows '" +
                                             row->NickName->text() + "', the ranking '" + expected + "'");
            }
        }
    return std::nullopt;
}

}  // namespace app
