/*
 * Declares the `sound` subcommand, whose parsed options land in a SoundOptions shared with the
 * function that later runs it.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareSound(CommandLine& line) {
    auto sound = std::make_shared<SoundOptions>();
    auto* command = line.program.add_subcommand("sound", "Render one designed sound to a WAV file (to listen to it)");
    options::AddText(*command, "NAME", sound->name,
                     "A sound of assets/sounds/ by name (hook_hit), or a path under the assets folder")
        ->required();
    options::AddPath(*command, "--out", sound->out, "WAV file to write (16-bit, mono, 48 kHz)")
        ->type_name("FILE.wav")
        ->default_str(sound->out.string())
        ->check(FileNameEndingIn(".wav"));

    // The function holds its own share of the options, but refers to line.common, so the
    // CommandLine has to outlive it.
    return {
        command, [&common = line.common, sound] { return Sound(common, *sound); }, {.game = false, .adService = false}};
}

}  // namespace app
