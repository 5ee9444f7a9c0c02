#!/usr/bin/env bash
# validate_reports.sh PROGRAM ASSETS DIR: validate on copies of the shipped assets with a fault
# planted. A level list naming a missing file: one fault line, at the reference, saying the file
# does not exist; what fails because of it comes under it, indented. A field nothing reads set
# in a template: a warning naming the file and the field, and the data still valid.
set -uo pipefail
program="$1" assets="$2" dir="$3"
fail() { echo "FAIL: $*"; exit 1; }
plant() {  # plant NAME: a fresh copy of the assets in $dir/NAME
  rm -rf "${dir:?}/$1"
  mkdir -p "$dir"
  cp -r "$assets" "$dir/$1"
}

plant missing
sed -i 's|"levels/level5.json"|"levels/level99.json"|' "$dir/missing/settings/levels.json"
out="$("$program" validate "$dir/missing")"
status=$?
printf '%s\n' "$out"
[ "$status" -eq 2 ] || fail "exit code $status, expected 2"
faults="$(grep -v '^  ' <<<"$out" | grep -v 'error')"
[ "$faults" = "missing/settings/levels.json: /_levels/5: expected a path to a loadable LevelData asset, got \"levels/level99.json\" (missing/levels/level99.json does not exist)" ] ||
  fail "expected the one fault line at the reference, got: $faults"
grep -q '^  so missing/settings/game.json: /LevelSettings fails too (it refers to "settings/levels.json")$' <<<"$out" ||
  fail "the settings that refer to the level list are not shown under the fault"
grep -q '^1 error, and [0-9]* that follow from it$' <<<"$out" || fail "the count does not tell the fault from what follows"

plant unread
sed -i 's|"RootGO": "Body", "HookController"|"PlayerHealth": 1, "RootGO": "Body", "HookController"|' \
  "$dir/unread/templates/player.json"
out="$("$program" validate "$dir/unread")"
status=$?
printf '%s\n' "$out"
[ "$status" -eq 0 ] || fail "exit code $status, expected 0 (a warning is not an error)"
grep -qE '^warning: unread/templates/player.json: /root/components/[0-9]+/PlayerHealth: read by nothing: remove it$' <<<"$out" ||
  fail "no warning for PlayerHealth"
grep -q '^assets are valid, 1 warning$' <<<"$out" || fail "the last line does not count the warning"
echo PASS
