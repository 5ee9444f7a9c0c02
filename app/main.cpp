// grapple-arena: the game's executable. See `grapple-arena --help`; without a command it plays.

#include "command_line.h"

int main(int argc, char** argv) {
    return app::RunCommandLine(argc, argv,
                               {
                                   app::DeclareValidate,
                                   app::DeclareRunScene,
                                   app::DeclarePlay,  // also when no command is named
                                   app::DeclareScreenshot,
                                   app::DeclareSimulate,
                                   app::DeclareSound,
                                   app::DeclareTune,
                                   app::DeclareReplay,
                                   app::DeclareClip,
                               });
}
