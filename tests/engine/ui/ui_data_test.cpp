// Designer data of the user interface's components: what a canvas, an image and a button accept
// and the error line for what they refuse.

#include "engine/data/asset_database.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register_ui_types.h"
#include "test_world.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

struct DataCase {
    const char* name;
    const char* components;  // the JSON of the object's components, inside [ ]
    // Compared as a whole, file and field path included, so any change to the wording of a message
    // shows up here.
    const char* error;       // the one error expected, or "" for none
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

// One fixture serves both the table of components and the scene test below. The scene test is a
// TEST_F and has no parameter, so SetUp must not call GetParam.
class UiData : public ::testing::TestWithParam<DataCase> {
  protected:
    void SetUp() override {
        engine::ui::RegisterUiTypes(engine::data::Registry::Global());
        // One folder per case: CTest runs the cases side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test is named like "ChecksEveryField/HalfAReferenceSize", and the part
        // after the slash becomes the folder name. A plain test has no slash: rfind then gives
        // npos, npos + 1 wraps to 0, and the whole name is used.
        root = std::filesystem::temp_directory_path() /
               ("ga-ui-data-" + std::to_string(::getpid()) + "-" + name.substr(name.rfind('/') + 1)) / "assets";
        std::filesystem::remove_all(root.parent_path());
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root.parent_path()); }
    std::filesystem::path root;
};

TEST_P(UiData, ChecksEveryField) {
    // The temporary stream closes the file at the end of the statement, before the database looks
    // at the folder.
    std::ofstream(root / "ui.json") << R"({"type": "Template", "root": {"name": "Canvas", "components": [)"
                                    << GetParam().components << "]}}";
    engine::data::AssetDatabase db(root);
    auto errors = db.LoadEverything();
    // The folder holds no build.json, and errors that mention it are not what these cases are
    // about, so they are dropped before counting.
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    if (*GetParam().error == '\0') {
        EXPECT_EQ(errors, std::vector<std::string>{});
    } else {
        // Stops the test when the count is wrong, since errors[0] would be out of range on an
        // empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], GetParam().error);
    }
}

// EveryField must load without an error, and its matchHeight of 1 is the upper end of the accepted
// range. For referenceSize both numbers must be above 0 or both 0, so [1080, 0] is refused. The 0
// in the paths is the component's index in the list.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiData,
    ::testing::Values(
        DataCase{"EveryField", R"({"type": "Canvas", "referenceSize": [1080, 1920], "matchHeight": 1},
                    {"type": "Image", "imageType": "Filled", "sprite": "RoundedRect", "fillAmount": 0.5},
                    {"type": "Button", "interactable": false})",
                 ""},
        DataCase{"HalfAReferenceSize", R"({"type": "Canvas", "referenceSize": [1080, 0]})",
                 "assets/ui.json: /root/components/0/referenceSize: expected a reference screen size of two numbers "
                 "above 0, or [0, 0] for none"},
        DataCase{"MatchHeightAboveOne", R"({"type": "Canvas", "matchHeight": 1.5})",
                 "assets/ui.json: /root/components/0/matchHeight: expected a blend of width (0) and height (1) from 0 "
                 "to 1, got 1.5"},
        DataCase{"UnknownImageType", R"({"type": "Image", "imageType": "Radial"})",
                 "assets/ui.json: /root/components/0/imageType: expected one of Simple, Filled, got \"Radial\""}),
    testing_support::CaseName());

// The Image below Hud passes because its parent has the canvas. Stray and its child are reported
// one by one, and Press is checked although it is inactive. The error's path stops at /objects, so
// the message names the object by its own path, such as "Stray/Press".
TEST_F(UiData, AnElementThatNeedsACanvasIsRefusedOutsideEveryCanvasOfAScene) {
    std::ofstream(root / "s.json") << R"({"type": "Scene", "objects": [
        {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"name": "Ok", "components": [{"type": "Image"}]}]},
        {"name": "Stray", "components": [{"type": "Image"}],
         "children": [{"name": "Press", "active": false, "components": [{"type": "Button"}]}]}]})";
    engine::data::AssetDatabase db(root);
    auto errors = db.LoadEverything();
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "assets/s.json: /objects: expected the Image on \"Stray\" inside a canvas (on an object at or "
                  "below one with a Canvas component)",
                  "assets/s.json: /objects: expected the Button on \"Stray/Press\" inside a canvas (on an "
                  "object at or below one with a Canvas component)"}));
}

}  // namespace
