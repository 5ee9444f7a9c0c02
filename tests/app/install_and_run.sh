#!/usr/bin/env bash
# install_and_run.sh BUILD_DIR PREFIX SOURCE_DIR: installs the build into a fresh PREFIX as the
# README says (stripped) and runs the installed program from there: it carries no debug
# information, it finds its own assets (validate, a headless run of the start-up scene), --assets
# and GRAPPLE_ARENA_ASSETS still choose another folder, the desktop entry and its icon are
# installed, and the source tree's assets path is not compiled into the program.
set -euo pipefail
build="$1" prefix="$2" source="$3"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
exe="$prefix/bin/grapple-arena"
fail() { echo "FAIL: $*"; exit 1; }
for f in "$exe" "$prefix/share/applications/grapple-arena.desktop" \
         "$prefix/share/icons/hicolor/scalable/apps/grapple-arena.svg" \
         "$prefix/share/grapple-arena/assets/build.json"; do
  [ -e "$f" ] || fail "not installed: $f"
done
if readelf -S "$exe" | grep -q '\.debug_'; then fail "the installed program is not stripped"; fi
grep -q '^Exec=grapple-arena' "$prefix/share/applications/grapple-arena.desktop" || fail "desktop entry: no Exec line"
grep -q '^Icon=grapple-arena$' "$prefix/share/applications/grapple-arena.desktop" || fail "desktop entry: no Icon line"
# (Debug information and assertion messages name source files; the assets folder must not appear.)
if grep -qF "$source/assets" "$exe"; then fail "the installed program holds the source tree's assets path"; fi

# Run from elsewhere, the environment cleared of overrides, the data kept inside the prefix.
cd /
unset GRAPPLE_ARENA_ASSETS
"$exe" validate 2>&1 | tee /dev/stderr | grep 'assets are valid' >/dev/null || fail "validate from the prefix"
"$exe" --data-dir "$prefix/data" --offline run-scene scenes/startup.json --frames 120 2>&1 | tee /dev/stderr |
  grep 'scene 1 loaded' >/dev/null || fail "headless run from the prefix did not reach the game scene"

# Overrides: a folder without the game's scenes makes the same run fail, by either route.
empty="$prefix/empty-assets"
mkdir -p "$empty"
if GRAPPLE_ARENA_ASSETS="$empty" "$exe" --data-dir "$prefix/data" run-scene scenes/startup.json --frames 1 2>/dev/null; then
  fail "GRAPPLE_ARENA_ASSETS was not used"
fi
if "$exe" --assets "$empty" --data-dir "$prefix/data" run-scene scenes/startup.json --frames 1 2>/dev/null; then
  fail "--assets was not used"
fi
echo PASS
