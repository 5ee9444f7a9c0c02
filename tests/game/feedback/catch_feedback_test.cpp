// What a catch shows, driven straight through the world's CatchEvents: the feed (newest on top,
// the player's lines standing out, fading out), the victim's flash, the camera shake (only for
// the player's catches, never with MotionEffects off), the "+1" over the thrower, the crown
// banner and the arrow to the catcher while the player is dragged; and all of it with the
// player's reduced motion.

#include "game/feedback/catch_feedback.h"
#include "engine/core/services.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/hook/catch_events.h"
#include "game/settings/player_settings_store.h"
#include "game/settings/settings.h"
#include "scratch_dir.h"
#include "test_characters.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using engine::ui::Label;

// Both pointers are borrowed: the world owns the objects. The flash is read from the body's
// renderer, while the events take the root.
struct Character {
    engine::SceneObject* root;
    engine::render::MeshRenderer* body;
};

class CatchFeedbackTest : public ::testing::Test {
  protected:
    // Builds the scene the feedback needs by hand: a camera at rest, three feed rows, a banner, an
    // arrow and one "+1" outside the HUD object. The handles are all set before the first step, so
    // no frame runs with half the wiring done.
    void SetUp() override {
        tw.world.System<engine::ui::UiSystem>().SetScreenSize({1280, 720});
        engine::SceneObject& cam = tw.Create("Main Camera");
        cam.placement().SetPosition(kCameraRest);
        cam.AddComponent<engine::render::Camera>();
        engine::SceneObject& hud = tw.Create("Catch");
        for (int i = 0; i < 3; ++i) rows[i] = &tw.Create("Feed", &hud).AddComponent<Label>();
        banner = &tw.Create("Banner", &hud).AddComponent<Label>();
        engine::SceneObject& arrowObject = tw.Create("Arrow", &hud);
        arrowObject.AddComponent<engine::ui::UiRect>();
        arrow = &arrowObject.AddComponent<Label>();
        plusOne = &tw.Create("PlusOne").AddComponent<Label>();
        feedback = &hud.AddComponent<CatchFeedback>();
        // The order of pushing fixes the order on screen: the tests expect the newest line in
        // rows[0] and older ones further down.
        for (Label* row : rows) feedback->feedRows.push_back(engine::HandleTo(row));
        feedback->banner = engine::HandleTo(banner);
        feedback->arrow = engine::HandleTo(arrow);
        feedback->plusOnes = {plusOne->object().handle()};
        tw.Step();
    }

    // The tag, not the name, tells the sides apart. Everyone starts at z = 5, so a test in which a
    // position matters has to move its characters after this call. RootGO leads to the child with
    // the renderer, which is where the tests look for the flash.
    Character Make(const char* name, const char* tag) {
        engine::SceneObject& root = tw.Create(name);
        root.SetTag(tag);
        root.placement().SetPosition({0, 0, 5});
        engine::SceneObject& body = tw.Create("Body", &root);
        auto& renderer = body.AddComponent<engine::render::MeshRenderer>();
        root.AddComponent<testing_support::TestVictim>().RootGO = body.handle();
        return {&root, &renderer};
    }
    CatchEvents& events() { return tw.world.System<CatchEvents>(); }
    glm::vec3 camera() { return cameraObject()->placement().position(); }
    // Looks the main camera up afresh on each call and does not check for null, so it needs the
    // camera made in SetUp.
    engine::SceneObject* cameraObject() { return engine::render::Camera::Main(tw.world)->object().handle().get(); }

    // The tests compare with this value exactly. No test here moves the camera from it, so a
    // difference is the shake.
    static constexpr glm::vec3 kCameraRest{0, 20, -12};
    testing_support::TestWorld tw;
    Label* rows[3] = {};
    Label* banner = nullptr;
    Label* arrow = nullptr;
    Label* plusOne = nullptr;
    CatchFeedback* feedback = nullptr;
};

TEST_F(CatchFeedbackTest, TheFeedShowsTheNewestLineOnTopThePlayersInTheirColourAndFadesOut) {
    Character ada = Make("Ada", "Enemy"), ufo = Make("Ufo", "Allies"), player = Make("Player", "Player");
    events().Caught.Invoke(*ada.root, *ufo.root);
    // Labels are read after a step, once the feedback has had a frame in which to draw what the
    // event told it.
    tw.Step();
    EXPECT_EQ(rows[0]->text(), "Ada hooked Ufo");
    EXPECT_FLOAT_EQ(rows[0]->color().a, 1.0f);
    // Green is the one channel compared, here and for the player's line below. The two checks tell
    // the colours apart as long as lineColor and playerLineColor differ in green.
    EXPECT_EQ(rows[0]->color().g, feedback->lineColor.g);
    EXPECT_FLOAT_EQ(rows[1]->color().a, 0.0f) << "nothing on the second row yet";

    events().Caught.Invoke(*player.root, *ada.root);
    tw.Step();
    EXPECT_EQ(rows[0]->text(), "Player hooked Ada");
    EXPECT_EQ(rows[0]->color().g, feedback->playerLineColor.g) << "the player's own line stands out";
    EXPECT_EQ(rows[1]->text(), "Ada hooked Ufo");

    // The two lines are one step apart in age. At 0.9 of feedSeconds both are still in the feed
    // and the older one must be further into its fade.
    tw.StepSeconds(feedback->feedSeconds * 0.9);
    EXPECT_GT(rows[0]->color().a, 0.0f);
    EXPECT_LT(rows[1]->color().a, rows[0]->color().a) << "the older line fades first";
    // Together with the wait above this makes 1.1 times feedSeconds, past the end of both lines.
    tw.StepSeconds(feedback->feedSeconds * 0.2);
    EXPECT_FLOAT_EQ(rows[0]->color().a, 0.0f);
    EXPECT_FLOAT_EQ(rows[1]->color().a, 0.0f);
}

TEST_F(CatchFeedbackTest, TheCameraShakesOnlyForThePlayersCatchesAndTheVictimFlashes) {
    Character ada = Make("Ada", "Enemy"), ufo = Make("Ufo", "Allies"), player = Make("Player", "Player");
    events().Caught.Invoke(*ada.root, *ufo.root);
    bool moved = false;
    // The camera is looked at in each of the 20 frames, not once at the end, because a shake that
    // had already died down would leave it at rest again. The steps also give the victim's flash
    // time to finish before the colour check.
    for (int i = 0; i < 20; ++i, tw.Step()) moved |= camera() != kCameraRest;
    EXPECT_FALSE(moved) << "a catch between bots leaves the camera still";
    EXPECT_FLOAT_EQ(ufo.body->color.x, 1.0f) << "its flash is over";

    events().Caught.Invoke(*ada.root, *player.root);
    tw.Step();
    EXPECT_NE(camera(), kCameraRest) << "the player is caught: a shake";
    // The body's colour rests at 1, so a value above 1.5 is a brightening and not a mere tint.
    EXPECT_GT(player.body->color.x, 1.5f) << "a white flash on the caught body";
    tw.StepSeconds(feedback->shakeSeconds + 0.1);
    // Exact equality matters: the shake has to take its whole offset back, or small remainders
    // would add up over many catches.
    EXPECT_EQ(camera(), kCameraRest) << "back where the rig put it";
    EXPECT_FLOAT_EQ(player.body->color.x, 1.0f);
}

TEST_F(CatchFeedbackTest, WithMotionEffectsOffTheCameraNeverMovesAndNothingFlashes) {
    auto settings = std::make_shared<GameSettings>();
    settings->MotionEffects = false;
    // Prefer is static, so the choice outlives this test's world. The call with nullptr at the end
    // takes it back for the tests that follow.
    GameSettings::Prefer(settings);
    Character ada = Make("Ada", "Enemy"), player = Make("Player", "Player");
    // The player is once the thrower and once the victim, so both ways of setting off a shake are
    // covered. The second catch is the newer one and gives the feed its top line.
    events().Caught.Invoke(*player.root, *ada.root);
    events().Caught.Invoke(*ada.root, *player.root);
    for (int i = 0; i < 30; ++i) {
        tw.Step();
        ASSERT_EQ(camera(), kCameraRest) << "frame " << i;
        ASSERT_FLOAT_EQ(ada.body->color.x, 1.0f);
    }
    EXPECT_EQ(rows[0]->text(), "Ada hooked Player") << "the feed still tells";
    GameSettings::Prefer(nullptr);
}

TEST_F(CatchFeedbackTest, APlusOneRisesOverTheThrowerAtTheKnockOutAndTheCrownHasItsBanner) {
    Character player = Make("Player", "Player"), ada = Make("Ada", "Enemy");
    player.root->placement().SetPosition({2, 0, 3});
    // The catch comes first because KnockedOut names only the victim. The "+1" belongs to the
    // thrower, and the thrower is named here.
    events().Caught.Invoke(*player.root, *ada.root);
    tw.Step();
    EXPECT_FLOAT_EQ(plusOne->color().a, 0.0f) << "not before the point";
    events().KnockedOut.Invoke(*ada.root);
    tw.Step();
    const float first = plusOne->object().placement().position().y;
    EXPECT_GT(plusOne->color().a, 0.5f);
    // The thrower stands at x = 2 and the victim at x = 0, so this tells the two apart.
    EXPECT_NEAR(plusOne->object().placement().position().x, 2.0f, 1e-5f) << "over the thrower";
    EXPECT_GE(first, feedback->plusOneHeight);
    tw.StepSeconds(feedback->plusOneSeconds * 0.5);
    EXPECT_GT(plusOne->object().placement().position().y, first) << "rising";
    // Half the time and then 0.6 of it add up to 1.1 times plusOneSeconds, so the label must have
    // faded out completely.
    tw.StepSeconds(feedback->plusOneSeconds * 0.6);
    EXPECT_FLOAT_EQ(plusOne->color().a, 0.0f);

    events().CrownTaken.Invoke(*ada.root);
    tw.Step();
    EXPECT_EQ(banner->text(), "Ada takes the crown!");
    EXPECT_FLOAT_EQ(banner->color().a, 1.0f);
    // The second crown replaces the text while the first banner is still up. For the player the
    // line says "You", not the object's name.
    events().CrownTaken.Invoke(*player.root);
    tw.Step();
    EXPECT_EQ(banner->text(), "You take the crown!");
    tw.StepSeconds(feedback->bannerSeconds + 0.1);
    EXPECT_FLOAT_EQ(banner->color().a, 0.0f);
}

TEST_F(CatchFeedbackTest, WithReducedMotionNothingShakesOrFlashesThePlusOneStaysLowAndTheBannerFadesIn) {
    const std::filesystem::path dir = testing_support::ScratchDir("catch-feedback-reduced");
    std::filesystem::remove_all(dir);
    engine::Preferences preferences(dir / "preferences.json");
    PlayerSettingsStore store(preferences);
    // Makes the store the one the game finds as a service. It is declared after the store and
    // therefore ends before it, so the service never points at a destroyed store.
    engine::ServiceScope<PlayerSettingsStore> scope(store);
    // Changes one field in a copy of the current settings, so the others keep their values.
    PlayerSettings chosen = store.current();
    chosen.reducedMotion = true;
    store.Set(chosen);

    Character player = Make("Player", "Player"), ada = Make("Ada", "Enemy");
    events().Caught.Invoke(*ada.root, *player.root);
    events().Caught.Invoke(*player.root, *ada.root);
    for (int i = 0; i < 30; ++i) {
        tw.Step();
        ASSERT_EQ(camera(), kCameraRest) << "frame " << i;
        ASSERT_FLOAT_EQ(ada.body->color.x, 1.0f);
        ASSERT_FLOAT_EQ(player.body->color.x, 1.0f);
    }
    events().KnockedOut.Invoke(*ada.root);
    tw.Step();
    const float first = plusOne->object().placement().position().y;
    float highest = first;
    // Keeps the greatest height over 70 frames, since the peak need not fall on the last one. It
    // is then held against half of plusOneRise, the full rise.
    for (int i = 0; i < 70; ++i, tw.Step()) highest = std::max(highest, plusOne->object().placement().position().y);
    EXPECT_GT(highest, first) << "it still rises";
    EXPECT_LT(highest - first, feedback->plusOneRise * 0.5f) << "but stays low";

    events().CrownTaken.Invoke(*ada.root);
    tw.Step();
    EXPECT_LT(banner->color().a, 0.5f) << "the banner does not cut in";
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(banner->color().a, 1.0f) << "it has faded in";
    // Half a second has already passed, so a further bannerSeconds goes beyond the banner's end.
    tw.StepSeconds(feedback->bannerSeconds);
    EXPECT_FLOAT_EQ(banner->color().a, 0.0f);
    std::filesystem::remove_all(dir);
}

TEST_F(CatchFeedbackTest, WhileThePlayerIsDraggedAnArrowAtTheEdgePointsAtTheCatcher) {
    Character player = Make("Player", "Player"), ada = Make("Ada", "Enemy");
    // From 20 up and 12 back, a pitch of 59 degrees meets the ground near z = 0, as 20 / tan(59)
    // is about 12. The player at z = 5 is therefore in view while the catcher is not.
    cameraObject()->placement().SetRotation(glm::quat(glm::radians(glm::vec3(59, 0, 0))));
    ada.root->placement().SetPosition({-30, 0, 5});  // far to the left, off the screen
    events().Caught.Invoke(*ada.root, *player.root);
    tw.Step();
    EXPECT_FLOAT_EQ(arrow->color().a, 1.0f);
    EXPECT_EQ(arrow->text(), "\u2190\nAda") << "pointing left, with the catcher's name";
    const auto* rect = arrow->object().GetComponent<engine::ui::UiRect>();
    EXPECT_LT(rect->anchoredPosition().x, 0.0f) << "on the left edge";
    // A phone's notch on the left: the arrow stops at the safe area's edge (its layer fills the
    // safe area, so the place is measured from the safe area's middle).
    tw.world.System<engine::ui::UiSystem>().SetSafeInsets({.left = 100, .bottom = 0, .right = 0, .top = 0});
    tw.Step();
    // The screen is 1280 wide and the inset takes 100, so half of the rest is 590. The arrow sits
    // arrowMargin inside that, on the negative side because x counts from the middle.
    EXPECT_NEAR(rect->anchoredPosition().x, -(590.0f - feedback->arrowMargin), 1.0f) << "half the safe width in";
    // The player's knock-out ends the drag, and the arrow has to go with it although the catcher
    // is still off the screen.
    events().KnockedOut.Invoke(*player.root);
    tw.Step();
    EXPECT_FLOAT_EQ(arrow->color().a, 0.0f);
}

}  // namespace
