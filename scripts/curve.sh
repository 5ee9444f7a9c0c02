#!/usr/bin/env bash
# curve.sh [MATCHES [IDLE_MATCHES]]: measures the shipped levels against their target win-rate
# curve (assets/settings/difficulty.json) with fixed seeds, so the same build gives the same
# figures every time: per level at most MATCHES matches of the target's player profile (default
# 200) and IDLE_MATCHES of a player who does nothing (default 20). Prints a table per level and
# exits non-zero when a level misses its target: a rate outside the tolerance by more than the
# measurement's own error, or an idle player winning too often.
set -euo pipefail
cd "$(dirname "$0")/.."
matches="${1:-200}"
idle="${2:-20}"
jobs="${GA_JOBS:-$(nproc)}"
program=build/default/app/grapple-arena
[ -x "$program" ] || scripts/build.sh default
# The seed tune uses by default: the check replays the first matches of every try it made.
exec "$program" tune --check --target assets/settings/difficulty.json --seed 1 \
  --matches "$matches" --round "$matches" --idle-matches "$idle" --jobs "$jobs"
