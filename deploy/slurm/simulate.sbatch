#!/usr/bin/env bash
# One shard of a simulation, as a task of a Slurm job array (see submit.sh, which also queues the
# merge). Usage: sbatch --array=0-<N-1> simulate.sbatch OUT_DIR [simulate options...]
# The program reads its shard from SLURM_ARRAY_TASK_ID and SLURM_ARRAY_TASK_COUNT; the shard's
# JSON lines land in OUT_DIR/shard-<K>.jsonl, written under a temporary name first, so a task that
# dies leaves no file that looks whole. GRAPPLE_ARENA names the program (default: on PATH).
#SBATCH --job-name=ga-simulate
#SBATCH --cpus-per-task=1
#SBATCH --output=ga-simulate-%A_%a.log
set -euo pipefail
out="$1"
shift
program="${GRAPPLE_ARENA:-grapple-arena}"
mkdir -p "$out"
part="$out/shard-${SLURM_ARRAY_TASK_ID}.jsonl.part"
# A shard whose matches broke an invariant still writes them all (exit code 1): the merge reports
# them, as the single run does.
# Threads: the CPUs Slurm gave the task, unless the options say.
jobs=(--jobs "${SLURM_CPUS_PER_TASK:-1}")
for arg in "$@"; do case "$arg" in --jobs | --jobs=*) jobs=() ;; esac; done
status=0
"$program" simulate "$@" "${jobs[@]}" >"$part" || status=$?
[ "$status" -le 1 ] || { rm -f "$part"; exit "$status"; }
mv "$part" "$out/shard-${SLURM_ARRAY_TASK_ID}.jsonl"
exit "$status"
