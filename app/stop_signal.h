#pragma once
// Ending the program from outside: SIGINT (Ctrl+C) and SIGTERM (the desktop session, a process
// manager) ask the running command to stop at its next frame, so that it ends the way closing
// the window does: the world quits, preferences and analytics are on disk, exit code 0.
//
// Installed before SDL starts: SDL then keeps these handlers instead of its own.

namespace app {

void InstallStopSignals();
// Whether SIGINT or SIGTERM arrived since InstallStopSignals.
bool StopRequested();
// The signal that arrived first (SIGINT or SIGTERM), 0 when none.
int StopSignal();

}  // namespace app
