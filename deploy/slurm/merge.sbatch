#!/usr/bin/env bash
# The merge of a simulation's shards, queued by submit.sh to start once every shard task has
# ended. Usage: sbatch --dependency=afterany:<ARRAY_JOB> merge.sbatch OUT_DIR
# Writes OUT_DIR/result.txt (what the single run prints) and, when the shards do not make one
# whole run (a task that died), says which are missing in OUT_DIR/merge.err and fails.
#SBATCH --job-name=ga-simulate-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=ga-simulate-merge-%j.log
set -euo pipefail
out="$1"
program="${GRAPPLE_ARENA:-grapple-arena}"
shopt -s nullglob
shards=("$out"/shard-*.jsonl)
if [ ${#shards[@]} -eq 0 ]; then echo "no shard files in $out: did every shard task fail?" >"$out/merge.err"; exit 1; fi
"$program" simulate merge "${shards[@]}" >"$out/result.txt" 2>"$out/merge.err"
