/*
 * Gives the program and its commands their shared options and lays out their help.
 * AddCommonOptions runs once for the program and once for each command, binding to the same
 * CommonOptions and Talk, with CommonScope deciding which options are added. It sorts them into
 * named groups, and HelpLayout later finds the ad service's options by that group name.
 * UseHelpLayout has to come before the commands are added, because a CLI11 subcommand takes over
 * its parent's formatter when it is created.
 */
#include "common_options.h"

#include "option_checks.h"

#include <string>
#include <vector>

namespace app::options {
namespace {

constexpr const char* kCommonGroup = "Common options";
// Both the heading shown and the key HelpLayout compares, so options of the ad service must use
// this constant to stay out of the plain help.
constexpr const char* kAdServiceGroup = "Testing the ad service (options, then environment variables)";
// The help text of --seed spells this number out; change both together.
constexpr int kMaxWhole = 2147483647;

constexpr const char* kEnvironmentHelp =
    "Environment:\n"
    "  GRAPPLE_ARENA_ASSETS   the assets folder (as --assets; --assets wins)\n"
    "  GRAPPLE_ARENA_OFFLINE  1, true or yes: the network reads as unreachable (as --offline)\n"
    "  XDG_DATA_HOME          the default data folder is $XDG_DATA_HOME/grapple-arena\n"
    "\n"
    "--help-all also shows the options and variables for testing the ad service.\n";
// For commands without the ad service's options; it leaves out the pointer to --help-all, which
// those commands do not have.
constexpr const char* kAssetsEnvironmentHelp =
    "Environment:\n"
    "  GRAPPLE_ARENA_ASSETS  the assets folder (as --assets; --assets wins)\n";
// Not part of a footer: Groups prints it directly under the ad service's options.
constexpr const char* kAdServiceEnvironmentHelp =
    "  GRAPPLE_ARENA_ADS_FILL             the local ad service's fill rate, 0 to 1 (--ads-fill wins)\n"
    "  GRAPPLE_ARENA_ADS_LATENCY          seconds from an ad load request to its answer (--ads-latency wins)\n"
    "  GRAPPLE_ARENA_ADS_SEED             the local ad service's random seed\n"
    "  GRAPPLE_ARENA_ADS_CONSENT          whether the ad service asks for consent (the terms dialog)\n"
    "  GRAPPLE_ARENA_ADS_ACCOUNT_KEY      the ad account's key (never printed)\n"
    "  GRAPPLE_ARENA_ADS_INTERSTITIAL_UNIT, GRAPPLE_ARENA_ADS_REWARDED_UNIT  the ad units\n"
    "  GRAPPLE_ARENA_ADS_TEST_DEVICES     the ad service's test devices\n";

// CLI11's layout, but the program's commands come before its options, the ad service's group
// shows only in a command's --help-all (and then with its environment variables), and commands
// are never expanded.
class HelpLayout : public CLI::Formatter {
  public:
    // The mode reaches only Groups. Subcommands get Normal even for --help-all, since All would
    // make CLI11 print each command's full help in the list.
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        // The program's own options are its commands: they come first.
        const bool all = mode == CLI::AppFormatMode::All;
        return make_description(app) + make_usage(app, std::move(name)) +
               make_subcommands(app, CLI::AppFormatMode::Normal) + make_positionals(app) + Groups(app, all) + "\n" +
               make_footer(app);
    }

  private:
    std::string Groups(const CLI::App* app, bool all) const {
        std::string out;
        for (const std::string& group : app->get_groups()) {
            // CLI11 hides options by giving them an empty group name, so such a group is passed
            // over.
            if (group.empty() || (group == kAdServiceGroup && !all)) continue;
            // Positionals are left out here because make_positionals has already listed them.
            const auto opts =
                app->get_options([&](const CLI::Option* o) { return o->get_group() == group && o->nonpositional(); });
            // A group can hold positionals only; without this its heading would stand over
            // nothing.
            if (opts.empty()) continue;
            out += make_group(group, false, opts);
            if (group == kAdServiceGroup) out += kAdServiceEnvironmentHelp;
        }
        return out;
    }
};

}  // namespace

void UseHelpLayout(CLI::App& program) {
    auto layout = std::make_shared<HelpLayout>();
    layout->column_width(34);
    // Replaces the word CLI11 puts in the usage line and headings.
    layout->label("SUBCOMMAND", "COMMAND");
    program.formatter(layout);
}

void AddCommonOptions(CLI::App& app, CommonOptions& common, Talk& talk, CommonScope scope) {
    // Only a command has a parent; the program itself is skipped.
    if (app.get_parent()) app.group("Commands");  // the program's list of them
    // CLI11 reads the variable only when the option is absent, which makes --assets win. The
    // folder check covers a value from either source, but not the default already in assetsDir.
    AddPath(app, "--assets", common.assetsDir, "Folder of the designer data (default: installed beside the program)")
        ->envname("GRAPPLE_ARENA_ASSETS")
        ->check(CLI::ExistingDirectory)
        ->group(kCommonGroup);
    if (scope.game) {
        AddPath(app, "--data-dir", common.dataDir,
                std::string("Folder for preferences, analytics.jsonl and ") + kLogFileName +
                    " (default: $XDG_DATA_HOME/grapple-arena, else ~/.local/share/grapple-arena)")
            ->type_name("DIR")
            ->group(kCommonGroup);
        // default_str only sets the text the help shows; the value itself comes from
        // CommonOptions.
        AddWholeNumber(
            app, "--seed", common.seed, 0, kMaxWhole,
            "Seed of the random source (0 to 2147483647; `play` draws a fresh one at each launch unless given)")
            ->type_name("N")
            ->default_str(std::to_string(CommonOptions{}.seed))
            ->group(kCommonGroup);
        app.add_flag("--offline", common.offline, "Treat the network as unreachable")->group(kCommonGroup);
    }
    // Only the commands that play a scene on the data folder keep a log file.
    const std::string verbose = "Also show the information lines (state changes, analytics) on the terminal";
    app.add_flag("-v,--verbose", talk.verbose,
                 scope.game ? verbose + "; play, run-scene and screenshot always write them to " + kLogFileName +
                                  " in the data folder"
                            : verbose)
        ->group(kCommonGroup);
    app.add_flag("-q,--quiet", talk.quiet, "Show only errors")->group(kCommonGroup);
    // Returning here leaves the command without the ad options, so its --help-all and the long
    // footer go too.
    if (!scope.adService) {
        app.set_help_all_flag();  // (a command inherits the program's)
        app.footer(kAssetsEnvironmentHelp);
        return;
    }
    // Both fields are optionals: left out, they stay empty and the settings asset can apply, which
    // a plain number could not tell from a given 0.
    AddNumber(app, "--ads-fill", common.adsFill, {0.0, 1.0},
              "Share of ad loads that get an ad, 0 to 1, local ad service (default: the settings asset)")
        ->type_name("F")
        ->group(kAdServiceGroup);
    AddNumber(app, "--ads-latency", common.adsLatency, {0.0, 3600.0},
              "Seconds from an ad load request to its answer, 0 to 3600 (default: the settings asset)")
        ->type_name("S")
        ->group(kAdServiceGroup);
    app.set_help_all_flag("--help-all", "Also show the options and variables for testing the ad service");
    app.footer(kEnvironmentHelp);
}

}  // namespace app::options
