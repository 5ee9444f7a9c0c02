// The user interface's share of a frame in play: the shipped game scene's HUD at 1280x720 with
// the joystick held, the three leaderboard rows shown and 12 nick names in the world, listed by
// the user interface and turned into the renderer's draw list (no GL: the renderer's own cost is
// render_bench's). Reports items per frame and heap allocations per frame (a steady frame makes
// none).

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/leaderboard/leader_board_controller.h"
#include "register_types.h"
#include "screen_ui.h"
#include "session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

void BM_UiFrame(benchmark::State& state) {
    engine::log::SetSilent(true);
    RegisterAllTypes(engine::data::Registry::Global());
    const auto dataDir = std::filesystem::temp_directory_path() / "ga-screen-ui-bench";
    app::CommonOptions options;
    options.assetsDir = GA_ASSETS_DIR;
    options.dataDir = dataDir;
    options.offline = true;
    auto session = app::Session::Open(options);
    if (!session || !session.value()->Start("scenes/game.json")) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    engine::World& world = session.value()->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize({1280, 720});
    world.Tick(0.02f);
    // Three records on the leaderboard, so that its rows show.
    if (auto* board = world.FindObjectOfType<LeaderBoardController>()) {
        for (int i = 0; i < 3; ++i) {
            auto d = std::make_shared<CharacterData>();
            d->NickName = "Bot " + std::to_string(i);
            d->Score = i;
            board->CurrentData.push_back(d);
        }
        board->UpdatePlaces();
    }
    for (int i = 0; i < 12; ++i) {
        auto& tag = world.CreateObject("NickName" + std::to_string(i));
        tag.placement().SetPosition({float(i) * 2.0f - 11.0f, 2.5f, 0.0f});
        tag.AddComponent<engine::ui::Label>().SetText("Nick " + std::to_string(i));
    }
    ui.PointerDown(0, {300, 200});
    world.Tick(0.02f);
    ui.PointerMove(0, {340, 230});
    world.Tick(0.02f);

    std::vector<engine::ui::UiDrawItem> items;
    engine::render::UiDrawList list;
    auto frame = [&] {
        list.Clear();
        ui.CollectDrawList(items);
        app::AppendUiDrawItems(items, list);
        benchmark::DoNotOptimize(list.items().data());
    };
    frame();  // warm-up: the lists reach their steady size
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) frame();
    state.counters["items"] = static_cast<double>(list.items().size());
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    world.Quit();
    session.value().reset();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
