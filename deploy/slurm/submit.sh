#!/usr/bin/env bash
# submit.sh N OUT_DIR [simulate options...]: queues a simulation as a Slurm job array of N shards
# and a merge job that starts when all of them have ended, and prints the two job ids. OUT_DIR
# must be on a file system every node sees. Add `--wait` before N to wait for the merge to end
# (the exit code is then the merge's).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
wait=()
if [ "${1:-}" = "--wait" ]; then wait=(--wait); shift; fi
shards="$1" out="$2"
shift 2
case "$shards" in '' | *[!0-9]* | 0) echo "submit.sh: N: expected a whole number of shards from 1, got \"$shards\"" >&2; exit 2 ;; esac
mkdir -p "$out"
out="$(cd "$out" && pwd)"
array=$(sbatch --parsable --chdir="$out" --array="0-$((shards - 1))" "$here/simulate.sbatch" "$out" "$@")
echo "shards: job $array" >&2
merge=$(sbatch --parsable "${wait[@]}" --chdir="$out" --dependency="afterany:${array%%;*}" "$here/merge.sbatch" "$out")
echo "merge: job $merge" >&2
echo "$array $merge"
