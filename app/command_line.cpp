/*
 * Builds the parser, lets each command declare itself on it, and runs the one chosen. The parse
 * writes straight into shared structs: CommonOptions and Talk for what the commands have in
 * common, and each command's own options for the rest. Settings drawn from them, such as the log
 * level and the bake folders, are therefore applied after the parse and before the run. The
 * functions ahead of RunCommandLine are helpers for the commands' declarations.
 */
#include "command_line.h"

#include "asset_location.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/navigation/navigation_mesh.h"
#include "register_types.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace app {

void AddScreenPassFlags(CLI::App& command, ScreensToPass& pass) {
    command.add_flag("--press-play", pass.homeScreen, "Press the home screen's Play button, as a player would");
    command.add_flag("--accept-terms", pass.termsDialog,
                     "Close the terms dialog of a new install with its button, as a player would");
    command.add_flag("--skip-tutorial", pass.tutorial, "Tap the first level's tutorial away, as a player would");
}

void AddSafeAreaOption(CLI::App& command, engine::ui::SafeInsets& insets) {
    command
        .add_option_function<std::string>(
            "--safe-area",
            [&insets](const std::string& text) {
                float values[4];
                std::string_view rest = text;
                for (int i = 0; i < 4; ++i) {
                    // The first three numbers must be followed by a comma. The fourth takes all
                    // that is left, so \"1,2,3,4,5\" hands \"4,5\" to the number check instead of
                    // dropping the 5.
                    const std::size_t comma = i < 3 ? rest.find(',') : std::string_view::npos;
                    if (i < 3 && comma == std::string_view::npos)
                        throw CLI::ValidationError("--safe-area",
                                                   "expected LEFT,TOP,RIGHT,BOTTOM in pixels, got \"" + text + "\"");
                    const auto value = options::ParseWholeNumber(rest.substr(0, comma), 0, 4096);
                    if (!value) {
                        static const char* const kSide[] = {"left", "top", "right", "bottom"};
                        throw CLI::ValidationError("--safe-area", std::string(kSide[i]) + ": " + value.error().message);
                    }
                    values[i] = float(value.value());
                    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                }
                // The text runs left, top, right, bottom, but designated initializers must follow
                // the struct's own order, hence index 3 before 2 and 1. Nothing is stored until
                // all four numbers have passed.
                insets = {.left = values[0], .bottom = values[3], .right = values[2], .top = values[1]};
            },
            "Insets of the screen's safe area in pixels, as a phone's notch and rounded corners take "
            "(default: none)")
        ->type_name("L,T,R,B");
}

// The returned check follows CLI11's convention: an empty string accepts the value, other text is
// the error. Only the path's extension is lowered, so `extension` must be given in lower case with
// its dot; CLIP.GIF then passes for \".gif\".
std::function<std::string(const std::string&)> FileNameEndingIn(std::string extension, std::string why) {
    return [extension = std::move(extension), why = std::move(why)](const std::string& path) {
        std::string ext = std::filesystem::path(path).extension().string();
        // Going through unsigned char matters, as tolower is undefined for the negative values a
        // plain char can hold.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return ext == extension ? std::string()
                                : "expected a file name ending in " + extension + why + ", got \"" + path + "\"";
    };
}

int RunCommandLine(int argc, char** argv, std::initializer_list<DeclareCommand> commands) {
    CLI::App cli{
        "Grapple Arena: a 3D arena game of hooks, played with a floating joystick.\n"
        "Without a command it plays (as `grapple-arena play`)."};
    // No command at all is allowed here, because the default one steps in at the end.
    cli.require_subcommand(0, 1);
    cli.fallthrough();  // common options may also follow the command
    cli.set_version_flag("--version", std::string("grapple-arena ") + GA_VERSION);
    options::UseHelpLayout(cli);

    CommonOptions common;
    // Set before the parse, so that it stands unless --assets or its environment variable replaces
    // it.
    common.assetsDir = AssetsBesideProgram();
    options::Talk talk;
    // The program and its commands bind their common options to the same two structs, so an option
    // lands in the same place whether it stands before or after the command's name.
    options::AddCommonOptions(cli, common, talk);

    CommandLine line{cli, common};
    std::vector<DeclaredCommand> declared;
    for (DeclareCommand declare : commands) declared.push_back(declare(line));
    // Each command's own options come first in its help, then these.
    for (DeclaredCommand& c : declared) options::AddCommonOptions(*c.subcommand, common, talk, c.shares);

    if (auto empty = options::EmptyAssignment(argc, argv)) {
        std::fprintf(stderr, "%s\n", empty->c_str());
        return kExitBadInput;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version, with code 0; exit prints the text that
        // belongs to each. Its various error codes are folded into kExitBadInput.
        const int code = cli.exit(e);
        return code == 0 ? 0 : kExitBadInput;
    }

    // Checked on the values, not between the options: -v may be given to the program and -q to the
    // command, which are separate CLI11 options.
    if (talk.verbose && talk.quiet) {
        std::fprintf(stderr, "-v and -q: expected one of them, got both\n");
        return kExitBadInput;
    }
    common.verbosity = talk.verbose ? Verbosity::Verbose : talk.quiet ? Verbosity::Quiet : Verbosity::Normal;
    // Information lines reach the terminal only when asked for; the commands that play also keep
    // them in a log file.
    engine::log::SetTerminalLevel(talk.verbose ? engine::log::Level::Info
                                  : talk.quiet ? engine::log::Level::Error
                                               : engine::log::Level::Warning);

    // Comes before the run, since the commands work with the registered types; help and bad
    // arguments have returned by now.
    RegisterAllTypes(engine::data::Registry::Global());

    const auto run = [&common](DeclaredCommand& c) {
        // Navigation meshes: the assets' bakes are read, and what is built is kept in the data
        // folder's cache for the next start.
        if (c.readsBakes)
            engine::NavigationMesh::SetBakeFolders(
                (common.dataDir.empty() ? engine::Preferences::DefaultDataDir() : common.dataDir) / "cache",
                common.assetsDir / kBakesFolder);
        return c.run();
    };
    // A CLI::App converts to true once it was parsed, so a named command wins, and the default
    // runs only when this loop finds none.
    for (DeclaredCommand& c : declared)
        if (*c.subcommand) return run(c);
    for (DeclaredCommand& c : declared)
        if (c.isDefault) return run(c);
    std::fprintf(stderr, "expected a command (see --help)\n");
    return kExitBadInput;
}

}  // namespace app
