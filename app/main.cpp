// grapple-arena: the game's executable. See `grapple-arena --help`; without a command it plays.

#include "command_line.h"

int main(int argc, char** argv) {
    return app::RunCommandLine(argc, argv,
                               {
                                   app::ValidateCommand,
                                   app::RunSceneCommand,
                                   app::PlayCommand,  // also when no command is named
                                   app::ScreenshotCommand,
                                   app::SimulateCommand,
                                   app::SoundCommand,
                                   app::TuneCommand,
                               });
}
