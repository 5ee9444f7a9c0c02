#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

// Writes every handler it receives into a shared journal, as "name:Handler".
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    int Count(const std::string& s) const { return static_cast<int>(std::count(lines.begin(), lines.end(), s)); }
};

class Recorder : public engine::Component {
  public:
    Recorder(Journal& j, std::string name) : journal(j), name(std::move(name)) {}
    Journal& journal;
    std::string name;
    std::function<void(Recorder&)> onFrame;

  protected:
    void OnCreated() override { journal.Add(name + ":Created"); }
    void OnEnabled() override { journal.Add(name + ":Enabled"); }
    void OnStart() override { journal.Add(name + ":Start"); }
    void OnPhysicsStep() override { journal.Add(name + ":Physics"); }
    void OnFrame() override {
        journal.Add(name + ":Frame");
        if (onFrame) onFrame(*this);
    }
    void OnLateFrame() override { journal.Add(name + ":Late"); }
    void OnDisabled() override { journal.Add(name + ":Disabled"); }
    void OnDestroyed() override { journal.Add(name + ":Destroyed"); }
    void OnQuit() override { journal.Add(name + ":Quit"); }
};

TEST(Lifecycle, HandlersRunInFrameLoopOrder) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& o = t.Create("a");
    o.AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Created", "a:Enabled"}));
    j.lines.clear();
    t.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Start", "a:Physics", "a:Frame", "a:Late"}));
    j.lines.clear();
    t.Step();  // start only once
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Physics", "a:Frame", "a:Late"}));
    j.lines.clear();
    t.world.Quit();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Quit"}));
}

TEST(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNextFrame) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& spawner = t.Create("spawner").AddComponent<Recorder>(j, "s");
    spawner.onFrame = [&](Recorder& self) {
        auto& child = self.world().CreateObject("late");
        child.AddComponent<Recorder>(j, "late");
        self.onFrame = nullptr;
    };
    t.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"s:Created", "s:Enabled", "s:Start", "s:Physics", "s:Frame",
                                                 "late:Created", "late:Enabled", "s:Late"}));
    j.lines.clear();
    t.Step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"late:Start", "s:Physics", "late:Physics", "s:Frame", "late:Frame",
                                                 "s:Late", "late:Late"}));
}

TEST(Lifecycle, InactiveObjectGetsNoHandlersUntilActivated) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& parent = t.Create("p");
    parent.SetActive(false);
    auto& child = t.Create("c", &parent);
    child.AddComponent<Recorder>(j, "c");
    t.Step(2);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    t.Step();
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"c:Created", "c:Enabled", "c:Start", "c:Physics", "c:Frame", "c:Late"}));
}

TEST(Lifecycle, DisablingAComponentStopsHandlersAndReenablingDoesNotStartAgain) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& r = t.Create().AddComponent<Recorder>(j, "r");
    t.Step();
    r.SetEnabled(false);
    t.Step();
    r.SetEnabled(true);
    t.Step();
    EXPECT_EQ(j.Count("r:Start"), 1);
    EXPECT_EQ(j.Count("r:Frame"), 2);
    EXPECT_EQ(j.Count("r:Disabled"), 1);
    EXPECT_EQ(j.Count("r:Enabled"), 2);
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& a = t.Create("a").AddComponent<Recorder>(j, "a");
    auto& b = t.Create("b").AddComponent<Recorder>(j, "b");
    auto handle = engine::HandleTo(b);
    a.onFrame = [&](Recorder& self) {
        self.world().Destroy(b.object());
        EXPECT_TRUE(handle);  // still there until the frame ends
        self.onFrame = nullptr;
    };
    t.Step();
    EXPECT_FALSE(handle);
    // Once marked, b gets no further handlers but disable and destroy, in that order.
    EXPECT_EQ(j.Count("b:Frame"), 0);
    EXPECT_EQ(j.Count("b:Destroyed"), 1);
    const auto disabled = std::find(j.lines.begin(), j.lines.end(), "b:Disabled");
    const auto destroyed = std::find(j.lines.begin(), j.lines.end(), "b:Destroyed");
    EXPECT_LT(disabled, destroyed);
}

TEST(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& o = t.Create("o");
    auto& r1 = o.AddComponent<Recorder>(j, "r1");
    o.AddComponent<Recorder>(j, "r2");
    auto h1 = engine::HandleTo(r1);
    auto ho = o.handle();
    t.world.Destroy(r1);  // outside a frame: at once
    EXPECT_FALSE(h1);
    EXPECT_TRUE(ho);
    ASSERT_EQ(o.components().size(), 1u);
    t.Step();
    EXPECT_EQ(j.Count("r2:Frame"), 1);
    EXPECT_EQ(j.Count("r1:Destroyed"), 1);
}

TEST(Lifecycle, FindsByTypeAndTag) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    auto& a = t.Create("a");
    a.SetTag("Enemy");
    auto& b = t.Create("b");
    b.SetTag("Enemy");
    b.AddComponent<Recorder>(j, "rb");
    EXPECT_EQ(t.world.FindObjectsWithTag("Enemy").size(), 2u);
    b.SetActive(false);
    EXPECT_EQ(t.world.FindObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(t.world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(t.world.FindObjectOfType<Recorder>(/*includeInactive=*/true), nullptr);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, ConstructionScopeDefersHandlersUntilEverythingIsBuilt) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    Recorder* second = nullptr;
    {
        engine::World::ConstructionScope scope(t.world);
        auto& root = t.Create("root");
        root.AddComponent<Recorder>(j, "root");
        auto& child = t.Create("child", &root);
        second = &child.AddComponent<Recorder>(j, "child");
        EXPECT_TRUE(j.lines.empty());
        second->name = "child*";  // a field set after AddComponent is in place at OnCreated
    }
    EXPECT_EQ(j.lines, (std::vector<std::string>{"root:Created", "root:Enabled", "child*:Created", "child*:Enabled"}));
}

class Thrower : public engine::Component {
  protected:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

TEST(Lifecycle, AnExceptionInAHandlerIsLoggedAndTheLoopGoesOn) {
    Journal j;  // outlives the world: destruction handlers write to it
    TestWorld t;
    engine::log::Capture capture;
    t.Create("bad").AddComponent<Thrower>();
    t.Create("good").AddComponent<Recorder>(j, "good");
    t.Step();
    EXPECT_EQ(j.Count("good:Frame"), 1);
    EXPECT_TRUE(capture.contains("error: Thrower.OnFrame on 'bad' threw: boom"));
}

}  // namespace

namespace {

// A component that destroys itself in its creation handler (a second singleton does this).
struct SelfDestroying : engine::Component {
    void OnCreated() override { world().Destroy(*this); }
    void OnEnabled() override { enabled = true; }
    bool enabled = false;
};

TEST(Lifecycle, DestroyingItselfWhileBeingAddedOutsideAFrameIsSafe) {
    testing_support::TestWorld w;
    auto& object = w.Create("host");
    auto& c = object.AddComponent<SelfDestroying>();
    EXPECT_FALSE(c.enabled);  // still valid to read: freed at the end of the next frame
    EXPECT_EQ(w.world.FindObjectOfType<SelfDestroying>(), nullptr);
    auto handle = engine::HandleTo(c);
    w.Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(object.GetComponent<SelfDestroying>(), nullptr);
}

}  // namespace

namespace {
// A system that, like the replay recorder with the user interface, holds a system it found when
// it was made and reaches it again as it goes.
struct Underneath : engine::WorldSystem {
    explicit Underneath(engine::World&) {}
    ~Underneath() override { alive = false; }
    bool alive = true;
    int hooked = 0;
};
struct OnTop : engine::WorldSystem {
    explicit OnTop(engine::World& world) : world_(world) { ++world.System<Underneath>().hooked; }
    ~OnTop() override {
        Underneath* under = world_.FindSystem<Underneath>();
        foundAliveAtTeardown = under && under->alive;
        if (under) --under->hooked;
    }
    engine::World& world_;
    static inline bool foundAliveAtTeardown = false;
};
}  // namespace

TEST(Lifecycle, SystemsGoLastMadeFirstAndTheirTeardownStillFindsTheOnesBefore) {
    {
        engine::World world;
        world.System<OnTop>();  // makes Underneath first
    }
    EXPECT_TRUE(OnTop::foundAliveAtTeardown);
}
