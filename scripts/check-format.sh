#!/usr/bin/env bash
# Fails when a C++ source is not formatted with the root .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format --dry-run --Werror
echo "formatting is clean"
