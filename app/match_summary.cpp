/*
 * Puts the state of the current match into one line of text. The state and phase come from the
 * game root, while the counts and scores come from a fresh scan of the world's characters. Nothing
 * is kept between calls.
 */
#include "match_summary.h"

#include "engine/core/enum_name.h"
#include "game/match/game_root.h"
#include "match_characters.h"

namespace app {
namespace {

// What the match's state means for someone looking at the scene.
std::string Phase(const GameRoot& root) {
    if (!root.stateMachine) return "not started";
    switch (root.stateMachine->currentState()) {
        case GameRoot::States::Default:
            return "not started";
        case GameRoot::States::LevelInitialization:
            return "building the level";
        case GameRoot::States::GameState: {
            // The game state is entered before play is allowed; until GameCanStarted is set, it is
            // reported as the countdown.
            if (!root.GameCanStarted) return "countdown";
            const ::GameState* state = root._gameState.get();
            const engine::ui::Label* timer = state ? state->LevelTimer.get() : nullptr;
            return timer ? "playing, timer " + timer->text() : "playing";
        }
        case GameRoot::States::EndGame:
            return "over";
    }
    // Reached only when the state holds a value that no case above names.
    return "unknown";
}

}  // namespace

std::string DescribeMatch(engine::World& world) {
    GameRoot* root = GameRoot::Instance();
    if (!root) return "no match in this scene";
    std::string line = "match " +
                       std::string(engine::EnumName(root->stateMachine ? root->stateMachine->currentState()
                                                                       : GameRoot::States::Default)) +
                       " (" + Phase(*root) + ")";
    const auto characters = FindMatchCharacters(world);
    int inPlay = 0, playerSide = 0, enemies = 0;
    // Points into data that `characters` keeps alive until the line is finished.
    const CharacterData* player = nullptr;
    for (const MatchCharacter& c : characters) {
        inPlay += BodyShown(c);
        // A character without a score record still counts towards those in play, but adds no
        // score. Allies' scores go to the player's side.
        if (!c.data) continue;
        (c.side == Side::Enemies ? enemies : playerSide) += c.data->Score;
        if (c.side == Side::Player) player = c.data.get();
    }
    line += ", " + std::to_string(inPlay) + " of " + std::to_string(characters.size()) + " characters in play";
    line += ", scores: player's side " + std::to_string(playerSide) + ", enemies " + std::to_string(enemies);
    // The player's part needs both a score record and a leaderboard. The place counts from zero,
    // so 1 is added: place 0 prints as 1.
    const LeaderBoardController* board = root->LeaderBoardController.get();
    if (player && board)
        line += " (the player: " + std::to_string(player->Score) + ", place " +
                std::to_string(board->GetPlayerPlace() + 1) + " of " + std::to_string(board->CurrentData.size()) + ")";
    return line;
}

}  // namespace app
