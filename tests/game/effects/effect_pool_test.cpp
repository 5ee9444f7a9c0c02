// The world's effect pool: a clone that has switched itself off plays the next effect of its
// template, looking exactly like a new clone; playing clones and templates with components that
// may change during play always get new clones.

#include "game/effects/effect_pool.h"
#include "engine/data/asset_database.h"
#include "engine/data/registry.h"
#include "engine/render/render_types.h"
#include "game/effects/register_effects.h"
#include "test_world.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// A component the pool knows nothing of: its template must never be pooled.
class Wobble : public engine::Component {};

// The two values the tests lean on are the 0.3 s timer, which ends the effect, and the ball's
// position (0, 1, 0), which a replayed clone must show again.
constexpr const char* kFlash = R"({ "type": "Template", "root": { "name": "Flash",
    "components": [ { "type": "TimedDeactivation", "After": 0.3 } ],
    "children": [ { "name": "Ball", "position": [0, 1, 0],
      "components": [ { "type": "MeshFilter", "primitive": "Sphere", "primitiveSize": [0.5, 0, 0] },
                      { "type": "MeshRenderer", "transparent": true } ] } ] } })";

// Has the same timer as the flash, so its clone also ends by itself. What sets it apart for the
// pool is the Wobble component.
constexpr const char* kWobbly = R"({ "type": "Template", "root": { "name": "Wobbly",
    "components": [ { "type": "TimedDeactivation", "After": 0.3 }, { "type": "Wobble" } ] } })";

class EffectPoolTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time from sharing, and deleting,
    // each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ga-effect-pool-" + std::to_string(::getpid()));
    std::unique_ptr<engine::data::AssetDatabase> db;
    testing_support::TestWorld tw;

    // Types are registered before any template is loaded, and in the global registry because the
    // database below is given no registry of its own.
    void SetUp() override {
        auto& r = engine::data::Registry::Global();
        engine::render::RegisterRenderTypes(r);
        RegisterEffectsTypes(r);
        r.Component<Wobble>("Wobble");
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "flash.json") << kFlash;
        std::ofstream(dir / "wobbly.json") << kWobbly;
        db = std::make_unique<engine::data::AssetDatabase>(dir);
        db->MakeCurrent();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Gives null after a failed load, with the failure already recorded under the file's name.
    std::shared_ptr<engine::data::Template> Load(const char* file) {
        auto t = db->Load<engine::data::Template>(file);
        EXPECT_TRUE(t) << file;
        return t ? t.value() : nullptr;
    }
    // The pool belongs to the world, and each test has its own world, so clone counts start from
    // nothing in every test.
    EffectPool& pool() { return tw.world.System<EffectPool>(); }
};

TEST_F(EffectPoolTest, AFinishedCloneIsPlayedAgainAsIfNew) {
    const auto flash = Load("flash.json");
    engine::SceneObject& first = pool().Play(flash, {1, 0, 2});
    tw.StepSeconds(0.1);
    // Something moved and hid the ball meanwhile: the next play must not show that.
    engine::SceneObject& ball = first.placement().children().front()->object();
    ball.placement().SetLocalPosition({5, 5, 5});
    ball.SetActive(false);
    // Together with the 0.1 s above this makes 0.35 s, just past the 0.3 s timer. A clone becomes
    // reusable by being switched off, so the replay below depends on this wait.
    tw.StepSeconds(0.25);
    ASSERT_FALSE(first.activeSelf()) << "the effect switches itself off after 0.3 s";

    engine::SceneObject& again = pool().Play(flash, {-3, 0, 4});
    // The same address and a count of one show that the clone was reused. The checks after it show
    // that the reset reaches into the children: the ball is active again and back at (0, 1, 0)
    // from (5, 5, 5).
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(pool().CloneCount(*flash), 1u);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.placement().position(), glm::vec3(-3, 0, 4));
    EXPECT_TRUE(ball.activeSelf());
    EXPECT_EQ(ball.placement().localPosition(), glm::vec3(0, 1, 0));
    // Its timer runs afresh from this play.
    tw.StepSeconds(0.25);
    // At 0.25 s the effect is still on and at 0.35 s it is off. A timer that kept its old elapsed
    // time would have ended the effect too early.
    EXPECT_TRUE(again.activeSelf());
    tw.StepSeconds(0.1);
    EXPECT_FALSE(again.activeSelf());
}

TEST_F(EffectPoolTest, PlayingClonesAndUnknownComponentsGetNewClones) {
    const auto flash = Load("flash.json");
    engine::SceneObject& a = pool().Play(flash, {0, 0, 0});
    engine::SceneObject& b = pool().Play(flash, {1, 0, 0});
    EXPECT_NE(&a, &b) << "the first is still playing";
    EXPECT_EQ(pool().CloneCount(*flash), 2u);

    const auto wobbly = Load("wobbly.json");
    engine::SceneObject& w = pool().Play(wobbly, {0, 0, 0});
    tw.StepSeconds(0.35);
    ASSERT_FALSE(w.activeSelf());
    // The finished clone still exists, merely switched off, so a different address proves that a
    // new one was made. The count of 0 below shows that the pool does not keep track of such
    // clones at all.
    EXPECT_NE(&pool().Play(wobbly, {0, 0, 0}), &w);
    EXPECT_EQ(pool().CloneCount(*wobbly), 0u);
}

TEST_F(EffectPoolTest, DestroyedClonesLeaveThePool) {
    const auto flash = Load("flash.json");
    engine::SceneObject& first = pool().Play(flash, {0, 0, 0});
    tw.StepSeconds(0.35);
    tw.world.Destroy(first);
    // The count is read after a step, once the world has dealt with the destruction. The pool must
    // not hand out the destroyed clone on the next play.
    tw.Step();
    EXPECT_EQ(pool().CloneCount(*flash), 0u);
    engine::SceneObject& next = pool().Play(flash, {0, 0, 0});
    EXPECT_TRUE(next.activeSelf());
    EXPECT_EQ(pool().CloneCount(*flash), 1u);
}

// Each character reserves its effects as it starts, so that catches in play clone nothing.
TEST_F(EffectPoolTest, ReservedClonesAreSwitchedOffAndServeTheFirstPlays) {
    const auto flash = Load("flash.json");
    pool().Reserve(flash, 2);
    pool().Reserve(flash, 1);  // reservations add up
    ASSERT_EQ(pool().CloneCount(*flash), 3u);
    // Taken after the reservations, so any clone made by a later play would show up as a higher
    // number of objects.
    const std::size_t objects = tw.world.objects().size();
    tw.Step();
    for (const auto& o : tw.world.objects()) EXPECT_FALSE(o->activeInHierarchy()) << o->name();

    // No time passes between the three plays, so none has finished when the next begins and each
    // needs a clone of its own: exactly the three reserved.
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& played = pool().Play(flash, {float(i), 0, 0});
        EXPECT_TRUE(played.activeInHierarchy());
        EXPECT_EQ(played.placement().position(), glm::vec3(i, 0, 0));
        EXPECT_EQ(played.placement().children().front()->object().placement().localPosition(), glm::vec3(0, 1, 0));
    }
    EXPECT_EQ(tw.world.objects().size(), objects) << "the three plays at once used the pre-filled clones";
    EXPECT_EQ(pool().CloneCount(*flash), 3u);

    // The three reserved clones are still playing, so this play raises the count to four, and
    // destroying its clone brings it back to three.
    tw.world.Destroy(pool().Play(flash, {0, 0, 0}));  // a fourth play: a new clone, then gone
    tw.Step();
    // Adding 0 leaves the reserved sum at 2 + 1 = 3, which the pool already holds, so nothing is
    // cloned.
    pool().Reserve(flash, 0);
    EXPECT_EQ(pool().CloneCount(*flash), 3u) << "a later call keeps the sum of the reservations, no more";

    const auto wobbly = Load("wobbly.json");
    pool().Reserve(wobbly, 3);
    EXPECT_EQ(tw.world.objects().size(), objects) << "templates that are not pooled are not pre-filled";
}

TEST_F(EffectPoolTest, PlayEffectAtGoesThroughThePool) {
    const auto flash = Load("flash.json");
    PlayEffectAt(tw.world, flash, {0, 0, 0});
    tw.StepSeconds(0.35);
    PlayEffectAt(tw.world, flash, {0, 0, 0});
    // A null template is accepted and plays nothing, so a caller without an effect needs no check.
    // The count of one shows that the second play reused the first clone, which had ended after
    // 0.3 s.
    PlayEffectAt(tw.world, nullptr, {0, 0, 0});
    EXPECT_EQ(pool().CloneCount(*flash), 1u);
}

}  // namespace
