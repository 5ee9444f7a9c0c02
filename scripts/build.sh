#!/usr/bin/env bash
# Configures (once) and builds a preset incrementally: scripts/build.sh [default|debug|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
jobs="${GA_JOBS:-$(nproc)}"
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" -j "$jobs"
