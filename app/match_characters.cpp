/*
 * Lists a match's characters by scanning the world's objects for a player or bot controller, and
 * tells whether a character's body is visible. An object already marked for destruction is passed
 * over.
 */
#include "match_characters.h"

#include "game/bots/bot_controller.h"
#include "game/player/player_controller.h"

namespace app {

std::vector<MatchCharacter> FindMatchCharacters(engine::World& world) {
    std::vector<MatchCharacter> characters;
    for (const auto& o : world.objects()) {
        if (o->destroyRequested()) continue;
        MatchCharacter c;
        c.object = o.get();
        if (auto* player = o->GetComponent<PlayerController>()) {
            // Both controllers are handled through their HookVictim base, so callers need not know
            // which kind they have.
            c.victim = engine::HandleTo(static_cast<HookVictim&>(*player));
            c.data = player->CharacterData;
            c.side = Side::Player;
        } else if (auto* bot = o->GetComponent<BotController>()) {
            c.victim = engine::HandleTo(static_cast<HookVictim&>(*bot));
            c.data = bot->CurrentCharacterData;
            c.side = o->CompareTag("Allies") ? Side::Allies : Side::Enemies;
        } else {
            continue;
        }
        characters.push_back(std::move(c));
    }
    return characters;
}

// A character whose victim is gone counts as not shown; one without a body object counts as shown.
bool BodyShown(const MatchCharacter& character) {
    const HookVictim* victim = character.victim.get();
    const engine::SceneObject* body = victim ? victim->RootGO.get() : nullptr;
    return victim && (!body || body->activeInHierarchy());
}

}  // namespace app
