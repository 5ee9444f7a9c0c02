#!/usr/bin/env bash
# curve.sh [MATCHES [IDLE_MATCHES [SEED]]]: measures the shipped levels against their target
# win-rate curve (assets/settings/difficulty.json) with fixed seeds, so the same build gives the
# same figures every time: per level at most MATCHES matches of the target's player profile
# (default 200) and IDLE_MATCHES of a player who does nothing (default 20). Prints a table per
# level and exits non-zero when a level misses its target: a rate outside the tolerance by more
# than the measurement's own error, or an idle player winning too often.
# SEED (default 1, the seed tune uses, so the check replays the first matches of every try it
# made) set to another number measures on matches the tuning never saw.
set -euo pipefail
cd "$(dirname "$0")/.."
matches="${1:-200}"
idle="${2:-20}"
seed="${3:-1}"
jobs="${GA_JOBS:-$(nproc)}"
program=build/default/app/grapple-arena
[ -x "$program" ] || scripts/build.sh default
exec "$program" tune --check --target assets/settings/difficulty.json --seed "$seed" \
  --matches "$matches" --round "$matches" --idle-matches "$idle" --jobs "$jobs"
