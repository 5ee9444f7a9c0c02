// The simulator on the shipped game: whole matches through the start-up and game scenes, the
// same results whatever the number of threads (also run under ThreadSanitizer: the suite's name
// ends in InThreads), what the report says, and the pilot's path through the joystick.

#include "engine/core/log.h"
#include "engine/sdl/sdl_on_demand.h"
#include "game/joystick/floating_joystick.h"
#include "game/match/game_root.h"
#include "pilot.h"
#include "register_types.h"
#include "scratch_dir.h"
#include "session.h"
#include "simulate_report.h"
#include "simulated_match.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The baseline setup that each test starts from. It is returned by value, so a test can change the
// pilot, its figures, the assets folder or the checks on its own copy without touching another
// match's setup.
app::MatchSetup ShippedGame(app::PilotKind pilot = app::PilotKind::Scripted) {
    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    setup.pilot = pilot;
    return setup;
}

// The name is the one handle on a directory. The tests call this again with the same name to read
// or remove what an earlier call's directory holds, so a name must keep giving the same path
// within a run, and two matches alive together need different names.
fs::path Scratch(const std::string& name) { return testing_support::ScratchDir("simulate-test-" + name); }

// Two results are equal when their JSON texts are, so a field that MatchJson leaves out cannot
// make them differ. Argument-dependent lookup searches namespace app and not this unnamed one, so
// EXPECT_EQ inside GoogleTest would not find this operator. That is why the tests write
// EXPECT_TRUE(a == b).
bool operator==(const app::MatchResult& a, const app::MatchResult& b) {
    return app::MatchJson(a) == app::MatchJson(b);  // every field, as printed
}

TEST(SimulateInThreads, TheSameSeedsGiveTheSameMatchesWithOneOrFourJobs) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    std::vector<app::MatchPlan> plan;
    // The eight matches run levels 0, 1, 2, 0, 1, 2, 0, 1, each with its own seed index, so
    // neighbouring jobs play different levels at the same time.
    for (int i = 0; i < 8; ++i) plan.push_back({i % 3, app::MatchSeed(5, static_cast<std::uint64_t>(i))});
    std::vector<std::size_t> order;
    const auto alone = app::PlayMatches(ShippedGame(), plan, 1, Scratch("one"));
    // The callback appends to `order` without a lock, so this relies on PlayMatches not calling it
    // from two workers at once.
    const auto side = app::PlayMatches(ShippedGame(), plan, 4, Scratch("four"),
                                       [&](std::size_t index, const app::MatchResult&) { order.push_back(index); });
    // Logging comes back before the first ASSERT, because a failed ASSERT returns from the test at
    // once and would leave the log silent for the tests after it.
    engine::log::SetSilent(false);
    // Both sizes are checked first because the loop indexes the two result lists by the plan's
    // index.
    ASSERT_EQ(alone.size(), plan.size());
    ASSERT_EQ(side.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(app::MatchLine(alone[i]));
        EXPECT_TRUE(alone[i].failure.empty());
        EXPECT_EQ(alone[i].level, plan[i].level);
        EXPECT_EQ(alone[i].seed, plan[i].seed);
        // Without a least length, two runs that both stopped early in the same way would still
        // compare equal.
        EXPECT_GT(alone[i].seconds, 30.0) << "a whole match was played";
        EXPECT_TRUE(side[i] == alone[i]) << app::MatchLine(side[i]);
        EXPECT_EQ(order[i], i) << "results are reported in plan order";
    }
    EXPECT_FALSE(alone[0] == alone[3]) << "another seed, another match";
}

// Two worlds of the shipped game on one thread, their frames interleaved (as a test world beside a
// validate world would be): everything either changes is its own, so each ends as it does alone.
TEST(Simulate, TwoMatchesSteppedInTurnOnOneThreadEachPlayAsAlone) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    const app::MatchPlan plans[] = {{1, app::MatchSeed(8, 0)}, {0, app::MatchSeed(8, 1)}};  // level 0: the first run
    app::MatchResult alone[2];
    // Each match is first played to its end with no other world alive. These results are what the
    // interleaved pair is held against.
    for (int i = 0; i < 2; ++i)
        alone[i] = app::PlayMatch(ShippedGame(), plans[i].level, plans[i].seed, Scratch("alone" + std::to_string(i)));
    {
        // Both matches live until the end of this block, so their worlds are gone before the
        // directories are removed below it.
        app::SimulatedMatch first(ShippedGame(), plans[0].level, plans[0].seed, Scratch("turn0"));
        app::SimulatedMatch second(ShippedGame(), plans[1].level, plans[1].seed, Scratch("turn1"));
        bool firstOn = true, secondOn = true;
        // Each pass gives every unfinished match one step. Step returns false at a match's end and
        // that match is then left alone, so the longer one goes on by itself and both reach their
        // results.
        while (firstOn || secondOn) {
            if (firstOn) firstOn = first.Step();
            if (secondOn) secondOn = second.Step();
        }
        engine::log::SetSilent(false);
        for (int i = 0; i < 2; ++i) {
            const app::MatchResult r = (i == 0 ? first : second).result();
            SCOPED_TRACE(app::MatchLine(alone[i]));
            EXPECT_TRUE(alone[i].failure.empty());
            // A match without catches would leave scoring and knock-outs out of the comparison.
            EXPECT_GT(alone[i].knockOuts, 0) << "a match with catches in it";
            EXPECT_TRUE(r == alone[i]) << app::MatchLine(r);
        }
    }
    for (const char* name : {"alone0", "alone1", "turn0", "turn1"}) fs::remove_all(Scratch(name));
}

TEST(Simulate, TheScriptedPilotPlaysTheIdleOneLeavesThePlayerStanding) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    const std::uint64_t seed = app::MatchSeed(11, 0);
    // Level and seed are the same in both runs and just the pilot differs, so a gap in the score
    // comes from the pilot.
    const auto scripted = app::PlayMatch(ShippedGame(app::PilotKind::Scripted), 2, seed, Scratch("scripted"));
    const auto idle = app::PlayMatch(ShippedGame(app::PilotKind::Idle), 2, seed, Scratch("idle"));
    engine::log::SetSilent(false);
    fs::remove_all(Scratch("scripted"));
    fs::remove_all(Scratch("idle"));
    ASSERT_TRUE(scripted.failure.empty()) << scripted.failure;
    ASSERT_TRUE(idle.failure.empty()) << idle.failure;
    EXPECT_GT(scripted.playerSideScore, idle.playerSideScore) << "the pilot's throws catch enemies";
    // Every knock-out is a point for exactly one side: a match that ends 5-3 must report 8.
    EXPECT_EQ(scripted.knockOuts, scripted.playerSideScore + scripted.enemyScore);
}

// Designers lower the pilot's skill to see a level played by a weaker hand: over the same seeds it
// catches far fewer enemies (about 14 a match at full skill, 6 at a quarter).
TEST(Simulate, ALessSkilledPilotScoresLess) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    // Total points of the player's side over four matches on level 2. Both skills use seed indices
    // 0 to 3, so they meet the same matches, and the sum evens out a lucky single one.
    auto points = [](float skill) {
        app::MatchSetup setup = ShippedGame();
        setup.pilotFigures = app::FiguresForSkill(skill);
        int total = 0;
        for (std::uint64_t i = 0; i < 4; ++i) {
            const auto r = app::PlayMatch(setup, 2, app::MatchSeed(21, i), Scratch("skill"));
            EXPECT_TRUE(r.failure.empty()) << r.failure;
            total += r.playerSideScore;
        }
        return total;
    };
    const int full = points(1.0f), weak = points(0.25f);
    engine::log::SetSilent(false);
    fs::remove_all(Scratch("skill"));
    // Asks in whole numbers that the weak total be under two thirds of the full one. With about 6
    // and 14 points a match, the totals are 24 and 56, and 72 < 112 holds. If neither scored, 0 <
    // 0 fails the test.
    EXPECT_LT(weak * 3, full * 2) << "full skill " << full << " points, a quarter " << weak;
}

// A copy of the shipped assets in `dir`, with `edit` applied to the settings asset and to every
// level file (comments are dropped).
void CopyAssetsWith(const fs::path& dir,
                    const std::function<void(nlohmann::json& settings, nlohmann::json& level)>& edit) {
    // The copy below does not ask to overwrite, so files left by an earlier run would make it
    // throw.
    fs::remove_all(dir);
    fs::copy(GA_ASSETS_DIR, dir, fs::copy_options::recursive);
    auto rewrite = [](const fs::path& file, const std::function<void(nlohmann::json&)>& change) {
        std::stringstream text;
        // The whole file is read, and the temporary stream closed, before the write below opens
        // the same path and truncates it.
        text << std::ifstream(file).rdbuf();
        // The third argument turns exceptions on, so a malformed asset stops the test here and is
        // not written back as a discarded value.
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
        change(j);
        std::ofstream(file) << j.dump(2);
    };
    // A null value passed for whichever argument an edit is not being called for. An edit must
    // test is_object() first: erase() on null throws, and assigning a key would turn this shared
    // value into an object that later calls would take for real settings.
    nlohmann::json none;
    rewrite(dir / "settings/game.json", [&](nlohmann::json& j) { edit(j, none); });
    for (const auto& entry : fs::directory_iterator(dir / "levels"))
        rewrite(entry.path(), [&](nlohmann::json& j) { edit(none, j); });
}

// Designer fields of the bots' skill left out play exactly as the bots always have (random
// headings, the settings' turn, no cool-down): byte for byte the results of fields that say so,
// while a skill that aims changes the matches.
TEST(Simulate, BotSkillLeftOutPlaysAsTheBotsAlwaysHave) {
    RegisterAllTypes(engine::data::Registry::Global());
    // Erasing a key that is absent does nothing, so one list serves every level file, whichever of
    // the fields it has.
    auto strip = [](nlohmann::json& settings, nlohmann::json& level) {
        if (settings.is_object())
            for (const char* f : {"EnemySkill", "AllySkill", "EnemyDifficulty", "AllyDifficulty"}) settings.erase(f);
        if (level.is_object())
            for (const char* f : {"EnemySkill", "AllySkill", "Difficulty"}) level.erase(f);
    };
    // Builds an edit that strips every skill field and then gives both sides `skill` in the
    // settings. Levels stay stripped, so none of them carries a skill of its own. The inner lambda
    // captures by copy because `skill` is a parameter that is gone once this call returns.
    auto with = [&](nlohmann::json skill) {
        return [=](nlohmann::json& settings, nlohmann::json& level) {
            strip(settings, level);
            if (settings.is_object()) {
                // A fresh copy, since the captured value is const inside the lambda and the null
                // below is filled in from the settings at hand.
                nlohmann::json s = skill;
                // A null WindUpSeconds stands for the settings' own BotRotationSpeedToHook, or 0.3
                // if that is absent. contains() must come first: s["WindUpSeconds"] on a skill
                // without the field would insert a null, which would then be filled in, and the
                // aiming skill would gain a field it meant to leave out.
                if (s.contains("WindUpSeconds") && s["WindUpSeconds"].is_null())
                    s["WindUpSeconds"] = settings.value("BotRotationSpeedToHook", 0.3);
                settings["EnemySkill"] = s;
                settings["AllySkill"] = s;
            }
        };
    };
    CopyAssetsWith(Scratch("absent-assets"), strip);
    CopyAssetsWith(Scratch("neutral-assets"), with({{"AimChance", 0},
                                                    {"AimErrorDegrees", 12},
                                                    {"ReactionSeconds", 0.3},
                                                    {"WindUpSeconds", nullptr},
                                                    {"CooldownSeconds", 0}}));
    CopyAssetsWith(Scratch("aiming-assets"), with({{"AimChance", 0.9}, {"AimErrorDegrees", 5}}));

    engine::log::SetSilent(true);
    // Plays level 2 with the same three seeds on whichever asset copy is named, so the results of
    // two calls can be compared index by index. The matches' data goes to a separate directory,
    // apart from the assets.
    auto play = [](const std::string& assets) {
        app::MatchSetup setup = ShippedGame();
        setup.common.assetsDir = Scratch(assets);
        std::vector<app::MatchPlan> plan;
        for (std::uint64_t i = 0; i < 3; ++i) plan.push_back({2, app::MatchSeed(31, i)});
        return app::PlayMatches(setup, plan, 3, Scratch("skill-" + assets));
    };
    const auto absent = play("absent-assets"), neutral = play("neutral-assets"), aiming = play("aiming-assets");
    engine::log::SetSilent(false);
    for (const char* dir : {"absent-assets", "neutral-assets", "aiming-assets"}) fs::remove_all(Scratch(dir));
    bool changed = false;
    for (std::size_t i = 0; i < absent.size(); ++i) {
        EXPECT_TRUE(absent[i].failure.empty()) << absent[i].failure;
        EXPECT_EQ(app::MatchJson(neutral[i]), app::MatchJson(absent[i]));
        // Both lists come from the same levels and seeds, so a difference lies in how the match
        // went. One changed match out of three is enough.
        changed = changed || !(aiming[i] == absent[i]);
    }
    EXPECT_TRUE(changed) << "bots that aim play other matches";
}

// The first level of a new install: the pilot taps the terms of service and the tutorial away.
TEST(Simulate, ANewInstallGetsPastTheTermsAndTheTutorial) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    // Level 0 with the Idle pilot: even a pilot that leaves the player standing has to clear the
    // dialogs, or the match would not get going and last the 30 seconds asked for below.
    const auto r = app::PlayMatch(ShippedGame(app::PilotKind::Idle), 0, 3, Scratch("first"));
    engine::log::SetSilent(false);
    fs::remove_all(Scratch("first"));
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_GT(r.seconds, 30.0);
}

TEST(Simulate, ThePilotSteersThroughTheJoystickAndLiftsToThrow) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    app::MatchSetup setup = ShippedGame();
    app::SimulatedMatch match(setup, 2, 21, Scratch("steer"));
    engine::World* world = match.world();
    ASSERT_NE(world, nullptr);
    // Until the countdown ends nobody steers.
    while (match.Step() && !(GameRoot::Instance() && GameRoot::Instance()->GameCanStarted)) {
    }
    // Fetched again and checked because the loop above also ends when Step returns false, with or
    // without a game root.
    GameRoot* root = GameRoot::Instance();
    ASSERT_NE(root, nullptr);
    const FloatingJoystick* stick = root->Joystick.get();
    ASSERT_NE(stick, nullptr);
    bool pressed = false, steered = false, lifted = false;
    // The three flags latch, so each event has to be seen in just one of up to 600 frames.
    // `lifted` needs an earlier press: a stick that is merely untouched at the start does not
    // count.
    for (int frame = 0; frame < 600 && match.Step(); ++frame) {
        pressed = pressed || stick->IsPressed;
        steered = steered || glm::length(stick->Direction()) > 0.9f;  // a full deflection, as a finger
        lifted = lifted || (pressed && !stick->IsPressed);
    }
    engine::log::SetSilent(false);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(steered);
    EXPECT_TRUE(lifted);
}

// Steady play looks nothing up: from two seconds into play (everyone spawned) to the level's end,
// no frame of the game or of the pilot finds objects or components by type, tag or name.
TEST(Simulate, SteadyMatchFramesScanNothing) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    app::MatchSetup setup = ShippedGame();
    // Any lookup the checks made during a step would land in the same world-wide count and be
    // taken for the game's.
    setup.checkInvariants = false;  // the game's own frames
    app::SimulatedMatch match(setup, 3, 5, Scratch("scans"));
    engine::World* world = match.world();
    ASSERT_NE(world, nullptr);
    // Negative means play has not started yet; otherwise it is the world time of the first frame
    // seen with GameCanStarted set.
    double playingSince = -1.0;
    std::int64_t steadyFrames = 0, scanningFrames = 0, firstScanningFrame = -1;
    std::uint64_t scans = 0;
    for (bool more = true; more;) {
        // Decided before the step, from the clock as the frame begins, so the count taken next
        // covers the whole of a steady frame.
        const bool steady = playingSince >= 0.0 && world->clock().time - playingSince > 2.0;
        const std::uint64_t before = world->scanCount();
        more = match.Step();
        const GameRoot* root = GameRoot::Instance();
        // Decided after the step, so the frame that leaves GameState is left out along with what
        // follows it: building the result screen may look things up.
        const bool ended =
            !more || (root && root->stateMachine && root->stateMachine->currentState() != GameRoot::States::GameState);
        if (steady && !ended) {
            const std::uint64_t made = world->scanCount() - before;
            ++steadyFrames;
            scans += made;
            scanningFrames += made > 0;
            if (made && firstScanningFrame < 0) firstScanningFrame = world->frameCount();
        }
        if (playingSince < 0.0 && root && root->GameCanStarted) playingSince = world->clock().time;
    }
    engine::log::SetSilent(false);
    fs::remove_all(Scratch("scans"));
    // Guards the zero below from being reached with few or no frames counted. At 60 frames a
    // second, 2500 frames are about 42 seconds.
    EXPECT_GT(steadyFrames, 2500) << "most of a minute of play";
    EXPECT_EQ(scans, 0u) << scanningFrames << " of " << steadyFrames << " steady frames scanned, the first frame "
                         << firstScanningFrame;
}

// A headless match never opens SDL2 (engine/sdl/sdl_on_demand.h): no window, sound device or
// controller, so none of the libraries a window needs is loaded.
TEST(Simulate, AHeadlessMatchOpensNoPlatformLibrary) {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    app::MatchSetup setup = ShippedGame();
    app::SimulatedMatch match(setup, 3, 5, Scratch("platform"));
    ASSERT_NE(match.world(), nullptr);
    for (int frame = 0; frame < 900 && match.Step(); ++frame) {  // the start-up scene, then play
    }
    engine::log::SetSilent(false);
    fs::remove_all(Scratch("platform"));
    // Shows that the frames above got as far as play, without which finding SDL not loaded would
    // say little.
    EXPECT_TRUE(GameRoot::Instance() && GameRoot::Instance()->GameCanStarted) << "the match is in play";
    EXPECT_FALSE(engine::sdl::Loaded());
}

TEST(SimulateReport, LinesJsonAndSummary) {
    // The fields are positional: level, seed, failure, won, place, the player side's score, the
    // enemies' score, knock-outs, seconds and the time of the first score.
    app::MatchResult win{3, 42, "", true, 1, 5, 3, 8, 60.0, 4.5, false, ""};
    // The -1.0 stands for no first-score time, which the summary has to leave out of its mean.
    app::MatchResult loss{3, 43, "", false, 3, 1, 6, 7, 60.0, -1.0, false, ""};
    app::MatchResult broken{5, 44, "frame 9 (0.15 s into the match): 2 crowns are visible (at most one may be)"};
    EXPECT_EQ(app::MatchLine(win),
              "level 3  seed 42  win   place 1  score 5-3  knock-outs 8  (replay: --level 3 --replay 42)");
    EXPECT_EQ(app::MatchLine(loss),
              "level 3  seed 43  loss  place 3  score 1-6  knock-outs 7  (replay: --level 3 --replay 43)");
    EXPECT_EQ(app::MatchLine(broken),
              "level 5  seed 44  FAILED: frame 9 (0.15 s into the match): 2 crowns are visible (at most one may be)"
              "  (replay: --level 5 --replay 44)");
    // Compared as text, so the order of the keys and the printing of numbers are fixed too, not
    // just the values.
    EXPECT_EQ(app::MatchJson(win), R"({"level":3,"seed":42,"result":"win","place":1,"score":{"player_side":5,)"
                                   R"("enemies":3},"knock_outs":8,"seconds":60.0,"first_score_seconds":4.5})");
    EXPECT_EQ(nlohmann::json::parse(app::MatchJson(broken))["error"], broken.failure);

    // The two matches of level 3 are kept apart by the one of level 5, so grouping must go by
    // level and not by runs of neighbours.
    const auto summary = app::Summarise({loss, broken, win});
    ASSERT_EQ(summary.size(), 2u);
    EXPECT_EQ(summary[0].level, 3) << "levels are numbered from 0, as play --level and the level files";
    EXPECT_EQ(summary[0].matches, 2);
    EXPECT_DOUBLE_EQ(summary[0].winRate, 0.5);
    EXPECT_DOUBLE_EQ(summary[0].meanPlace, 2.0);
    EXPECT_DOUBLE_EQ(summary[0].meanPlayerSideScore, 3.0);
    // 8 and 7 knock-outs over two matches of 60 seconds: 15 in 2 minutes.
    EXPECT_DOUBLE_EQ(summary[0].knockOutsPerMinute, 7.5);
    // Counting the loss's -1.0 would give (4.5 - 1.0) / 2 = 1.75.
    EXPECT_DOUBLE_EQ(summary[0].meanFirstScoreSeconds, 4.5) << "of the matches with a score";
    EXPECT_EQ(summary[1].failed, 1);
    // The enemies' 3 and 6 points over the same 2 minutes.
    EXPECT_DOUBLE_EQ(summary[0].enemyScorePerMinute, 4.5);
    const std::string table = app::SummaryTable(summary, "casual");
    // Takes the rows up to and including the newline before the first blank line. If there is no
    // blank line, npos + 1 wraps to 0 and the empty text fails the comparison. Level 5 has just a
    // failed match, so its means print as zeros and its first score as a dash.
    EXPECT_EQ(table.substr(0, table.find("\n\n") + 1),
              "pilot: casual\n"
              "level  matches  failed  win rate  mean place  player side  enemies  knock-outs/min  enemies' k-o/min  "
              "first score (s)\n"
              "    3        2       0     50.0%        2.00         3.00     4.50            7.50              4.50  "
              "           4.50\n"
              "    5        1       1      0.0%        0.00         0.00     0.00            0.00              0.00  "
              "              -\n");
    // Under it, what each column means, one line each.
    for (const char* column : {"failed", "win rate", "mean place", "player side", "enemies", "knock-outs/min",
                               "enemies' k-o/min", "first score (s)"})
        EXPECT_NE(table.find(std::string("\n") + column + "  "), std::string::npos) << column;
    EXPECT_EQ(nlohmann::json::parse(app::SummaryJson(summary, "casual"))["pilot"], "casual");
}

}  // namespace
