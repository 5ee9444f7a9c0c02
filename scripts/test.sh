#!/usr/bin/env bash
# Builds and runs every test: scripts/test.sh [default|debug|asan]. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/deps.sh
scripts/build.sh "$preset"
ctest --preset "$preset" -j "${GA_JOBS:-$(nproc)}" --output-on-failure
