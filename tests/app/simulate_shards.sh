#!/usr/bin/env bash
# simulate_shards.sh PROGRAM ASSETS SCRATCH: a run split into N shards (N = 1, 2, 3, 7: shards
# with no match of a level among them) and merged prints byte for byte what the single run
# prints, as text and as JSON; the scheduler's variables pick the shard; and merge refuses a
# missing shard, a shard given twice, a shard of other designer data and a file that is no shard,
# each with a line that names the file or the shard.
set -uo pipefail
program="$1" assets="$2" scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch" || exit 1
# Two matches of every level at 10 frames a second: cheap, and enough to tell shards apart.
run=(--assets "$assets" --offline simulate --matches 2 --seed 31 --dt 0.1 --jobs 2)
fail() { echo "FAIL: $*"; exit 1; }

"$program" "${run[@]}" >single.txt 2>single.err || fail "the single run failed: $(cat single.err)"
"$program" "${run[@]}" --json >single.json 2>/dev/null || fail "the single JSON run failed"
for n in 1 2 3 7; do
  for ((k = 0; k < n; ++k)); do
    "$program" "${run[@]}" --shard "$k/$n" >"shard-$n-$k.jsonl" 2>/dev/null || fail "shard $k/$n failed"
  done
  "$program" simulate merge shard-"$n"-*.jsonl >"merged-$n.txt" 2>"merged-$n.err" ||
    fail "merging $n shards: $(cat "merged-$n.err")"
  cmp -s single.txt "merged-$n.txt" || { diff single.txt "merged-$n.txt"; fail "$n shards merged differ from the single run"; }
  "$program" simulate merge --json shard-"$n"-*.jsonl >"merged-$n.json" 2>/dev/null || fail "merging $n shards as JSON"
  cmp -s single.json "merged-$n.json" || fail "$n shards merged as JSON differ from the single run's JSON"
done
echo "1, 2, 3 and 7 shards merge into the single run's output"

# The scheduler's variables: a Slurm array counted from 1, and an indexed job with --shards.
SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_COUNT=3 SLURM_ARRAY_TASK_MIN=1 "$program" "${run[@]}" >slurm.jsonl 2>slurm.err ||
  fail "the Slurm shard failed: $(cat slurm.err)"
grep -q "shard 2/3 (from SLURM_ARRAY_TASK_ID=3 of SLURM_ARRAY_TASK_COUNT=3 from 1)" slurm.err || fail "no shard line: $(cat slurm.err)"
cmp -s slurm.jsonl shard-3-2.jsonl || fail "the Slurm shard is not shard 2/3"
JOB_COMPLETION_INDEX=1 "$program" "${run[@]}" --shards 2 >indexed.jsonl 2>/dev/null || fail "the indexed shard failed"
cmp -s indexed.jsonl shard-2-1.jsonl || fail "the indexed job's shard is not shard 1/2"

# A shard that does not exist, and a Slurm index outside its array, are refused before any match.
for bad in "--shard 3/3" "--shard 1" "--shard -1/2"; do
  # shellcheck disable=SC2086
  "$program" "${run[@]}" $bad >/dev/null 2>bad.err
  status=$?
  [ "$status" -eq 2 ] && grep -q -- "--shard: expected K/N" bad.err || fail "$bad: exit $status, $(cat bad.err)"
done
SLURM_ARRAY_TASK_ID=4 SLURM_ARRAY_TASK_COUNT=3 "$program" "${run[@]}" >/dev/null 2>bad.err
[ $? -eq 2 ] && grep -q "SLURM_ARRAY_TASK_ID: expected a whole number from 0 to 2" bad.err || fail "Slurm id 4 of 3: $(cat bad.err)"

# Refusals: exit code 2 and a line naming what is wrong.
expect() {  # expect PATTERN ARGS...: merge fails with exit 2 and prints PATTERN on standard error
  local pattern="$1"
  shift
  "$program" simulate merge "$@" >/dev/null 2>refused.err
  local status=$?
  [ "$status" -eq 2 ] || fail "merge $* exited $status, expected 2"
  grep -Eq -- "$pattern" refused.err || fail "merge $*: expected \"$pattern\", got: $(cat refused.err)"
}
expect 'missing shards: 1/3 ' shard-3-0.jsonl shard-3-2.jsonl
cp shard-3-1.jsonl copy.jsonl
expect '"shard-3-1.jsonl": shard 1/3 again \(also in "copy.jsonl"\)' shard-3-0.jsonl copy.jsonl shard-3-1.jsonl shard-3-2.jsonl
sed '1s/"data_hash":"[0-9a-f]*"/"data_hash":"0000000000000000"/' shard-3-1.jsonl >other-data.jsonl
expect '"other-data.jsonl": header field "data_hash" is "0000000000000000", but "shard-3-0.jsonl" has' \
  shard-3-0.jsonl other-data.jsonl shard-3-2.jsonl
head -n 2 shard-3-0.jsonl >cut.jsonl
expect '"cut.jsonl": shard 0/3 lacks [0-9]+ of its matches' cut.jsonl shard-3-1.jsonl shard-3-2.jsonl
expect '"single.txt": not a shard of a simulation' single.txt
echo PASS
