#pragma once
// The program's command line: the parser with the options every command shares, and the commands
// wired to it. Each command declares its own subcommand and options (in <name>_command.cpp) and
// hands back what runs it once it was chosen; the program runs the chosen one, or the default
// command when none was named.

#include "commands.h"
#include "common_options.h"
#include "option_checks.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <initializer_list>
#include <string>

namespace app {

// What a command declares itself on.
struct CommandLine {
    CLI::App& program;
    CommonOptions& common;  // filled by the parse before any command runs
};

struct DeclaredCommand {
    CLI::App* subcommand = nullptr;
    std::function<int()> run;     // the exit code (commands.h)
    options::CommonScope shares;  // which of the common options it takes (after its own)
    bool isDefault = false;       // runs when no command is named
    // Navigation meshes come from the assets' bakes and the data folder's cache (validate builds
    // its own and, with --bake, writes the assets' bakes).
    bool readsBakes = true;
};
using DeclareCommand = DeclaredCommand (*)(CommandLine&);

// Declares the commands in the order given (their order in the help), parses the arguments, checks
// what no single option can, sets the terminal's log level, registers the game's types, and runs
// the chosen command. Returns the process's exit code; a bad command line gives kExitBadInput.
int RunCommandLine(int argc, char** argv, std::initializer_list<DeclareCommand> commands);

// The program's commands.
DeclaredCommand DeclareValidate(CommandLine& line);
DeclaredCommand DeclareRunScene(CommandLine& line);
DeclaredCommand DeclarePlay(CommandLine& line);  // the default
DeclaredCommand DeclareScreenshot(CommandLine& line);
DeclaredCommand DeclareSimulate(CommandLine& line);  // with `simulate merge`
DeclaredCommand DeclareSound(CommandLine& line);
DeclaredCommand DeclareTune(CommandLine& line);
DeclaredCommand DeclareReplay(CommandLine& line);
DeclaredCommand DeclareClip(CommandLine& line);

// ---- for the commands' declarations ----
inline constexpr int kMaxWholeOption = 2147483647;
inline constexpr options::NumberRange kFrameSecondsRange{0.0, 1.0, /*aboveMin=*/true};
// --press-play, --accept-terms and --skip-tutorial: what a developer's run taps away.
void AddScreenPassFlags(CLI::App& command, ScreensToPass& pass);
// --safe-area LEFT,TOP,RIGHT,BOTTOM: insets of the screen's safe area in pixels (a phone's notch
// and rounded corners), each a whole number from 0 to 4096.
void AddSafeAreaOption(CLI::App& command, engine::ui::SafeInsets& insets);
// A check that a file name ends in `extension` (".png", any case): "expected a file name ending in
// .png<why>, got ...".
std::function<std::string(const std::string&)> FileNameEndingIn(std::string extension,
                                                                std::string why = " (the only format written)");

}  // namespace app
