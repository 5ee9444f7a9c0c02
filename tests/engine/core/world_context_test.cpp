// The world context: slots belong to one world, and the thread's current world follows the rules
// of world_context.h (made, ticked, around a handler, scoped, gone).

#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/core/world.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Counter {
    int value = 0;
};

// Records which world is current while its frame handler runs.
class SeesCurrent : public engine::Component {
  public:
    engine::World* seen = nullptr;

  protected:
    void OnFrame() override { seen = engine::CurrentWorld(); }
};

TEST(WorldContext, SlotsAreMadeOnFirstUseAndBelongToOneWorld) {
    engine::World a;
    engine::World b;
    EXPECT_EQ(a.context().FindSlot<Counter>(), nullptr);
    a.context().Slot<Counter>().value = 3;
    EXPECT_EQ(a.context().Slot<Counter>().value, 3) << "the same slot on the next use";
    EXPECT_EQ(b.context().FindSlot<Counter>(), nullptr);
    EXPECT_EQ(b.context().Slot<Counter>().value, 0) << "value-initialised";
}

TEST(WorldContext, TheCurrentWorldIsTheOneMadeTickedOrRunningAHandler) {
    engine::World a;
    EXPECT_EQ(engine::CurrentWorld(), &a);
    auto b = std::make_unique<engine::World>();
    EXPECT_EQ(engine::CurrentWorld(), b.get()) << "made";
    a.Tick(0.02f);
    EXPECT_EQ(engine::CurrentWorld(), &a) << "ticked, and it stays current after the frame";
    {
        engine::CurrentWorldScope scope(*b);
        EXPECT_EQ(engine::CurrentWorld(), b.get());
    }
    EXPECT_EQ(engine::CurrentWorld(), &a) << "a scope puts back the world current before";

    // A handler of b runs with b current, even inside a's frame, and a is current again after it.
    auto& sees = b->CreateObject("o").AddComponent<SeesCurrent>();
    b->Tick(0.02f);
    EXPECT_EQ(sees.seen, b.get());
    a.MakeCurrent();
    b.reset();
    EXPECT_EQ(engine::CurrentWorld(), &a) << "a gone world is never current";
}

TEST(WorldContext, AGoneWorldHandsBackToTheWorldCurrentBeforeIt) {
    engine::World outer;
    engine::World other;
    outer.MakeCurrent();
    { engine::World scratch; }  // as a data check builds one in the middle of a frame of `outer`
    EXPECT_EQ(engine::CurrentWorld(), &outer);
}

TEST(WorldContext, StaticsReachTheCurrentWorldsState) {
    auto first = std::make_unique<engine::World>();
    engine::random::Seed(5);
    const int fromFirst = engine::random::Range(0, 1000000);
    int preferences = 0;
    engine::Services::Set(&preferences);
    {
        engine::World second;
        EXPECT_EQ(engine::Services::Find<int>(), nullptr) << "the second world has no services of the first";
        engine::random::Seed(5);
        EXPECT_EQ(engine::random::Range(0, 1000000), fromFirst) << "its own source, seeded alike";
    }
    EXPECT_EQ(engine::Services::Find<int>(), &preferences);
    first.reset();
    EXPECT_EQ(engine::CurrentWorld(), nullptr);
    EXPECT_EQ(engine::Services::Find<int>(), nullptr) << "no world: the thread's own context, which no world saw";
}

}  // namespace
