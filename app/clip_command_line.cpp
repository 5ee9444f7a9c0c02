/*
 * Declares the `clip` subcommand: the parse fills a ClipOptions, and the callback handed back
 * passes it to Clip with the common options.
 */
#include "command_line.h"

namespace app {

DeclaredCommand DeclareClip(CommandLine& line) {
    auto clip = std::make_shared<ClipOptions>();
    auto* command = line.program.add_subcommand("clip", "Cut a recorded match into an animated GIF (offscreen)");
    options::AddPath(*command, "FILE", clip->file, "A replay file")->required();
    options::AddPath(*command, "--out", clip->out, "The GIF file to write")
        ->type_name("CLIP.gif")
        ->required()
        ->check(FileNameEndingIn(".gif", ""));
    options::AddNumber(*command, "--from", clip->from, {0.0, 1e6}, "Start, seconds into the match")->type_name("S");
    options::AddNumber(*command, "--to", clip->to, {0.0, 1e6}, "End, seconds into the match")->type_name("S");
    options::AddWholeNumber(*command, "--width", clip->width, 16, 1920, "Width in pixels, 16 to 1920")
        ->type_name("W")
        ->default_str(std::to_string(clip->width));
    options::AddWholeNumber(*command, "--fps", clip->fps, 1, 50, "Frames a second, 1 to 50")
        ->type_name("F")
        ->default_str(std::to_string(clip->fps));

    // The lambda's copy of the shared pointer keeps the ClipOptions alive after this function
    // returns, through the parse that fills it and the run that reads it. The common options are
    // held by reference, so they must outlive the callback.
    return {command, [&common = line.common, clip] { return Clip(common, *clip); }};
}

}  // namespace app
