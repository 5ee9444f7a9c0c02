#!/usr/bin/env bash
# Builds the game (the program and the libraries it links, not the tests and benchmarks) and
# runs it. With a display it opens a window; without one it plays one headless match of each level. Extra
# arguments go to the program (see: scripts/play.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display there is no window to open: say so at once, before the build.
headless=0
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  headless=1
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): playing one headless match of each level instead; run this on a desktop to open a window."
fi
scripts/deps.sh
exe=build/default/app/grapple-arena
if [ ! -x "$exe" ]; then
  # A first build takes a few minutes: show its progress rather than a silent terminal.
  echo "Building Grapple Arena (first run: a few minutes)..."
  [ -f build/default/build.ninja ] || cmake --preset default
  cmake --build --preset default --target grapple-arena -j "${GA_JOBS:-$(nproc)}"
else
  # Later runs rebuild what changed quietly, and show the build's output only when it fails.
  [ -f build/default/build.ninja ] || cmake --preset default >/dev/null
  if ! out="$(cmake --build --preset default --target grapple-arena -j "${GA_JOBS:-$(nproc)}" 2>&1)"; then
    printf '%s\n' "$out"
    exit 1
  fi
fi
if [ $# -gt 0 ]; then exec "$exe" "$@"; fi
if [ "$headless" -eq 0 ]; then exec "$exe" play; fi
# No display: one headless match of every level, played by the scripted pilot through the real
# joystick (a line per match, then the designers' table).
exec "$exe" simulate --matches 1
