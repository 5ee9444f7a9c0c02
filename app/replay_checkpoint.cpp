/*
 * Samples a running match into a small comparable record and puts into words how two such records
 * differ. Take finds the game root, refreshes the cached character list through Find when the root
 * or the number of characters has changed, then hashes the match and stores each character's
 * state. IndexOf and NameOf read that same cache, so they answer for the root last seen by Take.
 * CheckpointDifference compares two records and asks NameOf for the wording.
 */
#include "replay_checkpoint.h"

#include "game/bots/bot_controller.h"
#include "game/hook/hook_controller.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/game_root.h"
#include "game/player/player_controller.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

// FNV-1a over the bytes of plain values.
struct Hash {
    // The 64-bit FNV offset basis. A hash that was fed nothing keeps this value, and Take stores
    // it when there is no game root.
    std::uint64_t value = 0xcbf29ce484222325ull;
    void Bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& v) {
        // Hashes the value's bytes as they lie in memory, so T must have no padding, whose
        // contents may vary. Equal numbers with different bits, such as 0.0 and -0.0, hash
        // differently.
        Bytes(&v, sizeof v);
    }
};

std::string Vec(const glm::vec3& v) {
    // Longer text is cut at the buffer's end by snprintf. With three decimals, 4.3501 and 4.3502
    // both print as 4.350.
    char text[80];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

}  // namespace

void ReplayCheckpoints::Find(GameRoot& root) {
    root_ = &root;
    entries_.clear();
    playerIndex_ = -1;
    // An empty handle still gets an entry, so an index means the same character in entries_, in
    // root.Characters and in a checkpoint.
    for (const auto& handle : root.Characters) {
        Entry e;
        if (const engine::SceneObject* o = handle.get()) {
            e.object = o;
            e.player = o->GetComponent<PlayerController>();
            e.bot = o->GetComponent<BotController>();
            e.hook = o->GetComponentInChildren<HookController>(true);
            // Runs before the push_back below, so the size is the index this entry is about to
            // get.
            if (e.player) playerIndex_ = static_cast<int>(entries_.size());
        }
        entries_.push_back(e);
    }
}

ReplayCheckpoint ReplayCheckpoints::Take(std::uint32_t frame, double seconds) {
    ReplayCheckpoint c;
    c.frame = frame;
    c.time = seconds;
    GameRoot* root = GameRoot::Instance();
    Hash match;
    if (!root) {
        c.matchHash = match.value;
        return c;
    }
    // Characters are fixed once the level is built; before that the list is empty or growing.
    if (root != root_ || root->Characters.size() != entries_.size()) Find(*root);
    // The state is widened to a fixed 32 bits, and -1 stands for a missing state machine.
    match.Add(root->stateMachine ? static_cast<std::int32_t>(root->stateMachine->currentState()) : -1);
    match.Add(root->GameCanStarted);
    if (const LeaderBoardController* board = root->LeaderBoardController.get())
        for (const auto& record : board->CurrentData) {
            if (!record) continue;
            match.Add(record->Score);
            match.Add(record->IsPlayer);
            // Feeds the characters of the name, not the string object, which holds a pointer that
            // changes from run to run.
            match.Bytes(record->NickName.data(), record->NickName.size());
        }
    c.matchHash = match.value;

    // The checkpoint's array has a fixed size, so characters past the limit are left out of it.
    const std::size_t n = std::min(entries_.size(), kReplayMaxCharacters);
    c.characterCount = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        ReplayCharacterState& s = c.characters[i];
        // The root's handle is asked because the raw pointers cached in the entry are not cleared
        // when a character goes away. The slot stays, so later indexes do not shift.
        if (!root->Characters[i] || !e.object) continue;  // destroyed: reads as all zero
        s.position = e.object->placement().position();
        Hash detail;
        detail.Add(e.object->placement().rotation());
        if (e.hook) {
            detail.Add(e.hook->object().placement().position());
            detail.Add(e.hook->object().activeInHierarchy());
        }
        // Folds 64 bits into 32 so that both halves count: 0x1111222233334444 becomes 0x33334444 ^
        // 0x11112222 = 0x22226666.
        s.detail = static_cast<std::uint32_t>(detail.value ^ (detail.value >> 32));
        // Both stay null for a character with neither controller; it then gets score 0 and counts
        // as not in play.
        const HookVictim* victim = nullptr;
        const CharacterData* data = nullptr;
        if (e.player) {
            victim = e.player;
            data = e.player->CharacterData.get();
            if (e.player->playerStateMachine)
                s.state = static_cast<std::uint8_t>(e.player->playerStateMachine->currentState());
        } else if (e.bot) {
            victim = e.bot;
            data = e.bot->CurrentCharacterData.get();
            if (const auto* machine = e.bot->stateMachine())
                s.state = static_cast<std::uint8_t>(machine->currentState());
        }
        s.score = data ? static_cast<std::int16_t>(data->Score) : 0;
        const engine::SceneObject* body = victim ? victim->RootGO.get() : nullptr;
        // A controller without a body object counts as in play; with one, the body's active state
        // decides.
        s.inPlay = victim && (!body || body->activeInHierarchy());
    }
    return c;
}

int ReplayCheckpoints::IndexOf(const engine::SceneObject& character) const {
    // Compares addresses only and does not read the cached objects. Empty entries hold null and
    // cannot match.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].object == &character) return static_cast<int>(i);
    return -1;
}

std::string ReplayCheckpoints::NameOf(int index) const {
    std::string name;
    if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
        const Entry& e = entries_[static_cast<std::size_t>(index)];
        if (e.player) name = "Player";
        if (e.bot && e.bot->CurrentCharacterData) name = e.bot->CurrentCharacterData->NickName;
    }
    // The index is appended whatever the name, so equal nick names stay distinct. An index outside
    // the list is accepted: -1 gives "character (-1)".
    return (name.empty() ? "character" : name) + " (" + std::to_string(index) + ")";
}

std::optional<std::string> CheckpointDifference(const ReplayCheckpoint& recorded, const ReplayCheckpoint& replayed,
                                                const ReplayCheckpoints& names) {
    // Checked first, because the loop below pairs the characters of both records by index.
    if (recorded.characterCount != replayed.characterCount)
        return std::to_string(recorded.characterCount) + " characters recorded, " +
               std::to_string(replayed.characterCount) + " replayed";
    for (std::uint8_t i = 0; i < recorded.characterCount; ++i) {
        const ReplayCharacterState& a = recorded.characters[i];
        const ReplayCharacterState& b = replayed.characters[i];
        // The first unequal character in spawn order is the one reported, by the first field that
        // differs in the order tested below.
        if (a == b) continue;
        const std::string who = names.NameOf(i) + ": ";
        if (a.score != b.score)
            return who + "score " + std::to_string(a.score) + " recorded, " + std::to_string(b.score) + " replayed";
        if (a.inPlay != b.inPlay)
            return who +
                   (a.inPlay ? "in play recorded, knocked out replayed" : "knocked out recorded, in play replayed");
        if (a.state != b.state)
            return who + "state " + std::to_string(a.state) + " recorded, " + std::to_string(b.state) + " replayed";
        // Compares bits without a tolerance, so the two positions can differ here and still print
        // alike.
        if (std::memcmp(&a.position, &b.position, sizeof a.position) != 0)
            return who + "position " + Vec(a.position) + " recorded, " + Vec(b.position) + " replayed";
        return who + "its facing or its hook differs";
    }
    if (recorded.matchHash != replayed.matchHash) return std::string("the match's state or its score records differ");
    return std::nullopt;
}

}  // namespace app
