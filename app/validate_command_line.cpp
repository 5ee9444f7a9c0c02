/*
 * Builds the `validate` subcommand, whose callback either lists the designer fields or checks an
 * assets folder, baking on request. The parsed values sit in shared pointers that the callback
 * captures, so they outlast this function.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareValidate(CommandLine& line) {
    auto* validate =
        line.program.add_subcommand("validate", "Load every asset, template and scene and print every error");
    auto dir = std::make_shared<std::string>();
    options::AddText(*validate, "ASSETS_DIR", *dir, "Assets folder (default: --assets, else the game's)")
        ->check(CLI::ExistingDirectory);
    auto bake = std::make_shared<bool>(false);
    validate->add_flag("--bake", *bake,
                       "Also write the navigation meshes of the scenes into the assets' bakes/ folder (stale "
                       "bakes there are removed), so that a game starts without building them");
    auto listFields = std::make_shared<bool>(false);
    validate->add_flag("--fields", *listFields,
                       "List every designer field of every type with what it accepts (ranges, kinds, required), "
                       "and load nothing");
    return {validate,
            [&common = line.common, dir, bake, listFields] {
                // --fields wins over the other arguments: it returns before the folder or --bake
                // is looked at.
                if (*listFields) return ListFields();
                // Overwrites the shared option, so a folder given here beats --assets.
                if (!dir->empty()) common.assetsDir = *dir;
                return Validate(common, *bake);
            },
            {.game = false, .adService = false},
            /*isDefault=*/false,
            /*readsBakes=*/false};
}

}  // namespace app
