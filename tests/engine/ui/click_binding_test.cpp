// A button's click bound in data to a component's operation by name: what a template may bind
// (and the error line for what it may not), and what a click then runs.

#include "engine/data/asset_database.h"
#include "engine/data/template.h"
#include "engine/ui/button.h"
#include "engine/ui/register_ui_types.h"
#include "scratch_dir.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

// A component with two operations; each call is written to `calls`.
struct Counter : engine::Component {
    // Shared by every Counter, because an operation runs on a component that has no link to the
    // fixture. SetUp points it at the running test's vector, and this must happen before the first
    // click, since Add and Reset use the pointer unchecked.
    static inline std::vector<std::string>* calls = nullptr;
    void Add() { calls->push_back(object().name() + ".Add"); }
    void Reset() { calls->push_back(object().name() + ".Reset"); }
};

// Each test gets its own folder, database and world. Load writes the template, and the test then
// instantiates it or inspects the error.
class ClickBinding : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& registry = engine::data::Registry::Global();
        engine::ui::RegisterUiTypes(registry);
        // These names are what the JSON's "component" and "operation" fields refer to. The
        // UnknownOperation case expects its error to list exactly these two, so an operation added
        // here changes that expected text.
        registry.Component<Counter>("Counter").Operation("Add", &Counter::Add).Operation("Reset", &Counter::Reset);
        Counter::calls = &calls;
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = testing_support::ScratchDir("click-" + name) / "assets";
        // Clears what an earlier run of the same test may have left. The parent is removed because
        // root is the "assets" folder inside the scratch folder.
        std::filesystem::remove_all(root.parent_path());
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root.parent_path()); }

    // Loads a template of a button ("Button") and two counters ("A", "B") with `bindings`.
    engine::Result<std::shared_ptr<engine::data::Template>> Load(const std::string& bindings) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the database reads it. The bindings are spliced in raw as the value of
        // onClick, which lets a case pass something that is not a list.
        std::ofstream(root / "ui.json") << R"({"type": "Template", "root": {"name": "Root", "children": [
            {"name": "A", "components": [{"type": "Counter"}]},
            {"name": "B", "components": [{"type": "Counter"}]},
            {"name": "Button", "components": [{"type": "Button", "onClick": )"
                                        << bindings << "}]}]}}";
        db = std::make_unique<engine::data::AssetDatabase>(root);
        return db->Load<engine::data::Template>("ui.json");
    }

    std::filesystem::path root;
    std::unique_ptr<engine::data::AssetDatabase> db;
    std::vector<std::string> calls;
    testing_support::TestWorld w;
};

// The listener is subscribed after the template was instantiated with its bindings, yet it is
// expected first. The bound operations follow in list order, and the same operation listed twice
// runs twice.
TEST_F(ClickBinding, AClickRunsTheBoundOperationsAfterItsListenersInOrder) {
    auto t = Load(R"([{"object": "B", "component": "Counter", "operation": "Add"},
                      {"object": "A", "component": "Counter", "operation": "Reset"},
                      {"object": "B", "component": "Counter", "operation": "Add"}])");
    ASSERT_TRUE(t.ok()) << t.error().message;
    engine::data::Instantiate(w.world, *t.value());
    auto* button = w.world.Find("Button")->GetComponent<engine::ui::Button>();
    button->onClick.Subscribe([&] { calls.push_back("listener"); });
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"listener", "B.Add", "A.Reset", "B.Add"}));

    calls.clear();
    // With A gone, its entry in the middle of the list is passed over and both B entries around it
    // still run.
    w.world.Destroy(*w.world.Find("A"));
    w.Step();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"listener", "B.Add", "B.Add"})) << "a destroyed target is skipped";

    calls.clear();
    // A button that is not interactable runs neither the listener nor the bound operations.
    button->SetInteractable(false);
    button->Click();
    EXPECT_TRUE(calls.empty());
}

struct BindingCase {
    const char* name;
    const char* bindings;
    // Matched as a substring, so a case can give just the field's path, as MissingObject does, or
    // stop at the point where the message goes on.
    const char* error;  // part of the one error line
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BindingCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

// ClickBinding already derives from ::testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class RefusedBinding : public ClickBinding, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(RefusedBinding, NamesTheField) {
    auto t = Load(GetParam().bindings);
    ASSERT_FALSE(t.ok());
    EXPECT_NE(t.error().message.find(GetParam().error), std::string::npos) << t.error().message;
}

// The 0 in the paths is the entry's index in the onClick list. NotAList has no index, because the
// value as a whole is refused. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bindings, RefusedBinding,
    ::testing::Values(
        BindingCase{"UnknownOperation", R"([{"object": "A", "component": "Counter", "operation": "Count"}])",
                    "/onClick/0/operation: expected an operation of Counter (one of: Add, Reset), got \"Count\""},
        BindingCase{"UnknownComponent", R"([{"object": "A", "component": "Meter", "operation": "Add"}])",
                    "/onClick/0/component: expected a registered component type, got \"Meter\""},
        BindingCase{"ObjectWithoutTheComponent",
                    R"([{"object": "Button", "component": "Counter", "operation": "Add"}])",
                    "/onClick/0/object: expected a path to an object with a Counter, got \"Button\" ("},
        BindingCase{"MissingObject", R"([{"object": "C", "component": "Counter", "operation": "Add"}])",
                    "/onClick/0/object"},
        BindingCase{"UnknownKey", R"([{"object": "A", "component": "Counter", "operation": "Add", "when": 1}])",
                    "/onClick/0/when: unknown field of a click binding"},
        BindingCase{"NotAList", R"({"object": "A"})", "/onClick"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
