#pragma once
// SDL2 on demand. The engine calls SDL2's functions as declared in its headers, but the program
// is not linked with the library: each function here resolves itself from libSDL2-2.0.so.0 the
// first time it is called (the library is opened then, once per process). A command that opens
// no window, sound device or controller never loads SDL2 or the libraries it pulls in, which is
// most of the program's start-up and a quarter of a headless run's memory.
//
// When the library cannot be opened, the functions that start SDL2 (SDL_InitSubSystem,
// SDL_OpenAudioDevice, SDL_CreateWindow, ...) fail as SDL2's own do, and SDL_GetError says why.

namespace engine::sdl {

// Whether SDL2 has been opened in this process (a headless run keeps it closed).
bool Loaded();

}  // namespace engine::sdl
