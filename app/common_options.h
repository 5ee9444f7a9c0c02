#pragma once
// The options every command shares, and how each command's help shows them: its own options
// first, then the common ones ("Common options": assets, data folder, seed, network, -v/-q),
// then the environment it reads. The local ad service's testing options and variables form one
// group that only `--help-all` shows; validate has none of them.

#include "commands.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace app::options {

// Installs the help layout on `program`; commands added afterwards inherit it.
void UseHelpLayout(CLI::App& program);

// -v and -q, as given (both is refused after parsing).
struct Talk {
    bool verbose = false;
    bool quiet = false;
};

// On the program before its command and on each command, bound to the same values, so that
// they may come on either side of the command. `adService`: also the ad service's testing options
// (and the --help-all flag that shows them); `game`: also --data-dir and --seed (not validate's).
struct CommonScope {
    bool game = true;
    bool adService = true;
};
void AddCommonOptions(CLI::App& app, CommonOptions& common, Talk& talk, CommonScope scope = {});

}  // namespace app::options
