// ComponentSingleton: the first registered component stays registered, a second is destroyed,
// and a destroyed one reads as none.

#include "game/match/component_singleton.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

struct Solo : ComponentSingleton<Solo> {};

TEST(ComponentSingleton, TheFirstStaysRegisteredAndADestroyedOneReadsAsNone) {
    testing_support::TestWorld w;
    auto& first = w.Create("first").AddComponent<Solo>();
    auto& secondObject = w.Create("second");
    secondObject.AddComponent<Solo>();
    w.Step();
    EXPECT_EQ(Solo::Instance(), &first);
    EXPECT_EQ(secondObject.GetComponent<Solo>(), nullptr);  // the component went, its object stays
    w.world.Destroy(first.object());
    w.Step();
    EXPECT_EQ(Solo::Instance(), nullptr);
    auto& third = w.Create("third").AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &third);
}

}  // namespace
