// Lookups by type through the component types: a class's per-frame hooks known from its
// declaration (overridden at any access level, or inherited), lookups of the class itself, of a
// base and of an interface beside Component, and the scans each lookup counts.

#include "engine/core/component_type.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace {

// Deliberately not a Component, so finding it takes a cast across to another base of the object.
struct Hits {
    virtual ~Hits() = default;
    virtual int hits() const = 0;
};

class Nothing : public engine::Component {};
class Framed : public engine::Component {
  protected:
    void OnFrame() override { ++frames; }

  public:
    int frames = 0;
};
// The override is private here, protected in Framed and public in PublicPhysics; knowing the hooks
// must not depend on being able to call them from outside.
class PrivateLate : public engine::Component {
    void OnLateFrame() override {}
};
struct PublicPhysics : engine::Component {
    void OnPhysicsStep() override {}
};
// Declares no hook of its own, so its frame hook can only be known through Framed. With two bases,
// its Hits part may sit at another address than its Component part, which is why the tests compare
// against a static_cast.
class FramedChild : public Framed, public Hits {
  public:
    int hits() const override { return 1; }
};

using engine::ComponentType;

TEST(ComponentType, KnowsTheHooksAClassImplements) {
    struct Case {
        const ComponentType& type;
        bool physics, frame, late;
    };
    const Case cases[] = {
        {ComponentType::Of<Nothing>(), false, false, false},
        {ComponentType::Of<Framed>(), false, true, false},
        {ComponentType::Of<PrivateLate>(), false, false, true},
        {ComponentType::Of<PublicPhysics>(), true, false, false},
        {ComponentType::Of<FramedChild>(), false, true, false},  // inherited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.index());
        EXPECT_EQ(c.type.Implements(engine::kPhysicsStepHook), c.physics);
        EXPECT_EQ(c.type.Implements(engine::kFrameHook), c.frame);
        EXPECT_EQ(c.type.Implements(engine::kLateFrameHook), c.late);
    }
    // Inheriting the same hooks does not make two classes share a type entry.
    EXPECT_NE(ComponentType::Of<Framed>().index(), ComponentType::Of<FramedChild>().index());
}

TEST(ComponentType, LooksUpAClassItsBasesAndItsInterfacesAndCountsScans) {
    engine::World world;
    engine::SceneObject& o = world.CreateObject("o");
    o.AddComponent<Nothing>();
    FramedChild& child = o.AddComponent<FramedChild>();
    // Taken after the setup, so that only the lookups below are counted.
    const std::uint64_t before = world.scanCount();
    EXPECT_EQ(o.GetComponent<FramedChild>(), &child);
    EXPECT_EQ(o.GetComponent<Framed>(), &child);                    // a base
    EXPECT_EQ(o.GetComponent<Hits>(), static_cast<Hits*>(&child));  // an interface beside Component
    EXPECT_EQ(o.GetComponent<PublicPhysics>(), nullptr);
    EXPECT_EQ(o.GetComponent<Framed>(), &child);  // the answer is kept, and the same
    EXPECT_EQ(world.FindObjectOfType<Hits>(), static_cast<Hits*>(&child));
    EXPECT_EQ(world.FindObjectsOfType<engine::Component>().size(), 2u);
    // Five GetComponent calls and two world searches make 7: the lookup that finds nothing and the
    // repeated one count like the others.
    EXPECT_EQ(world.scanCount() - before, 7u);
}

TEST(ComponentType, TheFrameLoopVisitsWhatImplementsAHookInCreationOrder) {
    engine::World world;
    engine::SceneObject& o = world.CreateObject("o");
    Framed& first = o.AddComponent<Framed>();
    o.AddComponent<Nothing>();
    FramedChild& second = o.AddComponent<FramedChild>();
    world.Tick(0.02f);
    // Removes a component that comes earlier in the visiting order, between ticks. The later one
    // must be neither skipped nor visited twice, so its count is 1 + 1 + 1 = 3 after three ticks.
    world.Destroy(first);
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(second.frames, 3);
    const std::uint64_t before = world.scanCount();
    // Hooks are run from what the world already knows, so a tick must leave the scan count
    // untouched.
    world.Tick(0.02f);
    EXPECT_EQ(world.scanCount(), before) << "a frame looks nothing up";
}

}  // namespace
