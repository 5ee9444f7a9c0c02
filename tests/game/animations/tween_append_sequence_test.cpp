/*
 * Exercises a tween component the way designers use it: JSON text is written to a scratch folder,
 * loaded through an asset database and instantiated in a test world, which is then stepped in
 * frames of 0.02 s. Entry and Group assemble the text, Build turns it into a live component, and
 * Run passes the time between checks. Several builds in one test share the world, its tween system
 * and the default click asset, so earlier ones can still be playing when a later one is made. A
 * tween uses its first update to start, which is why many of the times run a frame or more past
 * the durations.
 */
#include "game/animations/tween_append_sequence.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register_ui_types.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Nimbo::Animations::TweenAppendSequence;

// One entry of a group, as designers write it.
std::string Entry(const char* type, const char* change, float duration, float delay = 0, const char* extra = "") {
    // The change vector is passed as JSON text, and extra must begin with its own comma. The ease
    // is linear so that values halfway through a tween can be worked out by hand.
    return std::string(R"({"animType": ")") + type + R"(", "Ease": "Linear", "changeVector": )" + change +
           ", \"duration\": " + std::to_string(duration) + ", \"delay\": " + std::to_string(delay) + extra + "}";
}
// Several entries are passed as one string, joined with commas by the caller.
std::string Group(const std::string& entries) { return R"({"animationsSimultanious": [)" + entries + "]}"; }

// Gives each test its own asset folder, database and world. The aliases further down (RestValues,
// Builds and so on) are this same class and serve to sort the tests into named suites.
class SequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The database below is made without a registry of its own, so the types go into the
        // global one. SetUp runs for every test, so the registration is repeated within one
        // process.
        auto& r = engine::data::Registry::Global();
        engine::ui::RegisterUiTypes(r);
        Nimbo::Animations::RegisterAnimationTypes(r);
        // The test's name keeps the folders apart. The last part must stay "assets", because the
        // load errors checked in BrokenLimitsAreLoadErrors contain it.
        root = testing_support::ScratchDir(std::string("anim-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "assets";
        // Clears what an interrupted run may have left, so a test cannot load an old file.
        fs::remove_all(root.parent_path());
        fs::create_directories(root);
        // Build names this file in each component as the default click animation, so it must exist
        // before the first Build.
        Write("click.json", R"({"type": "AnimationSettingsObject", "_animationsSequence": [)" +
                                Group(Entry("scale", "[1.2, 1.2, 1]", 0.1f)) + "]}");
        db = std::make_unique<engine::data::AssetDatabase>(root);
        db->MakeCurrent();
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // when Load follows.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // A user-interface panel (with an image) under a canvas, or a plain scene object, carrying
    // the component with the given fields. `node` adds members of the object's node.
    TweenAppendSequence& Build(const std::string& fields, bool ui, const std::string& node = "") {
        // The fields are given without a leading comma, which is added here only when there are
        // any; an empty string still yields valid JSON.
        const std::string component = R"({"type": "TweenAppendSequence", "_defaultClickAnim": "click.json")" +
                                      (fields.empty() ? "" : ", " + fields) + "}";
        std::string text;
        if (ui)
            text = R"({"type": "Template", "root": {"name": "Canvas", "components": [{"type": "Canvas"}],
                "children": [{"name": "Panel", )" +
                   node + R"("components": [{"type": "UiRect", "anchoredPosition": [30, 40]}, {"type": "Image"}, )" +
                   component + "]}]}}";
        else
            text = R"({"type": "Template", "root": {)" +
                   (node.find("\"name\"") == std::string::npos ? std::string(R"("name": "Cube", )") : std::string()) +
                   node + R"("components": [)" + component + "]}}";
        // A new file name for each call, so two builds in one test do not read each other's
        // template.
        const std::string file = "t" + std::to_string(count++) + ".json";
        Write(file, text);
        auto loaded = db->Load<engine::data::Template>(file);
        EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
        auto& object = engine::data::Instantiate(t.world, **loaded);
        // Searches below the instantiated object, since in the user-interface case the component
        // is on the Panel while the template's root is the Canvas.
        auto* c = object.GetComponentInChildren<TweenAppendSequence>(true);
        return *c;
    }
    // Steps round(seconds / 0.02) frames.
    void Run(double seconds) { t.Step(static_cast<int>(std::lround(seconds / 0.02))); }
    // For components built with ui set; a plain scene object has no UiRect to read.
    static glm::vec2 Anchored(TweenAppendSequence& s) {
        return s.object().GetComponent<engine::ui::UiRect>()->anchoredPosition();
    }
    // Both halves have effects the tests rely on: disabling completes a running sequence, and
    // enabling puts the object back at rest and, unless it is controlled by script, plays the
    // appear animation again.
    static void Reenable(TweenAppendSequence& s) {
        s.SetEnabled(false);
        s.SetEnabled(true);
    }
    engine::tween::TweenSystem& tweens() { return t.world.System<engine::tween::TweenSystem>(); }

    fs::path root;
    std::unique_ptr<engine::data::AssetDatabase> db;
    // Declared after the database and so destroyed before it: the world's components go first,
    // then the assets they were loaded from.
    testing_support::TestWorld t;
    int count = 0;
};

using RestValues = SequenceTest;

TEST_F(RestValues, AZeroAnchoredPositionIsCapturedAndRestoredOnEachEnable) {
    auto& s = Build(R"("_animationsSequence": [)" + Group(Entry("movement", "[100, 0, 0]", 0.5f)) + "]", true);
    // Already filled in before any frame has run: with no rest position in the fields, the
    // component takes the authored anchored position.
    EXPECT_EQ(s._stdPos, glm::vec3(30, 40, 0));
    Run(0.6);
    EXPECT_EQ(Anchored(s), glm::vec2(100, 0));
    // No frame passes between this and the next check, so the return to rest happens within the
    // enabling call and not through a tween.
    Reenable(s);
    EXPECT_EQ(Anchored(s), glm::vec2(30, 40)) << "back at rest before the appear animation";
    Run(0.6);
    EXPECT_EQ(Anchored(s), glm::vec2(100, 0));
}

TEST_F(RestValues, ADesignerZeroCountsAsUnsetAndARotationAuthoredAt45Returns) {
    // A rest position written as zero cannot be told from one left out, so the authored 5 is used.
    // An object authored elsewhere therefore cannot be given the origin as its rest position this
    // way.
    auto& s = Build(R"("_stdPos": [0, 0, 0], "_animationsSequence": [)" +
                        Group(Entry("movement", "[9, 0, 0]", 0.2f) + "," + Entry("rotation", "[0, 0, 90]", 0.2f)) + "]",
                    false, R"("position": [5, 0, 0], "rotation": [0, 0, 45], )");
    EXPECT_EQ(s._stdPos, glm::vec3(5, 0, 0));
    Run(0.5);
    EXPECT_NEAR(s.placement().localEulerAngles().z, 90.0f, 0.01f);
    // The rotation has no field here at all, yet it returns from 90 to the authored 45, so it is
    // captured like the position.
    Reenable(s);
    EXPECT_NEAR(s.placement().localEulerAngles().z, 45.0f, 0.01f);
    EXPECT_NEAR(s.placement().localPosition().x, 5.0f, 1e-5f);
}

using Builds = SequenceTest;

TEST_F(Builds, AnIncrementalRotationAimsAt90Then180Then270) {
    auto& s = Build(R"("controlableByScript": true, "_animationsSequence": [)" +
                        Group(Entry("rotation", "[0, 0, 90]", 0.1f, 0, R"(, "isIncrimental": true)")) + "]",
                    false);
    // The step of 90 stays the same while the entry's target moves on after each play: the first
    // play aims at 90 and leaves 180, the second leaves 270, the third 360. That last value is
    // what the entry holds after the loop.
    for (float expected : {90.0f, 180.0f, 270.0f}) {
        s.PlayAnim();
        Run(0.2);
        EXPECT_NEAR(s.placement().localEulerAngles().z, expected, 0.01f);
    }
    EXPECT_EQ(s.animationsSequence()[0].animationsSimultanious[0].changeVector, glm::vec3(0, 0, 360));
}

TEST_F(Builds, AColourEntryPlaysOnAnImageAndIsSkippedOnASceneObject) {
    const std::string colour =
        Group(Entry("color", "[0, 0, 0]", 0.2f, 0, R"(, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1])"));
    const std::string fields = R"("controlableByScript": true, "_useDefaultClickAnim": false, "_clickAnim": )" +
                               colour + R"(, "_animationsSequence": [)" + colour + "]";
    auto& panel = Build(fields, true);
    auto& image = *panel.object().GetComponent<engine::ui::Image>();
    panel.ClickAnim();
    EXPECT_EQ(image.color(), (engine::Color{1, 0, 0, 1})) << "the start colour at once";
    Run(0.3);
    EXPECT_EQ(image.color(), (engine::Color{0, 0, 1, 1}));

    auto& cube = Build(fields, false);
    t.Step();  // the empty sequences of both components end
    // A zero baseline. Without it, a tween left over from the panel could not be told from one
    // started by the cube.
    ASSERT_EQ(tweens().activeCount(), 0);
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one list.
    for (auto play : {+[](TweenAppendSequence& s) { s.ClickAnim(); }, +[](TweenAppendSequence& s) { s.PlayAnim(); },
                      +[](TweenAppendSequence& s) { s.PlayAnim(0); }}) {
        play(cube);
        EXPECT_EQ(tweens().activeCount(), 0);
    }
}

TEST_F(Builds, ARestartEntryReplaysTheAppearAnimationAndNumberedPlaysIgnoreIt) {
    // The restart entry has a delay of 1 s and a duration of 2 s, and the replay comes after both,
    // at 3 s. The scale grows for the first second and then rests at 2.
    const std::string groups =
        R"("_animationsSequence": [)" +
        Group(Entry("scale", "[2, 2, 2]", 1.0f) + "," + Entry("restartAnim", "[0, 0, 0]", 2, 1)) + "]";
    auto& s = Build(groups, false);
    Run(2.9);
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 2.0f);
    // At 3.1 s the replay is about 0.1 s old, so the scale is near 1.1, well below the limit of
    // 1.5. The same holds at 6.1 s, after the second replay.
    Run(0.2);  // 3 s after the build: back to rest, growing again
    EXPECT_LT(s.placement().localScale().x, 1.5f);
    Run(2.7);
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 2.0f);
    Run(0.3);
    EXPECT_LT(s.placement().localScale().x, 1.5f) << "and again 3 s after the replay";

    auto& numbered = Build(R"("controlableByScript": true, "hasScale": true, )" + groups, false);
    numbered.PlayAnim(0);
    // Had the entry been obeyed, a replay from 3 s would be halfway at this point and the scale
    // about 1.5.
    Run(3.5);
    EXPECT_FLOAT_EQ(numbered.placement().localScale().x, 2.0f) << "no replay";
}

TEST_F(Builds, ARestartEntryStopsReplayingWhileTheComponentIsDisabled) {
    auto& s = Build(R"("_animationsSequence": [)" +
                        Group(Entry("scale", "[2, 2, 2]", 1.0f) + "," + Entry("restartAnim", "[0, 0, 0]", 2, 1)) + "]",
                    false);
    Run(2.0);
    s.SetEnabled(false);
    // Set after disabling, so whatever disabling does to the scale cannot overwrite this marker. A
    // replay would move it away from 5.
    s.placement().SetLocalScale({5, 5, 5});
    Run(4.0);  // the replay was due 3 s after the build
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 5.0f) << "no replay while disabled";
}

TEST_F(Builds, TheFirstAppearIsJoinedIntoTheSequenceAndLaterOnesPlayOnTheirOwn) {
    // Joined: the movement starts after both delays (0.5 + 0.5) and its endless loop plays once.
    auto& s = Build(R"("_animationsSequence": [)" +
                        Group(Entry("scale", "[2, 2, 2]", 0.5f, 0.5f) + "," +
                              Entry("movement", "[100, 0, 0]", 0.5f, 0.5f, R"(, "loopsAmoungt": -1)")) +
                        "]",
                    true);
    // 51 frames: one to start and 50 that make 1.0 s, exactly the sum of the two delays.
    Run(1.02);
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 2.0f);
    EXPECT_NEAR(Anchored(s).x, 30.0f, 0.01f) << "the movement has just begun";
    Run(0.5);
    EXPECT_NEAR(Anchored(s).x, 100.0f, 0.01f);
    // At 1.52 s the joined sequence has reached its end, which an endless loop inside it would
    // have prevented.
    EXPECT_FALSE(s.sequence().IsActive());
    Run(0.5);
    EXPECT_NEAR(Anchored(s).x, 100.0f, 0.01f) << "played once";

    // Later: each tween on its own, both after 0.5 s, and the movement loops for ever.
    Reenable(s);
    Run(0.78);  // 0.26 s into the movement's first loop (it starts an update after the enable)
    // 0.26 s of a 0.5 s loop is a fraction of 0.52, so x is 30 + 70 * 0.52 = 66.4. Half a second
    // later is one whole loop on and gives the same value, whereas a tween played once would stand
    // at 100.
    EXPECT_NEAR(Anchored(s).x, 30.0f + 70.0f * 0.52f, 0.01f);
    Run(0.5);
    EXPECT_NEAR(Anchored(s).x, 30.0f + 70.0f * 0.52f, 0.01f) << "the same point of its second loop";
}

TEST_F(Builds, DisablingCompletesTheSequenceButNotTweensPlayingOnTheirOwn) {
    auto& s = Build(R"("_useDefaultClickAnim": false, "_clickAnim": )" + Group(Entry("movement", "[50, 0, 0]", 1.0f)) +
                        R"(, "_animationsSequence": [)" + Group(Entry("scale", "[2, 2, 2]", 1.0f)) + "]",
                    true);
    // This step must come before the click. The test needs the sequence to have started already,
    // so that the click's tween is separate from it.
    t.Step();  // the sequence has started: the click tween plays on its own
    s.ClickAnim();
    Run(0.5);
    s.SetEnabled(false);
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 2.0f) << "jumped to the end";
    // The click tween is about halfway from 30 to 50, near 40. Had disabling completed it as well,
    // x would be 50.
    EXPECT_LT(Anchored(s).x, 45.0f);
    Run(0.6);
    EXPECT_NEAR(Anchored(s).x, 50.0f, 1e-3f) << "kept running";
}

TEST_F(Builds, ComponentsSharingAnAssetShareItsRecords) {
    Write("shared.json", R"({"type": "AnimationSettingsObject", "_animationsSequence": [)" +
                             Group(Entry("scale", "[1, 1, 1]", 0.1f, 0, R"(, "isIncrimental": true)")) + "]}");
    const std::string fields = R"("_useViaObjectAnim": true, "_animationViaObject": "shared.json")";
    auto& a = Build(fields, false);
    auto& b = Build(fields, false);
    // Compares addresses, not contents: both components work on the same records. Playing an
    // incremental entry in one therefore changes the target the other uses next, and the result
    // depends on the order of the builds.
    EXPECT_EQ(&a.animationsSequence(), &b.animationsSequence());
    // a's build: 1 -> 2; b's creation sets the increment to the entry's value then (2); b's
    // build: 2 -> 4.
    EXPECT_EQ(a.animationsSequence()[0].animationsSimultanious[0].changeVector, glm::vec3(4, 4, 4));
    EXPECT_EQ(&a.clickAnim(), &b.clickAnim()) << "both use the default click asset's first group";
}

using ScriptControl = SequenceTest;

TEST_F(ScriptControl, PlaysOnlyOnRequestWhenSetAndNeverWhenNot) {
    const std::string groups = R"("hasScale": true, "hasMovement": true, "_animationsSequence": [)" +
                               Group(Entry("scale", "[2, 2, 2]", 0.1f)) + "]";
    struct Case {
        const char* what;
        bool controlable;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*op)(TweenAppendSequence&);
        float scale;  // after the operation has played out, from a scale of 3
    };
    const Case cases[] = {
        {"not set: PlayAnim", false, [](TweenAppendSequence& s) { s.PlayAnim(); }, 3},
        {"not set: PlayAnim(0)", false, [](TweenAppendSequence& s) { s.PlayAnim(0); }, 3},
        {"not set: StopAnim", false, [](TweenAppendSequence& s) { s.StopAnim(); }, 3},
        {"set: PlayAnim", true, [](TweenAppendSequence& s) { s.PlayAnim(); }, 2},
        {"set: StopAnim plays like PlayAnim", true, [](TweenAppendSequence& s) { s.StopAnim(); }, 2},
        {"set: enabling restores and plays nothing", true, [](TweenAppendSequence& s) { Reenable(s); }, 3},
    };
    for (const Case& c : cases) {
        auto& s = Build(std::string(R"("controlableByScript": )") + (c.controlable ? "true" : "false") + ", " + groups,
                        false);
        // Lets the appear animation of the components not controlled by script finish first;
        // otherwise it would overwrite the scale of 3 set next.
        Run(0.2);
        s.placement().SetLocalScale({3, 3, 3});
        s.placement().SetLocalPosition({7, 0, 0});
        c.op(s);
        // A scale of 2 also marks the cases that play. In those the position returns from 7 to 0
        // within the call, before any frame has run.
        if (c.scale == 2) {
            EXPECT_FLOAT_EQ(s.placement().localPosition().x, 0.0f) << c.what << ": rest position";
        }
        Run(0.2);
        EXPECT_FLOAT_EQ(s.placement().localScale().x, c.scale) << c.what;
    }
}

TEST_F(ScriptControl, AGroupNumberOutOfRangeIsLoggedAndChangesNothing) {
    auto& s = Build(R"("controlableByScript": true, "hasScale": true, "_animationsSequence": [)" +
                        Group(Entry("scale", "[2, 2, 2]", 0.1f)) + "]",
                    false, R"("name": "Title", )");
    s.placement().SetLocalScale({3, 3, 3});
    // Capturing starts after the build, so the two exact lines expected below come from the two
    // calls alone.
    engine::log::Capture log;
    // With one group the valid numbers are 0 to 0, so both 1, just past the end, and -1 are
    // refused.
    s.PlayAnim(1);
    s.PlayAnim(-1);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "warning: TweenAppendSequence on 'Title': PlayAnim(1) needs a group number from 0 to 0; nothing "
                  "was played",
                  "warning: TweenAppendSequence on 'Title': PlayAnim(-1) needs a group number from 0 to 0; nothing "
                  "was played"}));
    Run(0.2);
    EXPECT_FLOAT_EQ(s.placement().localScale().x, 3.0f);
}

using SequenceData = SequenceTest;

TEST_F(SequenceData, BrokenLimitsAreLoadErrors) {
    Write("empty.json", R"({"type": "AnimationSettingsObject", "_animationsSequence": []})");
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {"",
         "/_defaultClickAnim: expected a path to an AnimationSettingsObject with at least one group "
         "(_useDefaultClickAnim is set)"},
        {R"("_defaultClickAnim": "empty.json")",
         "/_defaultClickAnim: expected an AnimationSettingsObject with at least one group, got one with none"},
        {R"("_useDefaultClickAnim": false, "_useViaObjectAnim": true)",
         "/_animationViaObject: expected a path to an AnimationSettingsObject (_useViaObjectAnim is set)"},
        {R"("_useDefaultClickAnim": false, "_animationsSequence": [{"animationsSimultanious": [{"Ease": 36}]}])",
         "/_animationsSequence/0/animationsSimultanious/0/Ease: expected one of Unset"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string file = "bad" + std::to_string(i++) + ".json";
        // The template is written out here instead of through Build, which adds a valid default
        // click asset to every component and so could not produce the first case.
        Write(file, std::string(R"({"type": "Template", "root": {"name": "Cube", "components": [{"type": )"
                                R"("TweenAppendSequence")") +
                        (*c.fields ? ", " : "") + c.fields + "}]}}");
        auto loaded = db->Load<engine::data::Template>(file);
        ASSERT_FALSE(loaded.ok()) << c.fields;
        const std::string& message = loaded.error().message;
        // Looks for file, place in the JSON and reason as one connected piece of the message, so
        // an error reported at another field does not pass.
        EXPECT_NE(message.find("assets/" + file + ": /root/components/0" + c.error), std::string::npos) << message;
    }
}

}  // namespace
