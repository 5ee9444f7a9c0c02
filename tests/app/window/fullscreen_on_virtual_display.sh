#!/usr/bin/env bash
# fullscreen_on_virtual_display.sh DRIVER PROGRAM DATA_DIR OUT_DIR [WINDOW_MANAGER]: runs the
# fullscreen driver against the program on a fresh virtual X display, with a fresh data folder;
# with a window manager named (openbox), that window manager runs on the display first, as on a
# desktop. Exit 77 (skip) with the reason where no virtual display can start or the window
# manager is not installed.
set -uo pipefail
driver="$1" program="$2" data="$3" out="$4" wm="${5:-}"
if [ "${GA_INSIDE_DISPLAY:-}" = 1 ]; then
  # On the virtual display: the window manager (if any) in the background, then the driver.
  wm_pid=
  if [ -n "$wm" ]; then
    "$wm" --sm-disable >"$out/window-manager.log" 2>&1 &
    wm_pid=$!
  fi
  "$driver" "$program" "$data" "$out" ${wm:+--window-manager}
  status=$?
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; fi
  exit "$status"
fi
if ! command -v xvfb-run >/dev/null; then echo "SKIP: xvfb-run is not installed (Debian: xvfb, xauth)"; exit 77; fi
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null; then echo "SKIP: $wm is not installed (Debian: $wm)"; exit 77; fi
rm -rf "$data" "$out"
mkdir -p "$data" "$out"
log="$out/run.log"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/system_leaks.supp"
GA_INSIDE_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "$driver" "$program" "$data" "$out" "$wm" \
  >"$log" 2>&1
status=$?
cat "$log"
if grep -q 'Xvfb failed to start' "$log"; then echo "SKIP: no virtual display could start"; exit 77; fi
exit "$status"
