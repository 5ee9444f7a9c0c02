/*
 * Turns SIGINT and SIGTERM into flags that the running command polls, since a handler may do very
 * little itself.
 */
#include "stop_signal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    // A second signal does not replace the first one's number.
    if (!stopRequested) stopSignal = signal;
    stopRequested = 1;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopRequested != 0; }

int StopSignal() { return stopSignal; }

}  // namespace app
