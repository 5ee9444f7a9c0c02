// The hook head on stand-in characters: who may catch whom, what a capture does and in which
// order, and what hides a character from the sweep.

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "test_characters.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <memory>

namespace {

using testing_support::MakeTestCharacter;
using testing_support::TestCharacter;
using Kind = HookVictim::Kind;

// The thrower stands at the origin facing +Z: its head is at (0, 1, 0.55) and sweeps to
// z = 0.55 + 1 + 0.35 = 1.9: a character at z = 1.8 (its capsule's front at 1.35) is in reach, one
// at z = 2.4 (front at 1.95) is not.
constexpr float kInReach = 1.8f;

struct HookTest : testing::Test {
    testing_support::TestWorld t;

    // The controller kind follows from the tag, so a thrower is always a consistent character.
    // Mismatched tags and kinds are tried on the victim's side only.
    TestCharacter Thrower(const std::string& tag, float yaw = 0.0f) {
        return MakeTestCharacter(t, tag, {0, 0, 0}, yaw, tag == "Player" ? Kind::Player : Kind::Bot);
    }
    // The victim is turned by 180 degrees to face a thrower that looks along +Z. Tag and kind are
    // separate arguments so that a case can make them disagree.
    TestCharacter Victim(const std::string& tag, glm::vec3 at, Kind kind) {
        return MakeTestCharacter(t, tag, at, 180.0f, kind);
    }
    // Starts everything, then lets the head sweep for `steps` physics steps.
    void Throw(HookController& head, int steps = 1) {
        t.Step();
        // Set only after the first step, so no sweep runs before everything has started. Nothing
        // in the tests clears it again, which is why later steps can still catch without another
        // Throw.
        head.CanHook = true;
        t.Step(steps);
    }
};

// A thrower has two events, one for the player's attack state and one for a bot's. This names the
// one that must hear of the catch.
enum class Told { Nobody, PlayerAttack, BotAttack };

struct SideCase {
    const char* name;
    const char* thrower;
    const char* hit;
    Kind hitKind;
    Told told;  // Nobody: the hit is ignored
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.name; }

class SideRules : public HookTest, public testing::WithParamInterface<SideCase> {};

TEST_P(SideRules, DecideWhoIsCaughtAndWhichAttackStateHears) {
    const SideCase& c = GetParam();
    TestCharacter thrower = Thrower(c.thrower);
    TestCharacter victim = Victim(c.hit, {0, 0, kInReach}, c.hitKind);
    // Read before the throw, because a capture makes the victim a child of the head and may move
    // it.
    const glm::vec3 touchedAt = victim.root->placement().position();
    Throw(*thrower.head);

    const bool caught = c.told != Told::Nobody;
    EXPECT_EQ(victim.victim->hooked, caught ? 1 : 0);
    EXPECT_EQ(thrower.playerEvent->told, c.told == Told::PlayerAttack ? 1 : 0);
    EXPECT_EQ(thrower.botEvent->told, c.told == Told::BotAttack ? 1 : 0);
    // Target and parent have to agree: both are set by a catch, and both stay empty when the hit
    // is ignored.
    EXPECT_EQ(thrower.head->Target.get(), caught ? victim.root : nullptr);
    EXPECT_EQ(victim.root->placement().parent(), caught ? &thrower.head->placement() : nullptr);
    if (!caught) return;
    if (c.hitKind == Kind::Bot) {
        // A bot hangs at the bots' offset below the head.
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(victim.root->placement().localPosition(), glm::vec3(0, 0.25f, 0), 1e-5f)));
    } else {
        // The player stays where it was touched.
        EXPECT_TRUE(glm::all(glm::epsilonEqual(victim.root->placement().position(), touchedAt, 1e-4f)));
    }
}

// The player and the allies form one side, the enemies the other, and a catch needs a thrower and
// a victim from different sides. Which event hears it depends on the thrower alone: PlayerAttack
// for "Player", BotAttack for the rest. The names become part of the test names, so they may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Tags, SideRules,
    testing::Values(SideCase{"PlayerCatchesEnemy", "Player", "Enemy", Kind::Bot, Told::PlayerAttack},
                    SideCase{"PlayerIgnoresAlly", "Player", "Allies", Kind::Bot, Told::Nobody},
                    SideCase{"PlayerIgnoresPlayer", "Player", "Player", Kind::Player, Told::Nobody},
                    SideCase{"AllyCatchesEnemy", "Allies", "Enemy", Kind::Bot, Told::BotAttack},
                    SideCase{"AllyIgnoresPlayer", "Allies", "Player", Kind::Player, Told::Nobody},
                    SideCase{"AllyIgnoresAlly", "Allies", "Allies", Kind::Bot, Told::Nobody},
                    SideCase{"EnemyCatchesPlayer", "Enemy", "Player", Kind::Player, Told::BotAttack},
                    SideCase{"EnemyCatchesAlly", "Enemy", "Allies", Kind::Bot, Told::BotAttack},
                    SideCase{"EnemyIgnoresEnemy", "Enemy", "Enemy", Kind::Bot, Told::Nobody},
                    SideCase{"UntaggedIsScenery", "Enemy", "Untagged", Kind::Bot, Told::Nobody},
                    SideCase{"AnyOtherTagIsIgnored", "Enemy", "Crown", Kind::Bot, Told::Nobody},
                    // A character tag over the wrong kind of controller is not a character.
                    SideCase{"PlayerTagOnABotIsIgnored", "Enemy", "Player", Kind::Bot, Told::Nobody},
                    SideCase{"EnemyTagOnAPlayerIsIgnored", "Player", "Enemy", Kind::Player, Told::Nobody}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HookTest, ACaptureTellsTheThrowerFirstThenAttachesThenRunsTheVictimsSteps) {
    TestCharacter thrower = Thrower("Enemy");
    TestCharacter victim = Victim("Allies", {0, 0, kInReach}, Kind::Bot);
    std::vector<std::string> journal;
    victim.victim->journal = &journal;
    // The callback looks at the head and the victim at the very moment of the event. If the target
    // or the parent were already set, it would write "told late" and the journal would not match.
    thrower.botEvent->SomethingHooked.Subscribe([&] {
        journal.push_back(thrower.head->Target || victim.root->placement().parent() ? "told late" : "thrower told");
    });
    Throw(*thrower.head);
    EXPECT_EQ(journal, (std::vector<std::string>{"thrower told", "before trigger", "hooked trigger", "after trigger"}));
}

TEST_F(HookTest, HoldingAVictimStopsTheSweepUntilTheTargetIsCleared) {
    TestCharacter thrower = Thrower("Enemy");
    TestCharacter first = Victim("Allies", {0, 0, kInReach}, Kind::Bot);
    Throw(*thrower.head);
    ASSERT_EQ(first.victim->hooked, 1);
    // A second ally in reach (the first hangs on the head, out of the way: it is the thrower's now).
    TestCharacter second = Victim("Allies", {0, 0, kInReach}, Kind::Bot);
    // Three steps with a free enemy in reach give the head several chances, so a count of 0 means
    // that it is not sweeping and not that it was too early.
    t.Step(3);
    EXPECT_EQ(second.victim->hooked, 0) << "CanHook is still set, but a victim is held";
    // Clearing the target is all it takes: CanHook was left set, so the very next step sweeps and
    // catches the second victim.
    thrower.head->Target.reset();
    t.Step();
    EXPECT_EQ(second.victim->hooked, 1);
}

TEST_F(HookTest, AVictimAlreadyHookedIsSkippedAndTheHeadKeepsLooking) {
    TestCharacter thrower = Thrower("Enemy");
    TestCharacter victim = Victim("Player", {0, 0, kInReach}, Kind::Player);
    // IsHooked is the state the head checks; `hooked`, read below, counts the captures that really
    // happened. Setting the first by hand leaves the second at 0.
    victim.victim->IsHooked = true;
    Throw(*thrower.head, 3);
    EXPECT_EQ(victim.victim->hooked, 0);
    EXPECT_FALSE(thrower.head->Target);
    victim.victim->IsHooked = false;  // its respawn ended
    t.Step();
    EXPECT_EQ(victim.victim->hooked, 1);
}

TEST_F(HookTest, AnUntaggedWallInFrontHidesTheCharacterForAsLongAsItIsThere) {
    TestCharacter thrower = Thrower("Player");
    TestCharacter victim = Victim("Enemy", {0, 0, kInReach}, Kind::Bot);
    engine::BoxCollider* wall;
    {
        engine::World::ConstructionScope scope(t.world);
        auto& o = t.Create("Wall");
        o.placement().SetPosition({0, 1, 1.1f});
        wall = &o.AddComponent<engine::BoxCollider>();
        // The wall is 0.1 thick around z = 1.1, so it fills 1.05 to 1.15. That lies between the
        // head at 0.55 and the front of the victim's capsule at 1.35, and the sweep meets the wall
        // first.
        wall->size = {4, 2, 0.1f};
    }
    Throw(*thrower.head, 5);
    EXPECT_EQ(victim.victim->hooked, 0);
    // Only the collider goes; the head is still sweeping, so one step is enough. The thrower is
    // told once in all, which shows that the five blocked steps told nobody.
    wall->SetEnabled(false);
    t.Step();
    EXPECT_EQ(victim.victim->hooked, 1);
    EXPECT_EQ(thrower.playerEvent->told, 1);
}

TEST_F(HookTest, TheThrowersOwnCollidersAreLeftOut) {
    TestCharacter thrower = Thrower("Player");
    {
        // A shield of the thrower's own, right in front of its head.
        engine::World::ConstructionScope scope(t.world);
        // Being a child of the thrower's root is what sets the shield apart from a wall. It lies
        // at z = 0.95 to 1.05, also between the head and the victim, and would hide the victim if
        // it were counted.
        auto& shield = t.Create("Shield", thrower.root);
        shield.placement().SetLocalPosition({0, 1, 1.0f});
        shield.AddComponent<engine::BoxCollider>().size = {2, 2, 0.1f};
    }
    TestCharacter victim = Victim("Enemy", {0, 0, kInReach}, Kind::Bot);
    Throw(*thrower.head);
    EXPECT_EQ(victim.victim->hooked, 1);
}

// The sweep follows the direction of flight (the head's world forward), whichever way it faces.
struct DirectionCase {
    const char* name;
    float throwerYaw;
    glm::vec3 victimAt;
    bool caught;
};
void PrintTo(const DirectionCase& c, std::ostream* os) { *os << c.name; }

class SweepDirection : public HookTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(SweepDirection, FollowsTheThrow) {
    const DirectionCase& c = GetParam();
    TestCharacter thrower = Thrower("Player", c.throwerYaw);
    TestCharacter victim = Victim("Enemy", c.victimAt, Kind::Bot);
    Throw(*thrower.head);
    EXPECT_EQ(victim.victim->hooked, c.caught ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Headings, SweepDirection,
                         testing::Values(DirectionCase{"TowardsPlusZAhead", 0.0f, {0, 0, kInReach}, true},
                                         DirectionCase{"TowardsMinusZAhead", 180.0f, {0, 0, -kInReach}, true},
                                         DirectionCase{"TowardsMinusZBehind", 180.0f, {0, 0, kInReach}, false},
                                         DirectionCase{"TowardsPlusXAhead", 90.0f, {kInReach, 0, 0}, true},
                                         DirectionCase{"JustOutOfReach", 0.0f, {0, 0, 2.4f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HookTest, TheRopeRunsFromTheRestPositionToTheHeadAndCollapsesOnRequest) {
    TestCharacter thrower = Thrower("Player");
    t.Step();
    // The rope's points are local: the rest position is zero although the head stands at (0, 1,
    // 0.55) in the world.
    const glm::vec3 rest{0, 0, 0};
    EXPECT_EQ(thrower.head->startLiner, rest);
    thrower.head->placement().SetLocalPosition({0, 0, 3});
    t.Step();
    EXPECT_EQ(thrower.rope->GetPosition(0), rest);
    EXPECT_EQ(thrower.rope->GetPosition(1), glm::vec3(0, 0, 3));
    // Takes effect at once, without a step, and moves only the rope's end: the head itself is
    // still at z = 3.
    thrower.head->RestRopeRenderer();
    EXPECT_EQ(thrower.rope->GetPosition(1), rest);
}

TEST_F(HookTest, ADisabledHeadNeitherSweepsNorDrawsItsRope) {
    TestCharacter thrower = Thrower("Player");
    TestCharacter victim = Victim("Enemy", {0, 0, kInReach}, Kind::Bot);
    t.Step();
    thrower.head->SetEnabled(false);
    // Moving the head makes the rope check count, since a rope that was still drawn would end at z
    // = 0.5. The victim stays within reach from there, so a sweep would catch it as well.
    thrower.head->placement().SetLocalPosition({0, 0, 0.5f});
    Throw(*thrower.head, 3);
    EXPECT_EQ(victim.victim->hooked, 0);
    EXPECT_EQ(thrower.rope->GetPosition(1), glm::vec3(0, 0, 0));
    EXPECT_EQ(thrower.head->ParentTag, "Player");
}

}  // namespace

// Two worlds on one thread, their frames in turn: each knows its own victims by their objects,
// whichever world is current, and one world's end takes only its own.
TEST(HookVictims, TwoWorldsOnOneThreadEachKnowOnlyTheirOwn) {
    // Held by pointer so that this world can be ended in the middle of the test while the second
    // lives on.
    auto first = std::make_unique<testing_support::TestWorld>();
    testing_support::TestWorld second;  // made last: the current world
    const TestCharacter a = MakeTestCharacter(*first, "Enemy", {0, 0, 0}, 0.0f);
    const TestCharacter gone = MakeTestCharacter(*first, "Enemy", {3, 0, 0}, 0.0f);
    const TestCharacter b = MakeTestCharacter(second, "Allies", {0, 0, 0}, 0.0f);
    first->Step();
    second.Step();
    EXPECT_EQ(HookVictim::On(*a.root), a.victim) << "looked up while the other world is current";
    EXPECT_EQ(HookVictim::On(*b.root), b.victim);
    EXPECT_EQ(HookVictim::CountIn(first->world), 2u);
    EXPECT_EQ(HookVictim::CountIn(second.world), 1u);

    first->world.Destroy(*gone.root);
    // The count is read after a step in both worlds, once the destroyed character has had a frame
    // in which to go. From here on the pointers in `gone` must not be used.
    first->Step();
    second.Step();
    EXPECT_EQ(HookVictim::CountIn(first->world), 1u);
    EXPECT_EQ(HookVictim::CountIn(second.world), 1u);

    // Ends the whole first world, victims included. The pointers in `a` dangle after this, so the
    // checks below touch only the second world.
    first.reset();
    second.Step();
    EXPECT_EQ(HookVictim::CountIn(second.world), 1u) << "the other world's end";
    EXPECT_EQ(HookVictim::On(*b.root), b.victim);
}
