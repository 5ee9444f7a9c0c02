// Frames of a match between bots only: N shipped enemies and allies (half each) wandering the
// walled arena with crates, claiming destinations in the shared registry, throwing, catching each
// other and respawning. Reports the time and the heap allocations per frame (one physics step per
// frame) once the match is under way.

#include "alloc_counter.h"
#include "arena.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/asset_database.h"
#include "engine/navigation/navigation_world.h"
#include "game/bots/bot_controller.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/enemy_move_points_controller.h"
#include "game/match/game_root.h"
#include "register_types.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds a bot match straight from code and ticks it under the benchmark loop. The arena and its
// navigation mesh come first, then the match objects wired into GameRoot, then the bots, each
// sharing one score record with the leader board. A warm-up run precedes the allocation baseline,
// so setup and early growth stay out of the measured figures. Area makes the trigger boxes that
// mark each side's half.
engine::BoxCollider& Area(engine::World& world, glm::vec3 center) {
    auto& o = world.CreateObject("area");
    o.placement().SetPosition(center);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = {38, 14, 19};
    box.isTrigger = true;
    return box;
}

void BM_BotsMatchFrame(benchmark::State& state) {
    engine::log::SetSilent(true);
    // The benchmark function is entered once per argument and again while the library settles its
    // iteration count; a static initialiser makes the registration run only the first time.
    static const bool registered = (RegisterAllTypes(engine::data::Registry::Global()), true);
    (void)registered;
    engine::random::Seed(2024);
    engine::data::AssetDatabase db(GA_ASSETS_DIR);
    db.MakeCurrent();
    const auto settings = db.Load<GameSettings>("settings/game.json").value();
    const auto enemy = db.Load<engine::data::Template>("templates/enemy.json").value();
    const auto ally = db.Load<engine::data::Template>("templates/ally.json").value();

    engine::World world;
    bench_support::BuildArena(world);
    if (!world.System<engine::NavigationWorld>().BuildFromScene().ok()) {
        state.SkipWithError("no navigation mesh");
        return;
    }
    LeaderBoardController* board = nullptr;
    {
        engine::World::ConstructionScope building(world);
        auto& root = world.CreateObject("GameRoot").AddComponent<GameRoot>();
        root.GameSettings = settings;
        // The boxes are 19 deep and centred at z = 9.5 and -9.5, so enemies get z 0 to 19 and
        // allies -19 to 0, meeting at the middle line.
        root.EnemyBoxCollider = engine::HandleTo(Area(world, {0, 0, 9.5f}));
        root.AlliesBoxCollider = engine::HandleTo(Area(world, {0, 0, -9.5f}));
        root.EnemyMovePointsController =
            engine::HandleTo(world.CreateObject("MovePoints").AddComponent<EnemyMovePointsController>());
        board = &world.CreateObject("LeaderBoard").AddComponent<LeaderBoardController>();
        root.LeaderBoardController = engine::HandleTo(board);
        root.GameCanStarted = true;
    }
    const int count = static_cast<int>(state.range(0));
    int enemies = 0, allies = 0;
    for (const glm::vec3 spot : bench_support::CharacterSpots(200)) {
        const bool isAlly = spot.z < -1.0f;
        // Leaves a strip of one unit on either side of the middle line empty.
        if (!isAlly && spot.z < 1.0f) continue;
        int& placed = isAlly ? allies : enemies;
        // Each side stops at half the argument: 8 gives four enemies and four allies. If the spots
        // run out first, fewer are placed.
        if (placed >= count / 2) continue;
        ++placed;
        auto& bot = engine::data::Instantiate(world, isAlly ? *ally : *enemy, spot, glm::quat(1, 0, 0, 0));
        auto record = std::make_shared<CharacterData>();
        record->NickName = "bot";
        // The board and the controller hold the same record, which is how the score total below
        // sees each bot's result.
        board->CurrentData.push_back(record);
        auto* controller = bot.GetComponent<BotController>();
        controller->SpawnPoint = spot;
        controller->SetData(record);
    }
    for (int i = 0; i < 600; ++i) world.Tick(0.02f);  // twelve seconds: every bot is on its way

    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) world.Tick(0.02f);
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    int score = 0;
    // Sums the scores since the match began, warm-up included, so the figure is a total and not a
    // rate per frame.
    for (const auto& r : board->CurrentData) score += r->Score;
    state.counters["knock-outs"] = score;
}
BENCHMARK(BM_BotsMatchFrame)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
