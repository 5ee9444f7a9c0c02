/*
 * Checks that a handle follows the life of its target: it and its copies read empty once the
 * target is destroyed, it converts to base types, and it compares by target. Targets are destroyed
 * outside a frame, where they go at once, so the handles can be checked on the next line. The
 * death test needs a build with assertions and is skipped otherwise.
 */
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

struct Thing : engine::Component {};
struct Base : engine::Component {};
struct Derived : Base {};

TEST(Handle, ReadsEmptyOnceTheTargetIsDestroyed) {
    testing_support::TestWorld t;
    auto& parent = t.Create("parent");
    auto& child = t.Create("child", &parent);
    auto& thing = child.AddComponent<Thing>();
    engine::Handle<engine::SceneObject> hp = parent.handle(), hc = child.handle();
    engine::Handle<Thing> ht = engine::HandleTo(thing);
    engine::Handle<engine::SceneObject> copy = hc;
    EXPECT_TRUE(hp && hc && ht && copy);
    t.world.Destroy(parent);  // takes the subtree with it
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(ht);
    EXPECT_FALSE(copy);
    EXPECT_EQ(ht.get(), nullptr);
    EXPECT_TRUE(ht == nullptr);
}

TEST(Handle, ConvertsToABaseTypeAndComparesByTarget) {
    testing_support::TestWorld t;
    auto& d = t.Create().AddComponent<Derived>();
    engine::Handle<Base> b = engine::HandleTo(d);
    // Converts a second time, from an already converted handle.
    engine::Handle<engine::Component> c = b;
    EXPECT_EQ(b.get(), &d);
    EXPECT_EQ(c.get(), &d);
    EXPECT_TRUE(engine::Handle<Base>(engine::HandleTo(d)) == b);
    EXPECT_FALSE(engine::Handle<Base>() == b);
}

}  // namespace

namespace {

// Builds with assertions only (the debug and asan presets).
TEST(HandleDeathTest, DereferencingAHandleWhoseTargetIsGoneAsserts) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out of this build";
#else
    testing_support::TestWorld t;
    auto& object = t.Create("gone");
    engine::Handle<Thing> handle = engine::HandleTo(object.AddComponent<Thing>());
    t.world.Destroy(object);
    EXPECT_DEATH((void)handle->object(), "dereferencing a handle whose target is gone");
    // A handle that never had a target fails with the same message as one that lost it.
    EXPECT_DEATH((void)*engine::Handle<Thing>(), "dereferencing a handle whose target is gone");
#endif
}

}  // namespace
