/*
 * Declares the simulate subcommand and its nested merge subcommand, and ties each to the code that
 * runs it. Parsing fills two shared option structs, one for playing matches and one for merging
 * shard files. The returned pair holds the command and a closure that picks between Simulate and
 * SimulateMerge, so the choice is made when the closure runs, after parsing.
 */
#include "command_line.h"
#include "pilot_profile.h"
#include "simulate_shard.h"

namespace app {

DeclaredCommand DeclareSimulate(CommandLine& line) {
    // The options are bound to fields of this object and filled while parsing, long after this
    // function has returned. Shared ownership by the closure at the end keeps the fields alive
    // until then; a local struct would leave the bindings dangling.
    auto sim = std::make_shared<SimulateOptions>();
    auto* simulate = line.program.add_subcommand("simulate", "Play whole matches headless and summarise each level");
    options::AddWholeNumber(*simulate, "--matches", sim->matches, 1, 1000000, "Matches per level, 1 to 1000000")
        ->type_name("N")
        ->default_str(std::to_string(sim->matches));
    options::AddWholeNumber(*simulate, "--level", sim->level, 0, 1000000,
                            "The level to play (0 = the first, as play --level) (default: every level)")
        ->type_name("N");
    options::AddWholeNumber(*simulate, "--jobs", sim->jobs, 1, 1024,
                            "Threads, 1 to 1024 (default: the machine's cores)")
        ->type_name("J");
    simulate->add_flag("--json", sim->json, "One JSON object per match, then a summary object");
    options::AddText(*simulate, "--pilot", sim->pilot, "How the player is driven: idle or scripted")
        ->default_str(sim->pilot)
        ->check(CLI::IsMember({"idle", "scripted"}));
    // The option is kept in a variable because --pilot-profile names it in excludes() below:
    // giving both on one command line is a parse error.
    auto* pilotSkill =
        options::AddNumber(*simulate, "--pilot-skill", sim->pilotSkill, {0.0, 1.0, /*aboveMin=*/true},
                           "How well the scripted pilot plays, above 0 and at most 1 (1: aims within 20 degrees)")
            ->type_name("K")
            ->default_str("1");
    options::AddText(*simulate, "--pilot-profile", sim->pilotProfile,
                     "The scripted pilot plays as a kind of player with human limits: beginner, casual or expert "
                     "(instead of --pilot-skill)")
        ->type_name(kPilotProfileNames)
        ->check(CLI::IsMember({"beginner", "casual", "expert"}))
        ->excludes(pilotSkill);
    // default_str changes just the text shown in the help, so "1/60" has to be kept in step with
    // the value sim->dt starts with.
    options::AddNumber(*simulate, "--dt", sim->dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    options::AddSeed(*simulate, "--replay", sim->replay,
                     "Play only the match of this seed, from a printed line (with --level)")
        ->type_name("SEED");
    options::AddText(*simulate, "--shard", sim->shard,
                     "Play only shard K of N (K from 0): the matches whose number within their level is K modulo N; "
                     "prints JSON lines for simulate merge (default: from SLURM_ARRAY_TASK_ID/COUNT or "
                     "JOB_COMPLETION_INDEX)")
        ->type_name("K/N");
    options::AddWholeNumber(
        *simulate, "--shards", sim->shards, 1, 100000,
        "How many shards there are, where the scheduler gives only the index (JOB_COMPLETION_INDEX)")
        ->type_name("N");
    options::AddPath(*simulate, "--report", sim->report,
                     "Also write the results as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");
    options::AddPath(*simulate, "--save-replays", sim->saveReplays,
                     "Write a replay of every match into this folder (failed matches' always go there, or to "
                     "simulate-replays/)")
        ->type_name("DIR");
    auto merge = std::make_shared<MergeOptions>();
    // merge is a subcommand of simulate, so "simulate merge a b" marks both commands as parsed.
    auto* mergeCommand = simulate->add_subcommand(
        "merge", "Check that shard files are the whole of one run and print what the single run prints");
    // It reads only the shard files: none of the program's options or variables apply.
    mergeCommand->footer("");
    // Called without a name, this removes the help-all flag that a CLI11 subcommand inherits from
    // its parent.
    mergeCommand->set_help_all_flag();
    mergeCommand->add_option("FILE", merge->files, "The shards' JSON lines, one file each")->required();
    // --json and --report are declared again with their own fields, because SimulateMerge receives
    // the merge options alone.
    mergeCommand->add_flag("--json", merge->json, "One JSON object per match, then a summary object");
    options::AddPath(*mergeCommand, "--report", merge->report,
                     "Also write the merged results as a page with charts for a browser (self-contained HTML)")
        ->type_name("FILE.html");

    // The closure holds line.common by reference, so the CommandLine must outlive it. A CLI11
    // command converts to true once it was parsed; merge has to be tested first, or "simulate
    // merge" would start playing matches.
    return {simulate, [&common = line.common, sim, merge, mergeCommand] {
                if (*mergeCommand) return SimulateMerge(*merge);
                return Simulate(common, *sim);
            }};
}

}  // namespace app
