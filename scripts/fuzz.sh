#!/usr/bin/env bash
# Fuzzes the game's loaders: scripts/fuzz.sh [SECONDS per target, default 60 (or $GA_FUZZ_SECONDS)].
# Builds the libFuzzer programs (preset "fuzz": clang, AddressSanitizer + UBSan), makes each a seed
# corpus from the shipped assets/, and runs each target for the given time ($GA_JOBS targets at a
# time). Any crash, leak, undefined behaviour, hang or runaway memory fails the run; its input is
# copied to tests/fixtures/fuzz-regressions/<target>/, where the unit tests replay it (commit it
# with the fix).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-${GA_FUZZ_SECONDS:-60}}"
jobs="${GA_JOBS:-$(nproc)}"
targets=(asset asset_folder preferences nick_names replay)

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

work=build/fuzz/run
rm -rf "$work"
for t in "${targets[@]}"; do mkdir -p "$work/$t/seeds" "$work/$t/corpus" "$work/$t/findings"; done

# Seeds. asset: every shipped JSON asset. asset_folder: the whole shipped folder in the target's
# "=== <path>" form, and each scene with the build settings. preferences: stored states the game
# writes. nick_names: the shipped name list. replay: the saved replay cases.
i=0
while IFS= read -r -d '' f; do cp "$f" "$work/asset/seeds/$((i++)).json"; done < <(find assets -name '*.json' -print0 | sort -z)
folder_seed() {  # paths under assets/ -> one folder input on stdout
  for p in "$@"; do printf '=== %s\n' "$p"; cat "assets/$p"; printf '\n'; done
}
mapfile -t all < <(cd assets && find . -type f \( -name '*.json' -o -name '*.txt' \) | sed 's|^\./||' | sort)
folder_seed "${all[@]}" >"$work/asset_folder/seeds/all.txt"
for scene in $(cd assets && ls scenes/*.json); do
  folder_seed build.json "$scene" >"$work/asset_folder/seeds/$(basename "$scene" .json).txt"
done
printf '{\n  "Level": 3,\n  "accepted": 1\n}\n' >"$work/preferences/seeds/stored.json"
printf '{}\n' >"$work/preferences/seeds/empty.json"
cp assets/settings/nicknames.txt "$work/nick_names/seeds/"
cp tests/fixtures/fuzz-regressions/replay/* "$work/replay/seeds/"

# The targets run side by side, as many at a time as there are jobs (each target is one process on
# one core): every target still gets its whole time, and the stage takes a fraction of the sum.
fuzz_one() {
  local t=$1
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
      -print_final_stats=1 -artifact_prefix="$work/$t/findings/" \
      "$work/$t/corpus" "$work/$t/seeds" >"$work/$t/log.txt" 2>&1; then
    echo ok >"$work/$t/status"
  else
    echo failed >"$work/$t/status"
  fi
}
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz_$t: ${seconds} s"
  fuzz_one "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  echo "fuzz_$t:"
  if [ "$(cat "$work/$t/status" 2>/dev/null)" != ok ]; then
    failed+=("$t")
    mkdir -p "tests/fixtures/fuzz-regressions/$t"
    cp "$work/$t/findings/"* "tests/fixtures/fuzz-regressions/$t/" 2>/dev/null || true
    tail -n 60 "$work/$t/log.txt"
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$work/$t/log.txt" | sed "s/^/  /" || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs copied to tests/fixtures/fuzz-regressions/)" >&2
  exit 1
fi
echo "fuzzing found nothing"
