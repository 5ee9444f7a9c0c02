// The posed body with the shipped clips (animations/poses/character.json): the walk's phase
// follows the distance walked at any speed, a body that stops shows the idle pose, a body that
// appears pops in past its size (and, with the player's reduced motion, only grows to it), and, drawn,
// the legs are in different places at two phases and a wind-up (towards its heading) looks
// different from standing idle.

#include "game/animations/body_poser.h"
#include "engine/animation/animator.h"
#include "engine/animation/register_animation.h"
#include "engine/core/services.h"
#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/render/headless_context.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "game/animations/register_body_pose.h"
#include "game/settings/player_settings_store.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

using engine::render::MeshPart;
using engine::render::PrimitiveKind;

namespace {

// Metres walked in one full cycle of both legs. With kDt a frame covers 0.05 m at 3 m/s, so a
// stride takes 32 frames; at 6 m/s it covers 0.1 m and takes 16. Both divide evenly, so the poses
// compared fall on the same phase.
constexpr float kStride = 1.6f;
constexpr float kDt = 1.0f / 60.0f;

// Poses bodies in a test world without drawing them. SetUp loads the shipped controller and clips,
// Make builds a character around them, Walk moves it, and Leg reads back one joint matrix for the
// tests to compare.
class BodyPoserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The database reads its files through this registry, so the animation types must be in it
        // before the first Load.
        engine::RegisterAnimationTypes(registry);
        auto controller = db.Load<engine::AnimatorController>("animations/character.json");
        auto clips = db.Load<engine::animation::PoseClips>("animations/poses/character.json");
        // A fatal failure here makes GoogleTest skip the test body, so Make does not run with null
        // clips.
        ASSERT_TRUE(controller.ok()) << controller.error().message;
        ASSERT_TRUE(clips.ok()) << clips.error().message;
        controller_ = controller.value();
        clips_ = clips.value();
    }

    // A character: its root, and under it a body of four parts (torso, right arm, two legs).
    struct Character {
        engine::SceneObject* root;
        engine::Animator* animator;
        engine::render::MeshRenderer* renderer;
    };
    // The root is what Walk moves; the mesh, animator and poser sit on the child body, which
    // follows it. Parts and joints are listed in the same order, so index 2 is legR in both, and
    // Leg depends on that.
    Character Make(const char* name) {
        engine::SceneObject& root = tw.Create(name);
        engine::SceneObject& body = tw.Create("Body", &root);
        auto& filter = body.AddComponent<engine::render::MeshFilter>();
        filter.parts = {
            {PrimitiveKind::Capsule, {0.38f, 0.95f, 0}, {0, 0.98f, 0}, {1, 0, 0, 0}, "torso"},
            {PrimitiveKind::Capsule, {0.1f, 0.62f, 0}, {0.46f, 1.02f, 0}, {1, 0, 0, 0}, "armR"},
            {PrimitiveKind::Capsule, {0.13f, 0.7f, 0}, {0.16f, 0.35f, 0}, {1, 0, 0, 0}, "legR"},
            {PrimitiveKind::Capsule, {0.13f, 0.7f, 0}, {-0.16f, 0.35f, 0}, {1, 0, 0, 0}, "legL"},
        };
        filter.EnsureMesh();
        auto& renderer = body.AddComponent<engine::render::MeshRenderer>();
        auto& animator = body.AddComponent<engine::Animator>();
        animator.controller = controller_;
        animator.Play("IdleState");
        auto& poser = body.AddComponent<BodyPoser>();
        poser.animator = engine::HandleTo(animator);
        poser.clips = clips_;
        // A parent must be listed before its child, so torso precedes armR. The legs have no
        // parent, so a turn of the torso does not carry them. Each leg's point is at height 0.66,
        // above its part's centre at 0.35, so the leg swings from its upper end.
        poser.joints = {{"torso", "", {0, 0.62f, 0}},
                        {"armR", "torso", {0.46f, 1.3f, 0}},
                        {"legR", "", {0.16f, 0.66f, 0}},
                        {"legL", "", {-0.16f, 0.66f, 0}}};
        poser.strideLength = kStride;
        poser.leanPerSpeed = 0.0f;  // the legs alone, whatever the speed
        return {&root, &animator, &renderer};
    }

    // Walks `c` `metres` along +Z at `speed`, one frame at a time.
    void Walk(Character& c, float metres, float speed) {
        // Rounded rather than cut off, because a quotient such as 31.9999 would otherwise lose a
        // frame. Distances should be whole numbers of frames: 0.8 m at 3 m/s is 16 frames of 0.05
        // m.
        const int frames = int(std::lround(metres / (speed * kDt)));
        for (int i = 0; i < frames; ++i) {
            // Only the position changes here; neither the animator nor the poser is told a speed.
            // The move comes before the step, so every step sees one frame's displacement.
            c.root->placement().SetPosition(c.root->placement().position() + glm::vec3(0, 0, speed * kDt));
            tw.Step(1, kDt);
        }
    }
    // Index 2 is legR in Make's list. The matrix is returned by value, so a pose kept from one
    // moment stays unchanged while the body walks on.
    static glm::mat4 Leg(const Character& c) { return c.renderer->jointMatrices()[2]; }

    testing_support::TestWorld tw;
    // Declared before the database, whose initializer takes it; members are initialised in the
    // order of declaration.
    engine::data::Registry registry;
    engine::data::AssetDatabase db{GA_ASSETS_DIR, registry};
    std::shared_ptr<engine::AnimatorController> controller_;
    std::shared_ptr<engine::animation::PoseClips> clips_;
};

// Compares the sixteen elements one by one. The tolerance of 0.002 absorbs the rounding that
// builds up when a walk is added together from many small moves.
bool Near(const glm::mat4& a, const glm::mat4& b, float eps = 2e-3f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps) return false;
    return true;
}

TEST_F(BodyPoserTest, TheWalkPhaseFollowsTheDistanceWalkedAtAnySpeedAndStandingStillIsIdle) {
    Character slow = Make("Slow"), fast = Make("Fast");
    slow.animator->Play("WalkState");
    fast.animator->Play("WalkState");
    // One step in the walking state before any movement, so the walk starts from a body that has
    // already been posed once.
    tw.Step(1, kDt);
    Walk(slow, kStride, 3.0f);
    const glm::mat4 slowAtStride = Leg(slow);
    Walk(slow, kStride / 2, 3.0f);
    EXPECT_FALSE(Near(slowAtStride, Leg(slow))) << "half a stride on, the other leg leads";
    Walk(slow, kStride / 2, 3.0f);
    EXPECT_TRUE(Near(slowAtStride, Leg(slow))) << "two strides: the same pose again";
    // The fast body has stood in the walking state through the 64 frames the slow one walked.
    // Matching after a single stride therefore also shows that time spent standing adds nothing to
    // the phase.
    Walk(fast, kStride, 6.0f);
    EXPECT_TRUE(Near(slowAtStride, Leg(fast))) << "one stride is one cycle at 3 and at 6 m/s";

    // Still in the walking state, but not moving: the idle pose (legs at rest).
    tw.Step(60, kDt);
    // The state name has not changed, so it is the lack of movement that brings back the idle
    // pose. The identity matrix below means the leg is exactly where the mesh put it.
    EXPECT_EQ(fast.animator->currentState(), "WalkState");
    EXPECT_TRUE(Near(Leg(fast), glm::mat4(1.0f)));
}

TEST_F(BodyPoserTest, ABodyThatAppearsPopsPastItsSizeUnlessThePlayerReducedMotion) {
    const std::filesystem::path file = testing_support::ScratchDir("body-poser-pop") / "preferences.json";
    // Settings left by an earlier run would change what the store starts with, so the file is
    // removed before it is opened.
    std::filesystem::remove(file);
    engine::Preferences preferences(file);
    PlayerSettingsStore store(preferences);
    // Offers the store as a service while the scope lives. Being declared last, it is destroyed
    // before the store and the preferences that the store refers to.
    engine::ServiceScope<PlayerSettingsStore> scope(store);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        PlayerSettings chosen = store.current();
        chosen.reducedMotion = reduced;
        // The setting is stored before the body is made, so the body appears under the chosen
        // motion. Each pass makes a new character, since the pop belongs to appearing.
        store.Set(chosen);
        Character c = Make(reduced ? "Calm" : "Lively");
        // The legs have no idle keys: their matrix is the body's scale alone.
        float largest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            tw.Step(1, kDt);
            // The length of a matrix's first column is the scale along x, whatever the rotation.
            // The largest value is kept because the overshoot is over by the time the 30 frames
            // (half a second) end.
            largest = std::max(largest, glm::length(glm::vec3(Leg(c)[0])));
        }
        EXPECT_NEAR(glm::length(glm::vec3(Leg(c)[0])), 1.0f, 1e-3f) << "at its size once the pop is over";
        if (reduced)
            EXPECT_LE(largest, 1.0f + 1e-3f) << "no overshoot";
        else
            EXPECT_GT(largest, 1.05f) << "an overshoot that reads as a pop";
    }
    std::filesystem::remove_all(file.parent_path());
}

TEST(BodyRigData, ARigAndAMeshAreCheckedForDesigners) {
    // The process number in the path keeps two runs at the same time from deleting each other's
    // files.
    const auto root = std::filesystem::temp_directory_path() / ("ga_rig_" + std::to_string(::getpid())) / "assets";
    std::filesystem::create_directories(root);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load. It holds four separate mistakes: the joints a to h already make eight and the
    // ninth box names none, arm comes before its parent, torso is listed twice, and chest is not a
    // joint.
    std::ofstream(root / "body.json") << R"({ "type": "Template", "root": { "name": "Body", "components": [
        { "type": "MeshFilter", "parts": [
          { "primitive": "Box", "joint": "a" }, { "primitive": "Box", "joint": "b" }, { "primitive": "Box", "joint": "c" },
          { "primitive": "Box", "joint": "d" }, { "primitive": "Box", "joint": "e" }, { "primitive": "Box", "joint": "f" },
          { "primitive": "Box", "joint": "g" }, { "primitive": "Box", "joint": "h" }, { "primitive": "Box" } ] },
        { "type": "BodyPoser", "torsoJoint": "chest", "joints": [
          { "name": "arm", "parent": "torso" }, { "name": "torso" }, { "name": "torso" } ] } ] } })";
    engine::data::Registry registry;
    engine::RegisterAnimationTypes(registry);
    engine::render::RegisterRenderTypes(registry);
    RegisterBodyPoseTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    auto t = db.Load<engine::data::Template>("body.json");
    ASSERT_FALSE(t.ok());
    const std::string& m = t.error().message;
    // All four messages are looked for in one error, so loading must go on collecting after the
    // first mistake.
    for (const char* expected : {
             "/parts: expected parts that name at most 8 joints",
             "/joints/0/parent: expected the name of a joint listed before this one",
             "/joints/2/name: expected a joint name not used before",
             "/torsoJoint: expected the name of one of the joints",
         })
        EXPECT_NE(m.find(expected), std::string::npos) << expected << "\n" << m;
    std::filesystem::remove_all(root.parent_path());
}

// ---- drawn ----

class BodyPoserPixels : public BodyPoserTest {
  protected:
    // The base set-up runs first because Make needs its clips. Without a graphics context the
    // tests are skipped rather than failed; the renderer is then still null, which TearDown's
    // reset accepts.
    void SetUp() override {
        BodyPoserTest::SetUp();
        auto ctx = engine::render::HeadlessContext::Create();
        if (!ctx) GTEST_SKIP() << ctx.error().message;
        context = std::move(*ctx);
        auto r = engine::render::Renderer::Create(context->gl(), GA_TEST_FONT);
        ASSERT_TRUE(r) << r.error().message;
        renderer = std::move(*r);
        ASSERT_TRUE(renderer->UseOffscreenTarget(160, 160));
    }
    // The renderer works through the context's GL functions, so it is released while the context
    // still exists.
    void TearDown() override { renderer.reset(); }

    // The body seen from its front-right, close up.
    std::vector<std::uint8_t> Frame() {
        // The camera is fixed in the world and does not follow the character.
        const auto camera = engine::render::CameraView::LookAt({3.0f, 1.6f, 3.0f}, {0, 0.9f, 0}, 50.0f);
        renderer->Render(tw.world.FindSystem<engine::render::RenderScene>(), camera, {}, nullptr);
        return renderer->ReadPixels();
    }
    // Counts pixels, stepping four bytes at a time and comparing the first channel alone. A
    // difference must exceed 30 of 255, so slight shading changes do not count. Both pictures must
    // have the same size, as the loop runs over the first.
    static int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) n += std::abs(int(a[i]) - int(b[i])) > 30 ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::render::HeadlessContext> context;
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(BodyPoserPixels, TheLegsAreInDifferentPlacesAtTwoPhasesOfTheWalk) {
    Character c = Make("Walker");
    c.animator->Play("WalkState");
    tw.Step(1, kDt);
    // 2.0 m at 0.05 m a frame is 40 frames; the 0.8 m that follows is 16 more.
    Walk(c, kStride * 1.25f, 3.0f);  // a quarter into the cycle: one leg ahead
    const auto quarter = Frame();
    Walk(c, kStride * 0.5f, 3.0f);  // three quarters: the other
    const auto threeQuarters = Frame();
    c.root->placement().SetPosition({0, 0, 0});  // the same place for both pictures
    EXPECT_GT(Differing(quarter, threeQuarters), 100);
}

TEST_F(BodyPoserPixels, AWindUpLooksDifferentFromIdleAndTurnsToItsHeading) {
    Character c = Make("Bot");
    // Half a second lets the appearing pop finish, so the idle picture shows the body at its
    // normal size.
    tw.Step(30, kDt);
    const auto idle = Frame();
    c.animator->SetFloat("Heading", 0.0f);
    c.animator->Play("WindUpState");
    tw.Step(30, kDt);
    const auto windUp = Frame();
    EXPECT_GT(Differing(idle, windUp), 100) << "the arm goes back, the body coils";
    // The heading is set before the state is played again, and again 30 frames pass, so the two
    // wind-up pictures are taken equally long after Play and differ in their heading.
    c.animator->SetFloat("Heading", 60.0f);
    c.animator->Play("WindUpState");
    tw.Step(30, kDt);
    EXPECT_GT(Differing(windUp, Frame()), 50) << "the torso turns ahead towards a throw to the side";
}

}  // namespace
