#!/usr/bin/env bash
# verbosity.sh PROGRAM DIR: what reaches the terminal by default, with -v and with -q, and what
# the log file in the data folder holds; simulate's and validate's reports are the same whatever.
set -uo pipefail
program="$1" dir="$2"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$dir"
mkdir -p "$dir"

# flag | information lines on the terminal | run-scene's own lines | warnings
cases=(
  "|no|yes|yes"
  "-v|yes|yes|yes"
  "-q|no|no|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r flag info own warnings <<<"$row"
  data="$dir/data$flag"
  out="$("$program" --data-dir "$data" $flag run-scene scenes/startup.json --frames 100 --accept-terms 2>&1)"
  echo "--- run-scene ${flag:-(no flag)}:"
  printf '%s\n' "$out"
  has() { grep -q -- "$1" <<<"$out" && echo yes || echo no; }
  [ "$(has 'CURRENT STATE LevelInitialization')" = "$info" ] || fail "${flag:-no flag}: information lines shown: expected $info"
  [ "$(has '^run-scene: 100 frames')" = "$own" ] || fail "${flag:-no flag}: run-scene's summary shown: expected $own"
  # Whatever the terminal shows, the log file holds the run's information lines.
  grep -q 'CURRENT STATE LevelInitialization' "$data/grapple-arena.log" || fail "${flag:-no flag}: no state line in the log file"
  # A log file that cannot be written is a warning, and the run goes on.
  mkdir -p "$dir/blocked$flag/grapple-arena.log"
  out="$("$program" --data-dir "$dir/blocked$flag" $flag run-scene scenes/startup.json --frames 2 2>&1)" ||
    fail "${flag:-no flag}: the run stopped on an unwritable log file"
  [ "$(has '^warning: .*grapple-arena.log: cannot write the log file')" = "$warnings" ] ||
    fail "${flag:-no flag}: warning shown: expected $warnings"
done

# The designers' reports do not change with either flag.
for command in "simulate --level 0 --matches 2 --jobs 1" "validate"; do
  reference="$("$program" --data-dir "$dir/sim" $command 2>/dev/null)"
  for flag in -v -q; do
    [ "$("$program" --data-dir "$dir/sim" $flag $command 2>/dev/null)" = "$reference" ] ||
      fail "$command $flag: the report changed"
  done
done
echo PASS
