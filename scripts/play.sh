#!/usr/bin/env bash
# Builds and runs the game. With a display it opens a window; without one it plays a headless
# match. Extra arguments go to the program (see: scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh default > /dev/null
exe=build/default/app/grapple-arena
if [ $# -gt 0 ]; then exec "$exe" "$@"; fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && "$exe" --help | grep -q '^  play'; then exec "$exe" play; fi
if "$exe" --help | grep -q '^  simulate'; then exec "$exe" simulate --matches 1; fi
# Until the match can be simulated: check the designer data, then run headless from the start-up
# scene, whose loading screen waits for the ads and loads the game scene (the log shows each step).
"$exe" validate
exec "$exe" run-scene scenes/startup.json --frames 300
