/*
 * Declares the screenshot subcommand: each option is bound to a field of one shared
 * ScreenshotOptions, and the returned action reads those fields once parsing has filled them.
 * Conflicts between scene and level options are declared to the parser; the action itself catches
 * the case where neither was given.
 */
#include "command_line.h"

#include <cstdio>

namespace app {

DeclaredCommand DeclareScreenshot(CommandLine& line) {
    // Shared because the options write into it after this function has returned; the action's copy
    // of the pointer keeps it alive until the command runs. The common options are captured by
    // reference, so `line` must outlive the action.
    auto shot = std::make_shared<ScreenshotOptions>();
    auto* screenshot = line.program.add_subcommand("screenshot", "Render a frame of a scene offscreen to a PNG file");
    auto* shotScene =
        options::AddText(*screenshot, "PATH", shot->scene, "Scene path under the assets folder (or --level)");
    options::AddText(*screenshot, "--out", shot->out, "PNG file to write")
        ->type_name("FILE.png")
        ->default_str(shot->out)
        ->check(FileNameEndingIn(".png"));
    // The upper limit only bounds the parse. How many levels exist is known once the designer data
    // is read, and ScreenshotOfLevel checks against that.
    auto* shotLevel =
        options::AddWholeNumber(*screenshot, "--level", shot->level, 0, 1000000,
                                "A level in play instead of a scene (0 = the first): the scripted pilot plays it as in "
                                "simulate, on a new device of its own")
            ->type_name("N")
            ->excludes(shotScene);
    options::AddNumber(*screenshot, "--at", shot->at, {0.0, 3600.0},
                       "With --level: seconds of play after the countdown, 0 to 3600, at which the frame is drawn")
        ->type_name("SECONDS")
        ->default_str("10")
        ->needs(shotLevel);
    // Left out, the value stays empty and ScreenshotOfLevel falls back to the common seed.
    options::AddSeed(*screenshot, "--replay", shot->replay,
                     "With --level: the match of this seed, from a simulate line (default: --seed)")
        ->type_name("SEED")
        ->needs(shotLevel);
    // Excluded with --level, where --at decides how many frames are stepped.
    options::AddWholeNumber(*screenshot, "--frames", shot->frames, 1, kMaxWholeOption,
                            "Frames of the scene to step; the last one is drawn")
        ->type_name("N")
        ->default_str(std::to_string(shot->frames))
        ->excludes(shotLevel);
    options::AddNumber(*screenshot, "--dt", shot->dt, kFrameSecondsRange, "Seconds per frame, above 0 and at most 1")
        ->type_name("S")
        ->default_str("1/60");
    options::AddWholeNumber(*screenshot, "--width", shot->width, 16, 8192, "Image width in pixels, 16 to 8192")
        ->type_name("N")
        ->default_str(std::to_string(shot->width));
    options::AddWholeNumber(*screenshot, "--height", shot->height, 16, 8192, "Image height in pixels, 16 to 8192")
        ->type_name("N")
        ->default_str(std::to_string(shot->height));
    AddScreenPassFlags(*screenshot, shot->pass);
    AddSafeAreaOption(*screenshot, shot->safeArea);

    return {screenshot, [&common = line.common, shot] {
                // Excluding one another stops the user giving both, but does not require either,
                // so that is checked here.
                if (shot->scene.empty() && !shot->level) {
                    std::fprintf(stderr, "screenshot: expected a scene PATH or --level N\n");
                    return int(kExitBadInput);
                }
                return Screenshot(common, *shot);
            }};
}

}  // namespace app
