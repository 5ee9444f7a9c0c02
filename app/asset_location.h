#pragma once
// Where the program finds its designer data when neither --assets nor GRAPPLE_ARENA_ASSETS says:
// beside itself, at the path from the folder of the executable to the installed assets
// (GA_ASSETS_FROM_PROGRAM, "../share/grapple-arena/assets" for the usual layout). The build
// tree has the same layout (a link to the source's assets), so the program needs no source-tree
// path and an installed copy runs from wherever it was installed.

#include <filesystem>

namespace app {

std::filesystem::path AssetsBesideProgram();
// The game's font, installed beside the assets (GA_FONTS_FROM_PROGRAM from the executable's
// folder, "../share/grapple-arena/fonts"); the renderer names this path when it is missing.
std::filesystem::path FontBesideProgram();

}  // namespace app
