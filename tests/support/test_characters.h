#pragma once
// Stand-in characters for the hook's tests: a victim and two attack states that only record
// what a hook head did to them. The real characters (the player, the bots) implement the same
// interfaces; these let a test pit any tag against any other without a state machine.

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/line_renderer.h"
#include "game/hook/hook_controller.h"
#include "test_world.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace testing_support {

// Records the capture steps it is asked to do; a Bot one hangs itself at the bots' offset as a
// bot does.
struct TestVictim : HookVictim {
    Kind kind = Kind::Bot;
    int hooked = 0;                               // hooked triggers fired
    int died = 0;                                 // die triggers fired
    std::vector<std::string>* journal = nullptr;  // when set, each capture step appends its name

    Kind hookVictimKind() const override { return kind; }
    void BeforeHookedTrigger(HookController&) override {
        Note("before trigger");
        if (kind == Kind::Bot) placement().SetLocalPosition({0.0f, 0.25f, 0.0f});
    }
    void FireHookedTrigger() override {
        Note("hooked trigger");
        ++hooked;
        IsHooked = true;
    }
    void AfterHookedTrigger(HookController&) override { Note("after trigger"); }
    void Note(const char* step) {
        if (journal) journal->push_back(step);
    }
    void FireDieTrigger() override { ++died; }
};

// Counts the SomethingHooked raises it is told of.
struct TestThrower : HookThrower {
    int told = 0;
    TestThrower() {
        SomethingHooked.Subscribe([this] { ++told; });
    }
    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) override {}
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override { return nullptr; }
};

// A character: its root (tag, victim, capsule of radius 0.45 and height 2 standing on the
// floor), a body (RootGO) with a hidden crown tagged "Crown", and a hook mount 1 unit up and
// 0.55 ahead carrying the rope, with the hook head on it. The head reports to `playerEvent` or
// `botEvent` as the side rules choose. Its start runs at the next frame.
struct TestCharacter {
    engine::SceneObject* root = nullptr;
    TestVictim* victim = nullptr;
    engine::CapsuleCollider* collider = nullptr;
    engine::SceneObject* crown = nullptr;
    HookController* head = nullptr;
    engine::render::LineRenderer* rope = nullptr;
    TestThrower* playerEvent = nullptr;
    TestThrower* botEvent = nullptr;
};

inline TestCharacter MakeTestCharacter(TestWorld& t, const std::string& tag, glm::vec3 position, float yawDegrees,
                                       HookVictim::Kind kind = HookVictim::Kind::Bot) {
    engine::World::ConstructionScope scope(t.world);
    TestCharacter c;
    c.root = &t.Create(tag);
    c.root->SetTag(tag);
    c.root->placement().SetPosition(position);
    c.root->placement().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    c.victim = &c.root->AddComponent<TestVictim>();
    c.victim->kind = kind;
    c.collider = &c.root->AddComponent<engine::CapsuleCollider>();
    c.collider->center = {0.0f, 1.0f, 0.0f};
    c.collider->radius = 0.45f;
    c.collider->height = 2.0f;
    c.playerEvent = &c.root->AddComponent<TestThrower>();
    c.botEvent = &c.root->AddComponent<TestThrower>();
    auto& body = t.Create("Body", c.root);
    c.victim->RootGO = body.handle();
    c.crown = &t.Create("Crown", &body);
    c.crown->SetTag("Crown");
    c.crown->SetActive(false);
    auto& mount = t.Create("HookMount", c.root);
    mount.placement().SetLocalPosition({0.0f, 1.0f, 0.55f});
    c.rope = &mount.AddComponent<engine::render::LineRenderer>();
    auto& hook = t.Create("Hook", &mount);
    c.head = &hook.AddComponent<HookController>();
    c.head->RopeRenderer = engine::HandleTo(c.rope);
    c.head->_playerAttackState = engine::HandleTo<HookThrower>(c.playerEvent);
    c.head->_botAttackState = engine::HandleTo<HookThrower>(c.botEvent);
    return c;
}

}  // namespace testing_support
