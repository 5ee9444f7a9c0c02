#!/usr/bin/env bash
# under_virtual_display.sh SMOKE PROGRAM DATA_DIR OUT_DIR ASSETS_DIR: runs the window smoke driver
# against the program on a fresh virtual X display, with a fresh data folder (a first run) and a
# copy of ASSETS_DIR whose first level lasts 12 seconds instead of a minute (the driver plays on
# to the result screen). Exit 77 (skip) with the reason where no virtual display can start.
set -uo pipefail
smoke="$1" program="$2" data="$3" out="$4" assets="$5"
if ! command -v xvfb-run >/dev/null; then echo "SKIP: xvfb-run is not installed (Debian: xvfb, xauth)"; exit 77; fi
rm -rf "$data" "$out"
mkdir -p "$data" "$out"
short="$out/assets"
cp -r "$assets" "$short"
sed -i 's/"LevelTimer": 60/"LevelTimer": 12/' "$short/levels/level0.json"
grep -q '"LevelTimer": 12' "$short/levels/level0.json" || { echo "FAIL: the first level's timer was not shortened"; exit 1; }
log="$out/run.log"
# Under the leak checker: what the system's libraries keep for the process is not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/system_leaks.supp"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$smoke" "$program" "$data" "$out" "$short" >"$log" 2>&1
status=$?
cat "$log"
if grep -q 'Xvfb failed to start' "$log"; then echo "SKIP: no virtual display could start"; exit 77; fi
exit "$status"
