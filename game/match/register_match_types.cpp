#include "engine/data/asset_database.h"
#include "engine/data/registry.h"
#include "engine/navigation/navigation_mesh.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/navigation_world.h"
#include "game/match/camera_controller.h"
#include "game/match/fight_camera.h"
#include "game/match/game_root.h"
#include "game/match/nick_names.h"
#include "game/match/result_card.h"
#include "game/match/save_clip_button.h"
#include "game/match/tutorial_steps.h"

#include <cstdio>
#include <string>

namespace {

using engine::data::ReadContext;

// How far (a 3D distance) a spawn point may lie from the navigation mesh: the mesh floats a
// little above the floor it was built from.
constexpr float kSpawnTolerance = 0.5f;

// Writes one error line about another file than the scene being checked.
void FailIn(ReadContext& ctx, const std::string& file, const std::string& pointer, const std::string& message) {
    const std::string sceneFile = ctx.file();
    const std::string scenePointer = ctx.pointer();
    ctx.SetFile(file);
    ctx.SetPointer(pointer);
    ctx.FailMessage(message);
    ctx.SetFile(sceneFile);
    ctx.SetPointer(scenePointer);
}

// The file of an asset as every error line names it.
std::string FileOf(const ReadContext& ctx, const void* asset) {
    const std::string file = ctx.assets() ? ctx.assets()->FileOf(asset) : std::string();
    return file.empty() ? std::string("(an asset built in code)") : file;
}

// An asset's path as a designer writes it in a reference, quoted.
std::string ReferenceTo(const ReadContext& ctx, const void* asset) {
    const std::string path = ctx.assets() ? ctx.assets()->PathOf(asset) : std::string();
    return path.empty() ? std::string("(an asset built in code)") : engine::data::Quote(path);
}

void CheckStateComponents(const GameRoot& root, ReadContext& ctx) {
    auto missing = [&](const char* field, const char* type) {
        ctx.FailMessage(std::string("expected the GameRoot's ") + field + " to name the object with the scene's " +
                        type + ", got none");
    };
    if (!root._levelBuilderState) missing("_levelBuilderState", "LevelBuilderState");
    if (!root._gameState) missing("_gameState", "GameState");
    if (!root._endGameState) missing("_endGameState", "EndGameState");
    // The level builder registers every record with the leaderboard; the result reads it back.
    if (!root.LeaderBoardController) missing("LeaderBoardController", "LeaderBoardController");
}

void CheckNickNames(const GameSettings& settings, ReadContext& ctx) {
    if (!settings.NickNames) return;  // the settings' own check reports it
    if (HasVisibleNickName(SplitNickNames(settings.NickNames->text))) return;
    FailIn(ctx, FileOf(ctx, &settings), "/NickNames",
           "expected a nick-name list with at least one name (one per line), got " +
               ReferenceTo(ctx, settings.NickNames.get()) + " without any");
}

// One character record of a level: its spawn point lies on the navigation mesh (when the scene
// has one). (That the record names a character of its side is the level's own check.)
void CheckSpawnPoint(const CharacterInfo& info, const std::string& file, const std::string& pointer,
                     const engine::NavigationMesh* mesh, ReadContext& ctx) {
    if (!mesh) return;
    const engine::NavigationHit hit = mesh->NearestPoint(info.Position, kSpawnTolerance);
    if (!hit.found || hit.distance > kSpawnTolerance) {
        const glm::vec3& p = info.Position;
        char at[96];
        std::snprintf(at, sizeof at, "[%g, %g, %g]", p.x, p.y, p.z);
        FailIn(ctx, file, pointer + "/Position",
               std::string("expected a spawn point on the navigation mesh of the game scene, got ") + at +
                   ", off the mesh");
    }
}

void CheckLevels(const LevelsSetting& levels, engine::World& built, ReadContext& ctx) {
    engine::NavigationMesh mesh;
    const engine::NavigationMesh* meshOrNone = nullptr;
    const auto* surface = built.FindObjectOfType<engine::NavigationSurface>(true);
    if (surface && mesh.Build(engine::CollectNavigationSource(built), surface->buildSettings())) meshOrNone = &mesh;
    // (A mesh that cannot be built is reported by the navigation check.)
    for (const auto& level : levels._levels) {
        if (!level) continue;
        const std::string file = FileOf(ctx, level.get());
        for (std::size_t i = 0; i < level->Enemies.size(); ++i)
            CheckSpawnPoint(level->Enemies[i], file, "/Enemies/" + std::to_string(i), meshOrNone, ctx);
        for (std::size_t i = 0; i < level->Allies.size(); ++i)
            CheckSpawnPoint(level->Allies[i], file, "/Allies/" + std::to_string(i), meshOrNone, ctx);
        CheckSpawnPoint(level->Player, file, "/Player", meshOrNone, ctx);
        // Every character of a match walks the crowd of the scene's navigation surface at once.
        const std::size_t characters = level->Enemies.size() + level->Allies.size() + 1;
        if (surface && characters > static_cast<std::size_t>(surface->maxAgents))
            FailIn(ctx, file, "/Enemies",
                   "expected at most " + std::to_string(surface->maxAgents) +
                       " characters with the player (the game scene's NavigationSurface maxAgents), got " +
                       std::to_string(characters));
    }
}

}  // namespace

void GameRoot::RegisterType(engine::data::Registry& r) {
    r.Component<GameRoot>("GameRoot")
        .Field("_levelBuilderState", &GameRoot::_levelBuilderState)
        .Field("_gameState", &GameRoot::_gameState)
        .Field("_endGameState", &GameRoot::_endGameState)
        .Field("GameSettings", &GameRoot::GameSettings)
        .Field("Joystick", &GameRoot::Joystick)
        .Field("EnemyBoxCollider", &GameRoot::EnemyBoxCollider)
        .Field("AlliesBoxCollider", &GameRoot::AlliesBoxCollider)
        .Field("EnemyMovePointsController", &GameRoot::EnemyMovePointsController)
        .Field("LeaderBoardController", &GameRoot::LeaderBoardController)
        .Operation("GoNextLevel", &GameRoot::GoNextLevel)
        .Operation("GoRetry", &GameRoot::GoRetry)
        .Check([](const GameRoot& root, engine::data::Checker& c) {
            if (!root.GameSettings)
                c.Fail("/GameSettings", "a path to a GameSettings asset");
            else if (!root.GameSettings->LevelSettings)
                c.Fail("/GameSettings", "a GameSettings asset with LevelSettings");
        });
}

void RegisterMatchTypes(engine::data::Registry& r) {
    EnemyMovePointsController::RegisterType(r);  // registered with the root that refers to it
    GameRoot::RegisterType(r);
    r.Component<CameraController>("CameraController");
    FightCamera::RegisterType(r);
    SaveClipButton::RegisterType(r);
    TutorialSteps::RegisterType(r);
    LevelBuilderState::RegisterType(r);
    GameState::RegisterType(r);
    EndGameState::RegisterType(r);
    ResultRow::RegisterType(r);
    ResultCard::RegisterType(r);
    r.AddSceneCheck("game root", [](engine::World& built, ReadContext& ctx) {
        for (const GameRoot* root : built.FindObjectsOfType<GameRoot>(true)) {
            CheckStateComponents(*root, ctx);
            if (!root->GameSettings) continue;
            CheckNickNames(*root->GameSettings, ctx);
            if (root->GameSettings->LevelSettings) CheckLevels(*root->GameSettings->LevelSettings, built, ctx);
        }
    });
}
