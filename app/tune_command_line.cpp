/*
 * Builds the `tune` subcommand: each option is bound to a field of one TuneOptions, parsing fills
 * those fields, and the returned callback passes them to Tune with the common options. The
 * defaults printed in the help are read from the same fields before parsing, so changing a default
 * there changes the help as well.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareTune(CommandLine& line) {
    // Held by shared_ptr because the options are filled and read after this function has returned;
    // the callback's copy of the pointer keeps them alive.
    auto tune = std::make_shared<TuneOptions>();
    auto* command = line.program.add_subcommand(
        "tune", "Search each level's Difficulty for a target win-rate curve (a proposal unless --write)");
    options::AddPath(*command, "--target", tune->target, "The target curve (a DifficultyTarget file)")
        ->type_name("FILE")
        ->required()
        ->check(CLI::ExistingFile);
    options::AddWholeNumber(*command, "--level", tune->level, 0, 1000000, "Only this level (0 = the first)")
        ->type_name("N");
    options::AddWholeNumber(*command, "--matches", tune->maxMatches, 1, 100000,
                            "Most matches per try of a difficulty, 1 to 100000")
        ->type_name("N")
        ->default_str(std::to_string(tune->maxMatches));
    options::AddWholeNumber(*command, "--round", tune->roundMatches, 1, 100000,
                            "Matches between two looks at the stopping rule, 1 to 100000")
        ->type_name("N")
        ->default_str(std::to_string(tune->roundMatches));
    options::AddWholeNumber(*command, "--idle-matches", tune->idleMatches, 1, 100000,
                            "Idle matches per level where the target bounds the idle player's wins")
        ->type_name("N")
        ->default_str(std::to_string(tune->idleMatches));
    options::AddWholeNumber(*command, "--jobs", tune->jobs, 1, 1024,
                            "Threads, 1 to 1024 (default: the machine's cores)")
        ->type_name("J");
    command->add_flag("--write", tune->write, "Rewrite the level files in the assets folder");
    options::AddPath(*command, "--out", tune->out, "Folder for the changed level files (without --write)")
        ->type_name("DIR")
        ->default_str(tune->out.string());
    command->add_flag("--check", tune->check,
                      "Measure the levels as they are against the target; change nothing (exit 1 on a miss)");
    options::AddPath(*command, "--report", tune->report,
                     "Also write the run as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");

    // `common` is captured by reference, so what line.common names must outlive the returned
    // callback, while `tune` is captured by value and shares ownership.
    return {command, [&common = line.common, tune] { return Tune(common, *tune); }};
}

}  // namespace app
