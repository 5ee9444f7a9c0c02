#!/usr/bin/env bash
# help.sh PROGRAM: each command's help lists its own options first, then the common ones; the ad
# service's testing options and variables only with --help-all, and never for validate or sound.
set -uo pipefail
program="$1"
fail() { echo "FAIL: $*"; exit 1; }
# Line number of the first line matching the extended expression, or 0.
line_of() { grep -nE -m1 -- "$2" <<<"$1" | cut -d: -f1 || true; }

# command | an own option | whether --help-all shows the ad service
cases=(
  "|--version|yes"
  "play|--window|yes"
  "run-scene|--accept-terms|yes"
  "screenshot|--at|yes"
  "simulate|--pilot-skill|yes"
  "tune|--target|yes"
  "validate|ASSETS_DIR|no"
  "sound|--out|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r command own ads <<<"$row"
  name="${command:-the program}"
  help="$("$program" $command --help)" || fail "$name --help: exit code $?"
  own_at="$(line_of "$help" "^  $own")" common_at="$(line_of "$help" '^Common options:')"
  [ -n "$own_at" ] && [ -n "$common_at" ] && [ "$own_at" -lt "$common_at" ] ||
    fail "$name --help: its own $own does not come before the common options"
  grep -qE -- '--ads-|GRAPPLE_ARENA_ADS_' <<<"$help" && fail "$name --help shows the ad service's testing options"
  all="$("$program" $command --help-all 2>&1)"
  shown=no
  grep -q '^Testing the ad service' <<<"$all" && grep -q -- '--ads-fill' <<<"$all" &&
    grep -q 'GRAPPLE_ARENA_ADS_ACCOUNT_KEY' <<<"$all" && shown=yes
  [ "$shown" = "$ads" ] || fail "$name --help-all: the ad service's group shown: expected $ads"
done
# simulate merge reads only its shard files: no environment, nothing more under --help-all.
help="$("$program" simulate merge --help)"
grep -qE 'Environment:|--help-all' <<<"$help" && fail "simulate merge --help names what does not apply to it"
# The program lists its commands before its options.
help="$("$program" --help)"
[ "$(line_of "$help" '^Commands:')" -lt "$(line_of "$help" '^Options:')" ] || fail "the program's commands come after its options"
echo PASS
