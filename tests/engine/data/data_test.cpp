/*
 * Loads JSON assets from a scratch folder and checks either the objects they produce or the exact
 * text of the errors. A type's RegisterType gives the registry its JSON keys and the rules for
 * them; AssetDatabase reads files against those, and Instantiate or the scene loader turns the
 * results into objects in a world. Most tests write files first, then build a database over the
 * folder and call Load or LoadEverything. The registry is global, so names registered here also
 * appear in the expected messages, and renaming a type or key changes them.
 */
#include "engine/data/asset_database.h"
#include "engine/data/json_reader.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"
#include "scratch_dir.h"
#include "test_world.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::data::AssetDatabase;
using engine::data::Registry;

// Data names these members as they are spelled here, and the error for a bad value lists them in
// this order, so renaming one changes the data format.
enum class Side { Player, Allies, Enemy };

// A plain struct nested inside an asset: its JSON object has no "type" key because the field that
// holds it already fixes the type.
struct Tuning {
    float speed = 1.0f;
    std::vector<int> steps;
    static void RegisterType(Registry& r) {
        r.Struct<Tuning>("Tuning").Field("speed", &Tuning::speed).Field("steps", &Tuning::steps);
    }
};

// Data knows this type only by its registered name "TestSettings" and the keys given below, not by
// the C++ names.
struct Settings {
    int levelTimer = 60;
    std::vector<Tuning> tunings;
    int legacy = 0;  // read by nothing
    // The unread field is accepted in data but left out of the keys that the unknown-field error
    // offers: for "LevelTimr" that list is LevelTimer and Tunings.
    static void RegisterType(Registry& r) {
        r.Asset<Settings>("TestSettings")
            .Field("LevelTimer", &Settings::levelTimer)
            .Field("Tunings", &Settings::tunings)
            .UnreadField("Legacy", &Settings::legacy)
            .Check([](const Settings& s, engine::data::Checker& c) {
                // The first argument is the pointer shown after the file name, and the second
                // completes the sentence after "expected". A value of -5 fails and 0 passes.
                if (s.levelTimer < 0) c.Fail("/LevelTimer", "a level time of 0 seconds or more");
            });
    }
};

// What a thrower can hold: a kind of component that is no registered type itself.
class Part : public engine::Component {};

// Registered under its own name, while its base Part is not registered. A Handle<Part> can
// therefore hold a Hook or a Body, and the error for such a field names both.
class Hook : public Part {
  public:
    float range = 0;
    bool isBot = false;  // read by nothing
    static void RegisterType(Registry& r) {
        r.Component<Hook>("Hook").Field("range", &Hook::range).UnreadField("IsBot", &Hook::isBot);
    }
};

// Carries one field of each sort the reader converts: an enum, a colour, a vector, a rotation,
// links to objects and components, a list of links, and shared assets.
class Body : public Part {
  public:
    Side side = Side::Player;
    engine::Color color;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    // Handles are given in data as paths to objects of the same template or scene; the shared
    // pointers further down are given as paths of files in the assets folder.
    engine::Handle<Hook> hook;
    engine::Handle<engine::SceneObject> head;
    std::vector<engine::Handle<engine::SceneObject>> parts;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<engine::data::Template> spawn;
    bool hookSeenAtCreation = false;
    static void RegisterType(Registry& r) {
        r.Component<Body>("Body")
            .Field("side", &Body::side)
            .Field("color", &Body::color)
            .Field("offset", &Body::offset)
            .Field("turn", &Body::turn)
            .Field("hook", &Body::hook)
            .Field("head", &Body::head)
            .Field("parts", &Body::parts)
            .Field("settings", &Body::settings)
            .Field("spawn", &Body::spawn);
    }

  protected:
    // Records whether the link and the linked component's own field were already filled in when
    // the handler ran. The Hook sits on a grandchild, so this holds only if the whole tree is
    // ready before handlers start. 7.5 is exact in a float, so == is fine here.
    void OnCreated() override { hookSeenAtCreation = static_cast<bool>(hook) && hook->range == 7.5f; }
};

// The rules a registration writes beside its fields: ranges, counts, kinds, required fields
// and the components the object must carry too.
const engine::data::ObjectKind kCrownKind{"a crown (an object tagged \"Crown\")", "Crown", {}, {}, {}};
const engine::data::ObjectKind kEffectKind{"an effect (no Thrower, no crown)", "", {}, {"Thrower"}, {"Crown"}};

// Holds one field for each rule that a registration can state, so each rule has a malformed case
// further down that breaks it alone.
class Thrower : public engine::Component {
  public:
    float reach = 5;
    glm::vec3 size{1};
    std::vector<float> shares;
    engine::Handle<engine::SceneObject> crown;
    engine::Handle<engine::SceneObject> body;
    std::shared_ptr<engine::data::Template> effect;
    engine::Handle<Part> holds;
    static void RegisterType(Registry& r) {
        using engine::data::Range;
        // The words given to a rule become part of its message: Range{0.1, 50, "a distance", "m"}
        // yields "expected a distance from 0.1 to 50 m". On a vector the range applies to each
        // component, and on a list to each element, while Count limits the number of elements.
        r.Component<Thrower>("Thrower")
            .Field("reach", &Thrower::reach, Range{0.1, 50, "a distance", "m"})
            .Field("size", &Thrower::size, Range{0, 10, "a size", "m"})
            .Field("shares", &Thrower::shares, Range{0, 1, "a share"}, engine::data::Count{0, 3, "shares"})
            .Field("crown", &Thrower::crown, kCrownKind)
            .Field("body", &Thrower::body, engine::data::Required{})
            .Field("effect", &Thrower::effect, kEffectKind)
            .Field("holds", &Thrower::holds)
            .Needs("Hook", "what it throws");
    }
};

// Runs before each test of the fixture against the same global registry. Registering a type again
// must therefore not add a second entry, since the expected messages list each type once.
void RegisterAll() {
    auto& r = Registry::Global();
    Tuning::RegisterType(r);
    Settings::RegisterType(r);
    Hook::RegisterType(r);
    Body::RegisterType(r);
    Thrower::RegisterType(r);
}

// Gives each test a registry with the types above and an empty assets folder of its own. No
// database is made here, because it has to be built after the files are written and, where there
// is a world, after that world.
class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAll();
        // The last part of the path is the name that begins the expected error lines. Its parent
        // is what gets cleaned up, so files beside the assets folder would go too.
        root = testing_support::ScratchDir(std::string("data-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "assets";
        fs::remove_all(root.parent_path());
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root.parent_path()); }
    // Makes missing folders and writes the bytes unchanged, zero bytes included, which the cases
    // that expect a byte position or a NUL error rely on. The stream closes within the statement,
    // so a database built next sees the full text.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    fs::path root;
};

// In `hook`, `head` and `parts` a path starts at the template's root, with "." for the root
// itself, while `settings` is a path in the assets folder. `turn` is written as three angles in
// degrees although the field is a quaternion.
constexpr const char* kCharacter = R"({
  // comments are allowed
  "type": "Template",
  "root": {
    "name": "Character", "tag": "Enemy", "position": [1, 0, 2],
    "components": [{ "type": "Body", "side": "Enemy", "color": "#FF8000", "offset": [0, 1, 0],
                     "turn": [0, 90, 0], "hook": "Arm/Hook", "head": "Head", "parts": [".", "Arm/Hook"],
                     "settings": "settings/game.json" }],
    "children": [
      { "name": "Head" },
      { "name": "Arm", "children": [{ "name": "Hook", "components": [{ "type": "Hook", "range": 7.5 }] }] }
    ]
  }
})";

TEST_F(DataTest, TemplateInstancesResolveTheirOwnInternalReferences) {
    Write("settings/game.json",
          R"({"type": "TestSettings", "LevelTimer": 45, "Tunings": [{"speed": 2, "steps": [1, 2]}]})");
    Write("templates/character.json", kCharacter);
    testing_support::TestWorld w;  // first: the database is made current in it
    AssetDatabase db(root);
    db.MakeCurrent();
    auto t = db.Load<engine::data::Template>("templates/character.json");
    ASSERT_TRUE(t) << t.error().message;

    auto& a = engine::data::Instantiate(w.world, *t.value());
    // The pose passed here replaces the one in the file: the root ends at (5, 0, 5), not (1, 0,
    // 2).
    auto& b = engine::data::Instantiate(w.world, *t.value(), {5, 0, 5}, glm::quat(1, 0, 0, 0));
    auto* bodyA = a.GetComponent<Body>();
    auto* bodyB = b.GetComponent<Body>();
    ASSERT_TRUE(bodyA && bodyB);
    EXPECT_TRUE(bodyA->hookSeenAtCreation);  // fields and references are in place before handlers
    EXPECT_EQ(bodyA->side, Side::Enemy);
    // "#FF8000" splits into FF = 255, 80 = 128 and 00 = 0, each divided by 255. With no digits for
    // alpha it is 1.
    EXPECT_EQ(bodyA->color, (engine::Color{1.0f, 128 / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(a.tag(), "Enemy");
    EXPECT_NEAR(glm::dot(a.placement().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // A heading of 90 degrees takes +Z to +X, so x is 1 only if the three angles were read as
    // degrees in the placement's convention.
    EXPECT_NEAR((bodyA->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    // Each instance refers to its own parts.
    EXPECT_EQ(&bodyA->hook->object(), &a.placement().Find("Arm/Hook")->object());
    EXPECT_EQ(&bodyB->hook->object(), &b.placement().Find("Arm/Hook")->object());
    EXPECT_EQ(bodyA->head.get(), &a.placement().Find("Head")->object());
    ASSERT_EQ(bodyA->parts.size(), 2u);
    EXPECT_EQ(bodyA->parts[0].get(), &a);
    EXPECT_EQ(b.placement().localPosition(), glm::vec3(5, 0, 5));
    // Settings are loaded once and shared.
    EXPECT_EQ(bodyA->settings, bodyB->settings);
    // 45 comes from the file; the member's initial value is 60.
    EXPECT_EQ(bodyA->settings->levelTimer, 45);
    EXPECT_EQ(bodyA->settings->tunings.at(0).steps, (std::vector<int>{1, 2}));
    // Two instances and the template's own reference still leave one loaded settings object.
    EXPECT_EQ(db.FindAll<Settings>().size(), 1u);
}

TEST_F(DataTest, ScenesLoadByBuildIndexAndPersistentObjectsSurvive) {
    Write("templates/character.json", kCharacter);
    Write("settings/game.json", R"({"type": "TestSettings"})");
    // Rig links to "Enemy1/Head", an object that exists only once Enemy1's template has been
    // expanded, so links across a scene must be resolved after its objects are built.
    Write("scenes/a.json", R"({"type": "Scene", "objects": [
        {"name": "Keeper", "outlivesSceneLoads": true},
        {"name": "Enemy1", "template": "templates/character.json", "position": [3, 0, 3]},
        {"name": "Rig", "components": [{"type": "Body", "head": "Enemy1/Head"}]}]})");
    Write("scenes/b.json", R"({"type": "Scene", "objects": [{"name": "Only"}]})");
    Write("build.json", R"({"type": "BuildSettings", "scenes": ["scenes/a.json", "scenes/b.json"]})");
    testing_support::TestWorld w;  // first: the database is made current in it
    AssetDatabase db(root);
    db.MakeCurrent();
    EXPECT_TRUE(db.LoadEverything().empty());

    // Scene numbers are positions in the list in build.json: 0 is scenes/a.json and 1 is
    // scenes/b.json.
    w.world.SetSceneLoader(db.MakeSceneLoader());
    auto op = w.world.LoadScene(0);
    // The plain load has finished by the time it returns, so no step is needed before looking for
    // its objects.
    ASSERT_TRUE(op->isDone && !op->failed) << op->error;
    auto* enemy = w.world.Find("Enemy1");
    ASSERT_NE(enemy, nullptr);
    // The scene entry's position wins over the (1, 0, 2) in the template.
    EXPECT_EQ(enemy->placement().position(), glm::vec3(3, 0, 3));
    EXPECT_EQ(w.world.Find("Rig")->GetComponent<Body>()->head.get(), &enemy->placement().Find("Head")->object());

    auto async = w.world.LoadSceneAsync(1);
    w.Step();
    EXPECT_FALSE(async->isDone);  // completes on a later frame
    w.Step();
    EXPECT_TRUE(async->isDone);
    // Objects of the old scene go with it. Keeper stays because its entry sets outlivesSceneLoads.
    EXPECT_EQ(w.world.Find("Enemy1"), nullptr);
    EXPECT_NE(w.world.Find("Keeper"), nullptr);
    EXPECT_NE(w.world.Find("Only"), nullptr);
    EXPECT_EQ(w.world.currentSceneIndex(), 1);
}

// One faulty file and the one line it must produce. The names contain spaces, which test names
// cannot, so the suite passes them through CaseName.
struct BadCase {
    const char* name;
    const char* file;  // under the assets root
    // A std::string with its own length, because one case holds a zero byte in the middle and
    // others are built at run time.
    std::string text;
    std::string error;       // the one error line expected
    const char* other = "";  // a second, valid file the first refers to
    std::string otherText = {};
};
// Prints the name alone; one of the texts is over 200,000 characters long.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
// A settings asset whose LevelTimer is `depth` nested arrays.
std::string DeepArray(int depth) {
    // A depth of 2 gives "LevelTimer": [[]], so the fault lies in the nesting and in the type at
    // once, and the nesting must be what is reported.
    return R"({"type": "TestSettings", "LevelTimer": )" + Repeat("[", depth) + Repeat("]", depth) + "}";
}

// A template whose root carries a Thrower (with a Hook, and a body "Arm") and `fields`.
std::string ThrowerTemplate(const std::string& fields, bool withBody = true) {
    // The Thrower is the first component, so its faults appear under /root/components/0. Passing
    // false leaves out the required body, for the cases that are about its absence.
    std::string f = withBody ? R"("body": "Arm")" : "";
    // Commas are added only between parts that exist. `"reach": -1` with a body gives `"body":
    // "Arm", "reach": -1`; with neither, nothing follows the type and the JSON stays valid.
    if (!fields.empty()) f += (f.empty() ? "" : ", ") + fields;
    return R"({"type": "Template", "root": {"children": [{"name": "Arm"}], "components": [{"type": "Thrower")" +
           (f.empty() ? "" : ", " + f) + R"(}, {"type": "Hook"}]}})";
}

// A template `depth` levels of children deep, each object with a component.
std::string Nested(int depth) {
    // The root counts as level 0, so a depth of 64 is the deepest tree accepted and 65 is the
    // first refused. Each level opens an object within a list and is closed by one "}]"; the last
    // two braces close the root and the document.
    std::string s = R"({"type": "Template", "root": {"components": [{"type": "Hook", "range": 1}])";
    for (int i = 0; i < depth; ++i) s += R"(, "children": [{"components": [{"type": "Hook"}])";
    return s + Repeat("}]", depth) + "}}";
}

class MalformedAsset : public DataTest, public ::testing::WithParamInterface<BadCase> {};

// The pointer in a message leads to the faulty value with list positions from 0: in
// /Tunings/1/steps/1 it is the second step of the second tuning. A missing key is reported at the
// place where it should stand, as with /type.
TEST_P(MalformedAsset, GivesOnePreciseErrorLine) {
    const BadCase& c = GetParam();
    // Several cases refer to this file, so a valid one is in place for them all. It must add no
    // error line of its own.
    Write("settings/game.json", R"({"type": "TestSettings"})");
    Write(c.file, c.text);
    // An empty path means the case needs no second file.
    if (*c.other) Write(c.other, c.otherText);
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    // These cases write no build.json, and its absence is an error line in itself. Dropping that
    // line leaves only the fault under test.
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    // Stops here on a wrong count, since the next check reads the first element. The message shows
    // up to two of the lines found.
    ASSERT_EQ(errors.size(), 1u) << c.name << ": " << (errors.empty() ? "" : errors[0])
                                 << (errors.size() > 1 ? " | " + errors[1] : "");
    EXPECT_EQ(errors[0], c.error) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Data, MalformedAsset,
    ::testing::Values(
        BadCase{"syntax", "a.json", "{\n  \"type\": \"TestSettings\",\n  \"LevelTimer\": 3,,\n}",
                "assets/a.json: line 3, column 19: expected valid JSON (syntax error while parsing object key - "
                "unexpected ','; expected string literal)"},
        BadCase{"no type", "a.json", R"({"LevelTimer": 3})",
                "assets/a.json: /type: expected a \"type\" naming the asset's type (Template, Scene, BuildSettings, "
                "TestSettings), got null"},
        BadCase{"unknown type", "a.json", R"({"type": "Nope"})",
                "assets/a.json: /type: expected a known asset type (Template, Scene, BuildSettings, TestSettings), got "
                "\"Nope\""},
        BadCase{"wrong field type", "a.json", R"({"type": "TestSettings", "LevelTimer": "60"})",
                "assets/a.json: /LevelTimer: expected a whole number, got \"60\""},
        BadCase{"fraction for an integer", "a.json", R"({"type": "TestSettings", "LevelTimer": 2.5})",
                "assets/a.json: /LevelTimer: expected a whole number from -2147483648 to 2147483647, got 2.5"},
        BadCase{"unknown field", "a.json", R"({"type": "TestSettings", "LevelTimr": 60})",
                "assets/a.json: /LevelTimr: unknown field of TestSettings; expected one of: LevelTimer, Tunings"},
        BadCase{"nested field", "a.json", R"({"type": "TestSettings", "Tunings": [{"speed": 1}, {"steps": [1, "x"]}]})",
                "assets/a.json: /Tunings/1/steps/1: expected a whole number, got \"x\""},
        BadCase{"limit", "a.json", R"({"type": "TestSettings", "LevelTimer": -5})",
                "assets/a.json: /LevelTimer: expected a level time of 0 seconds or more"},
        BadCase{"unknown component", "t.json", R"({"type": "Template", "root": {"components": [{"type": "Bdy"}]}})",
                "assets/t.json: /root/components/0/type: expected a known component type (Body, Hook, Thrower), got "
                "\"Bdy\""},
        BadCase{"bad enum", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "side": "Ally"}]}})",
                "assets/t.json: /root/components/0/side: expected one of Player, Allies, Enemy, got \"Ally\""},
        BadCase{"bad colour", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "color": [1, 2, 0]}]}})",
                "assets/t.json: /root/components/0/color: expected colour components in 0..1, got [1,2,0]"},
        BadCase{"missing reference", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "head": "Nope"}]}})",
                "assets/t.json: /root/components/0/head: expected a path to an object of this template (\".\" is its "
                "root), got \"Nope\""},
        BadCase{"reference without the component", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "hook": "."}]}})",
                "assets/t.json: /root/components/0/hook: expected a path to an object with a Hook, got \".\" (a Body)"},
        BadCase{"path outside assets", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "settings": "../../etc/passwd"}]}})",
                "assets/t.json: /root/components/0/settings: expected a path to a loadable TestSettings asset, got "
                "\"../../etc/passwd\" (expected a path inside the assets folder, got \"../../etc/passwd\")"},
        BadCase{"asset of the wrong type", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "spawn": "settings/game.json"}]}})",
                "assets/t.json: /root/components/0/spawn: expected a path to a loadable Template asset, got "
                "\"settings/game.json\" (expected a Template asset, got a TestSettings)"},
        BadCase{"unknown node field", "t.json", R"({"type": "Template", "root": {"nmae": "x"}})",
                "assets/t.json: /root/nmae: unknown field of an object; expected one of: name, tag, layer, active, "
                "position, rotation, scale, components, children, template"},
        BadCase{"bad layer", "t.json", R"({"type": "Template", "root": {"layer": 40}})",
                "assets/t.json: /root/layer: expected a layer from 0 to 31, got 40"},
        BadCase{"self-including template", "t.json", R"({"type": "Template", "root": {"template": "t.json"}})",
                "assets/t.json: /root/template: expected a path to a loadable template, got \"t.json\" (expected no "
                "reference cycle, but it refers back to itself)"},
        // Faults that once crashed the loader (an escaping exception, a stack overflow, a write
        // to freed memory), each now one error line at its own pointer.
        BadCase{"number beyond a double", "a.json", R"({"type": "TestSettings", "Tunings": [{"speed": 1e400}]})",
                "assets/a.json: /Tunings/0/speed: expected a number within the range of a double, got 1e400"},
        BadCase{"number beyond a double in a list", "a.json",
                R"({"type": "TestSettings", "Tunings": [{"steps": [1, -1e999]}]})",
                "assets/a.json: /Tunings/0/steps/1: expected a number within the range of a double, got -1e999"},
        BadCase{"number beyond a float", "a.json", R"({"type": "TestSettings", "Tunings": [{"speed": -1e308}]})",
                "assets/a.json: /Tunings/0/speed: expected a number within the range of a float (about ±3.4e38), got "
                "-1e+308"},
        BadCase{"deep nesting", "a.json", DeepArray(30000),
                "assets/a.json: /LevelTimer" + Repeat("/0", engine::data::kMaxJsonDepth - 1) +
                    ": expected at most 192 levels of nesting"},
        BadCase{"long bad value", "a.json",
                R"({"type": "TestSettings", "LevelTimer": [)" + Repeat("1,", 100000) + "1]}",
                "assets/a.json: /LevelTimer: expected a whole number, got [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,"
                "1,1,1,1,1,1,..."},
        BadCase{"duplicate key", "a.json", R"({"type": "TestSettings", "LevelTimer": 1, "LevelTimer": 2})",
                "assets/a.json: /LevelTimer: expected each key once in an object, got this one again"},
        BadCase{"NUL in a string", "t.json", R"({"type": "Template", "root": {"name": "a\u0000b"}})",
                "assets/t.json: /root/name: expected a string without NUL characters"},
        BadCase{
            "NUL in a path", "t.json",
            R"({"type": "Template", "root": {"components": [{"type": "Body", "settings": "settings/game.json\u0000x"}]}})",
            "assets/t.json: /root/components/0/settings: expected a string without NUL characters"},
        BadCase{"list of references with a bad element", "t.json",
                R"({"type": "Template", "root": {"components": [{"type": "Body", "parts": [".", 5, "."]}]}})",
                "assets/t.json: /root/components/0/parts/1: expected a path to an object of this template or scene, or "
                "null, got 5"},
        BadCase{"unknown template key", "t.json", R"({"type": "Template", "root": {}, "rot": {}})",
                "assets/t.json: /rot: unknown field of Template; expected one of: type, root"},
        BadCase{"unknown scene key", "s.json", R"({"type": "Scene", "objects": [], "object": []})",
                "assets/s.json: /object: unknown field of Scene; expected one of: type, objects"},
        BadCase{"NUL in a text asset", "names.txt", std::string("Ann\nB\0b\n", 8),
                "assets/names.txt: byte 6: expected text without NUL characters"},
        // The rules written beside the fields.
        BadCase{"number out of range", "t.json", ThrowerTemplate(R"("reach": -1)"),
                "assets/t.json: /root/components/0/reach: expected a distance from 0.1 to 50 m, got -1"},
        BadCase{"vector out of range", "t.json", ThrowerTemplate(R"("size": [1, 2, 1e6])"),
                "assets/t.json: /root/components/0/size: expected [x, y, z], each a size from 0 to 10 m, got "
                "[1,2,1000000.0]"},
        BadCase{"list element out of range", "t.json", ThrowerTemplate(R"("shares": [0.5, 2])"),
                "assets/t.json: /root/components/0/shares/1: expected a share from 0 to 1, got 2"},
        BadCase{"too many elements", "t.json", ThrowerTemplate(R"("shares": [0, 0, 0, 0])"),
                "assets/t.json: /root/components/0/shares: expected 0 to 3 shares, got 4"},
        BadCase{"required field left out", "t.json", ThrowerTemplate("", false),
                "assets/t.json: /root/components/0/body: expected a path to an object of this template or scene, got "
                "nothing (the field is required)"},
        BadCase{"required field null", "t.json", ThrowerTemplate(R"("body": null)", false),
                "assets/t.json: /root/components/0/body: expected a path to an object of this template or scene "
                "(required), got null"},
        BadCase{"reference to an object without any component of the kind", "t.json",
                ThrowerTemplate(R"("holds": "Arm")"),
                "assets/t.json: /root/components/0/holds: expected a path to an object with a Body or a Hook, got "
                "\"Arm\" (no components)"},
        BadCase{"reference to the wrong kind of object", "t.json", ThrowerTemplate(R"("crown": "Arm")"),
                "assets/t.json: /root/components/0/crown: expected a crown (an object tagged \"Crown\") at \"Arm\", "
                "got \"Arm\""},
        BadCase{"template of the wrong kind", "t.json", ThrowerTemplate(R"("effect": "thrower.json")"),
                "assets/t.json: /root/components/0/effect: expected an effect (no Thrower, no crown), got "
                "\"thrower.json\"",
                "thrower.json", ThrowerTemplate("")},
        BadCase{"template holding a forbidden tag", "t.json", ThrowerTemplate(R"("effect": "crowned.json")"),
                "assets/t.json: /root/components/0/effect: expected an effect (no Thrower, no crown), got "
                "\"crowned.json\"",
                "crowned.json", R"({"type": "Template", "root": {"children": [{"name": "C", "tag": "Crown"}]}})"},
        BadCase{
            "component without its companion", "t.json",
            R"({"type": "Template", "root": {"children": [{"name": "Arm"}], "components": [{"type": "Thrower", "body": "Arm"}]}})",
            "assets/t.json: /root/components/0: expected the object of this Thrower to carry a Hook too (what it "
            "throws)"},
        BadCase{"tree too deep", "t.json", Nested(65),
                "assets/t.json: /root" + Repeat("/children/0", 65) + ": expected at most 64 levels of children"}),
    testing_support::CaseName());

// What the assets folder holds besides regular files: each is refused without blocking,
// following a loop, or throwing.
struct FileSystemCase {
    const char* name;
    // Puts the odd entry into the assets folder. It runs after the fixture has made the folder and
    // before the database exists.
    std::function<void(const fs::path& root)> make;
    const char* error;  // the one error line expected; empty: none
};
void PrintTo(const FileSystemCase& c, std::ostream* os) { *os << c.name; }

class FileSystemFault : public DataTest, public ::testing::WithParamInterface<FileSystemCase> {};

TEST_P(FileSystemFault, IsOneErrorLineAndNeverBlocks) {
    GetParam().make(root);
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    // With no error expected the list itself must be empty; wrapping the empty text in a list
    // would ask for one blank line.
    if (*GetParam().error == '\0') {
        EXPECT_EQ(errors, std::vector<std::string>{});
    } else {
        EXPECT_EQ(errors, std::vector<std::string>{GetParam().error});
    }
}

// Four of these must be refused by kind, place or size, and the link to the parent folder must be
// passed over without an error. Reading the FIFO would wait for a writer and reading the device
// would not end, so both have to be refused before their content is touched.
INSTANTIATE_TEST_SUITE_P(
    Data, FileSystemFault,
    ::testing::Values(
        FileSystemCase{"LinkLoop", [](const fs::path& r) { fs::create_symlink("loop.json", r / "loop.json"); },
                       "assets/loop.json: /: expected a file or a folder, got a loop of symbolic links"},
        FileSystemCase{"LinkToParentFolder",
                       [](const fs::path& r) {
                           fs::create_directories(r / "sub");
                           // The link leads from sub/up back to the assets folder, so a walk that
                           // simply followed it would go through sub/up/sub/up and so on.
                           fs::create_directory_symlink("..", r / "sub" / "up");
                       },
                       ""},
        FileSystemCase{"Fifo", [](const fs::path& r) { ::mkfifo((r / "pipe.json").c_str(), 0644); },
                       "assets/pipe.json: /: expected a regular file, got a FIFO"},
        FileSystemCase{"LinkToADevice", [](const fs::path& r) { fs::create_symlink("/dev/zero", r / "zero.txt"); },
                       "assets/zero.txt: /: expected a path inside the assets folder, got \"zero.txt\" (it leads "
                       "outside)"},
        FileSystemCase{"TooLarge",
                       [](const fs::path& r) {
                           // The file must exist before it can be resized, hence the single byte.
                           std::ofstream(r / "big.txt") << "x";
                           // 17 * 1024 * 1024 is the 17825792 in the message, above the limit of
                           // 16 MiB. Resizing avoids writing that much data.
                           fs::resize_file(r / "big.txt", 17u * 1024u * 1024u);
                       },
                       "assets/big.txt: /: expected a file of at most 16 MiB, got 17825792 bytes"}),
    testing_support::CaseName());

TEST_F(DataTest, TheDeepestTreeTheLoaderTakesGetsPastTheJsonReader) {
    // Each level of children costs two levels of JSON, a list and an object. The document and root
    // make 2, 64 levels make 128, and a component in its list adds 2, so 132 stays under the
    // reader's 192.
    Write("t.json", Nested(64));
    AssetDatabase db(root);
    auto t = db.Load<engine::data::Template>("t.json");
    EXPECT_TRUE(t) << t.error().message;
}

TEST_F(DataTest, AnUnreadableFolderIsReportedAndTheRestStillLoads) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Write("locked/a.json", R"({"type": "TestSettings"})");
    // Its own fault proves that the walk went on past the locked folder; a valid file would leave
    // no trace in the errors.
    Write("b.json", R"({"type": "TestSettings", "LevelTimer": -1})");
    fs::permissions(root / "locked", fs::perms::none);
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    // The rights come back before any check runs, since the fixture could not remove the folder's
    // content without them.
    fs::permissions(root / "locked", fs::perms::owner_all);
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    EXPECT_EQ(errors,
              (std::vector<std::string>{"assets/b.json: /LevelTimer: expected a level time of 0 seconds or more",
                                        "assets/locked: /: expected a readable folder (Permission denied)"}));
}

TEST_F(DataTest, AFileReferringToABrokenFileSaysSoInOneShortLine) {
    // Two faults in one file, so the test can tell that the referring line neither repeats them
    // nor grows with their number.
    Write("settings/game.json", R"({"type": "TestSettings", "LevelTimer": -1, "Tunings": [{"speed": "x"}]})");
    Write("t.json",
          R"({"type": "Template", "root": {"components": [{"type": "Body", "settings": "settings/game.json"}]}})");
    AssetDatabase db(root);
    // Only t.json is asked for. The settings are loaded because it refers to them, and their
    // failure makes this load fail too.
    auto t = db.Load<engine::data::Template>("t.json");
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error().message,
              "assets/t.json: /root/components/0/settings: expected a path to a loadable TestSettings asset, got "
              "\"settings/game.json\" (it has errors of its own, reported for that file)");
}

// A field nothing reads still loads (data written for it keeps working), with one warning per
// place that sets it, in asset files and in templates alike; its value is still checked.
TEST_F(DataTest, AFieldNothingReadsIsAWarningWhereverItIsSet) {
    Write("s.json", R"({"type": "TestSettings", "Legacy": 3})");
    Write("t.json", R"({"type": "Template", "root": {"components": [{"type": "Hook", "IsBot": true}]}})");
    // Takes in t.json but does not set the field itself, so it must add no second warning.
    Write("u.json", R"({"type": "Template", "root": {"template": "t.json"}})");
    // The wrong type makes this an error, and the field is still warned about, so the file shows
    // up in both lists below.
    Write("bad.json", R"({"type": "TestSettings", "Legacy": "three"})");
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    std::erase_if(errors, [](const std::string& e) { return e.find("build.json") != std::string::npos; });
    EXPECT_EQ(errors, (std::vector<std::string>{"assets/bad.json: /Legacy: expected a whole number, got \"three\""}));
    // Warnings are kept apart from the errors that LoadEverything returns, and do not make a file
    // fail.
    EXPECT_EQ(db.warnings(),
              (std::vector<std::string>{"assets/bad.json: /Legacy: read by nothing: remove it",
                                        "assets/s.json: /Legacy: read by nothing: remove it",
                                        "assets/t.json: /root/components/0/IsBot: read by nothing: remove it"}));
    // The value is still stored in the member, although it draws a warning.
    EXPECT_EQ(db.Load<Settings>("s.json").value()->legacy, 3);
}

// validate's order: each fault, then right under it what fails only because of it (a reference
// to a failed file, and so on up the chain), so that the lines starting at the margin are the
// faults to mend. A missing file is the fault of every reference to it.
struct GroupingCase {
    // The files may refer to each other in any order; the expected lines are compared as a whole,
    // so their order and indentation count.
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> lines;
};
void PrintTo(const GroupingCase& c, std::ostream* os) { *os << c.name; }

class ErrorGrouping : public DataTest, public testing::WithParamInterface<GroupingCase> {};

TEST_P(ErrorGrouping, FaultsComeFirstWithWhatFollowsUnderThem) {
    for (const auto& [path, text] : GetParam().files) Write(path, text);
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    // Narrower than the filter in the other tests: it drops only the line about the absent build
    // file, not every line that mentions build.json.
    std::erase_if(
        errors, [](const std::string& e) { return e.find("build.json: /: expected the build") != std::string::npos; });
    EXPECT_EQ(errors, GetParam().lines);
}

// A template that is valid in itself, so any failure of a file with this text comes from
// settings/game.json.
const std::string kUsesSettings =
    R"({"type": "Template", "root": {"components": [{"type": "Body", "settings": "settings/game.json"}]}})";

// Lines that follow from a fault are indented by two spaces however far up the chain they are:
// u.json is two steps from the settings but no deeper than a.json. In the last case b.json appears
// twice, once for its own unknown field and once under the settings fault that reaches it through
// a.json. c.json is listed under b.json's own fault and is not repeated under the other.
INSTANTIATE_TEST_SUITE_P(
    Data, ErrorGrouping,
    testing::Values(
        GroupingCase{"AChainUnderItsFault",
                     {{"settings/game.json", R"({"type": "TestSettings", "Tunings": [{"speed": "x"}]})"},
                      {"a.json", kUsesSettings},
                      {"u.json", R"({"type": "Template", "root": {"template": "a.json"}})"}},
                     {"assets/settings/game.json: /Tunings/0/speed: expected a number, got \"x\"",
                      "  so assets/a.json: /root/components/0/settings fails too (it refers to \"settings/game.json\")",
                      "  so assets/u.json: /root/template fails too (it refers to \"a.json\")"}},
        GroupingCase{
            "AMissingFileIsOneLineAtItsReference",
            {{"a.json", R"({"type": "Template", "root": {"components": [{"type": "Body", "spawn": "gone.json"}]}})"},
             {"u.json", R"({"type": "Template", "root": {"template": "a.json"}})"}},
            {"assets/a.json: /root/components/0/spawn: expected a path to a loadable Template asset, got "
             "\"gone.json\" (assets/gone.json does not exist)",
             "  so assets/u.json: /root/template fails too (it refers to \"a.json\")"}},
        // A file with faults of its own shows them where they belong; what it refers to that
        // failed is under that file's fault.
        GroupingCase{"ThreeFaultsEachWithItsOwn",
                     {{"settings/game.json", R"({"type": "TestSettings", "LevelTimer": "long"})"},
                      {"a.json", kUsesSettings},
                      {"b.json", R"({"type": "Template", "root": {"template": "a.json", "colour": 1}})"},
                      {"c.json", R"({"type": "Template", "root": {"template": "b.json"}})"},
                      {"d.json", R"({"type": "Template", "root": {"template": "missing.json"}})"}},
                     {"assets/b.json: /root/colour: unknown field of an object; expected one of: name, tag, layer, "
                      "active, position, rotation, scale, components, children, template",
                      "  so assets/c.json: /root/template fails too (it refers to \"b.json\")",
                      "assets/d.json: /root/template: expected a path to a loadable template, got \"missing.json\" "
                      "(assets/missing.json does not exist)",
                      "assets/settings/game.json: /LevelTimer: expected a whole number, got \"long\"",
                      "  so assets/a.json: /root/components/0/settings fails too (it refers to \"settings/game.json\")",
                      "  so assets/b.json: /root/template fails too (it refers to \"a.json\")"}}),
    testing_support::CaseName());

TEST_F(DataTest, AChainOfReferencesIsBounded) {
    // Well past the limit of 64. Counted from t0.json, t63.json is the 64th file, so its reference
    // to t64.json is the first one refused. The last file includes nothing, which keeps a missing
    // file or a cycle from being the cause.
    constexpr int kFiles = 100;  // each template includes the next
    for (int i = 0; i < kFiles; ++i)
        Write("t" + std::to_string(i) + ".json",
              R"({"type": "Template", "root": {)" +
                  (i + 1 < kFiles ? R"("template": "t)" + std::to_string(i + 1) + R"(.json")" : std::string()) + "}}");
    AssetDatabase db(root);
    const auto errors = db.LoadEverything();
    // Looks for this one line only, because the files that depend on the refused one fail as well
    // and add lines of their own.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "assets/t63.json: /root/template: expected a path to a loadable template, got \"t64.json\" "
                        "(expected a chain of at most 64 files referring to each other)"),
              errors.end())
        << testing::PrintToString(errors);
}

TEST_F(DataTest, ASceneMissingARequiredComponentIsADataError) {
    // The rule is tied to build index 1, counted from zero, so it binds scenes/b.json. The last
    // argument is the reason that ends the error line.
    Registry::Global().RequireInScene(1, "Hook", "the game scene hooks things");
    Write("scenes/a.json", R"({"type": "Scene", "objects": []})");
    Write("scenes/b.json", R"({"type": "Scene", "objects": [{"name": "x"}]})");
    Write("build.json", R"({"type": "BuildSettings", "scenes": ["scenes/a.json", "scenes/b.json"]})");
    AssetDatabase db(root);
    auto errors = db.LoadEverything();
    // Neither scene has a Hook, yet only index 1 is reported. No filter is needed because this
    // test writes a build.json, and the error is reported against that file, at the entry for the
    // scene.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "assets/build.json: /scenes/1: expected the scene \"scenes/b.json\" (build index 1) to contain a Hook "
              "component: the game scene hooks things");
}

}  // namespace
