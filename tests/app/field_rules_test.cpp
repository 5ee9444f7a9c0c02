// The rules of every registered designer field that the game reads: a number without a
// documented range, or a default outside its own range on a field designers may leave out, is a
// fault of the registration; the shipped data sits inside every range (loading refuses anything
// outside).

#include "engine/data/asset_database.h"
#include "engine/data/registry.h"
#include "register_types.h"

#include <gtest/gtest.h>

namespace {

std::string Lines(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += "\n  " + s;
    return out;
}

using engine::data::FieldKind;
using engine::data::Registry;
using engine::data::TypeInfo;

TEST(FieldRules, EveryDesignerNumberHasARangeHoldingItsDefault) {
    Registry& registry = Registry::Global();
    RegisterAllTypes(registry);
    std::vector<std::string> withoutRange, defaultOutside;
    std::size_t numbers = 0;
    registry.ForEachType([&](const TypeInfo& type, Registry::Category) {
        const auto instance = type.makeDefault();
        for (const auto& f : type.fields) {
            if (f.readByNothing) continue;  // the game does not depend on it: setting it is a warning
            if (f.kind == FieldKind::Number) {
                ++numbers;
                if (!f.range && !f.points) withoutRange.push_back(type.name + "." + f.name);
            }
            if (f.outside && !f.required)
                if (const std::string expected = f.outside(instance.get()); !expected.empty())
                    defaultOutside.push_back(type.name + "." + f.name + " (expected " + expected + ")");
        }
    });
    EXPECT_GT(numbers, 50u);  // the walk reached the game's types
    EXPECT_TRUE(withoutRange.empty()) << "numbers without a range:" << Lines(withoutRange);
    EXPECT_TRUE(defaultOutside.empty()) << "defaults outside their range on fields designers may leave out:"
                                        << Lines(defaultOutside);
}

TEST(FieldRules, TheShippedAssetsLieInsideEveryRange) {
    RegisterAllTypes(Registry::Global());
    engine::data::AssetDatabase db(GA_ASSETS_DIR);
    db.MakeCurrent();
    const auto errors = db.LoadEverything();
    EXPECT_TRUE(errors.empty()) << Lines(errors);
}

}  // namespace
