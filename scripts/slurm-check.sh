#!/usr/bin/env bash
# Runs a sharded simulation on a real single-node Slurm on this machine and checks that its merged
# result is byte for byte the unsharded run's: scripts/slurm-check.sh [PROGRAM]
# (PROGRAM defaults to build/default/app/grapple-arena). Installs Slurm and munge from Debian
# when missing, starts munged, slurmctld and slurmd on 127.0.0.1 with a configuration of its own
# in a scratch folder, submits deploy/slurm/submit.sh's array of 4 shards and its merge job, and
# stops the daemons by their process ids when it ends, passing or failing.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
program="$(realpath "${1:-build/default/app/grapple-arena}")"
[ -x "$program" ] || { echo "slurm-check: no program at $program (build it first)" >&2; exit 2; }

missing=()
for p in slurm-wlm munge; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/ga-slurm.XXXXXX")"
pids=()
stop() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    for log in "$dir"/*.log "$dir"/out/*.log "$dir"/out/merge.err; do
      [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$dir"
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT TERM

# Ports of our own, free on this machine, so that a Slurm already running here is not disturbed.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
ctld_port=$(free_port)
slurmd_port=$(free_port)
mkdir -p "$dir/state" "$dir/spool" "$dir/munge" "$dir/out"
dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 700 "$dir/munge"
chmod 400 "$dir/munge/munge.key"
user="$(id -un)"
cpus="$(nproc)"
cat >"$dir/slurm.conf" <<CONF
ClusterName=ga-check
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$dir/munge/munge.socket
SlurmUser=$user
SlurmdUser=$user
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=ga-node NodeAddr=127.0.0.1 NodeHostname=$(hostname -s) CPUs=$cpus State=UNKNOWN
PartitionName=ga Nodes=ga-node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$dir/slurm.conf"

munged --force --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munge/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munge/seed" \
  --foreground >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$dir/munge/munge.socket" ] && break; sleep 0.1; done
slurmctld -D -i -f "$SLURM_CONF" >"$dir/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -N ga-node -f "$SLURM_CONF" >"$dir/slurmd.out" 2>&1 &
pids+=($!)
# The node answers once the controller has heard from slurmd (up to a minute on a loaded machine).
for _ in $(seq 600); do
  sinfo -h -N -o '%T' 2>/dev/null | grep -Eq '^(idle|mixed|allocated)' && break
  sleep 0.1
done
sinfo -h -N -o '%N %T' | grep -Eq 'idle|mixed|allocated' || { echo "slurm-check: the node did not come up"; exit 1; }
echo "slurm-check: single-node Slurm up ($(sinfo -h -N -o '%N %T %c CPUs'))"

args=(--offline --matches 3 --seed 7 --dt 0.1)
"$program" simulate "${args[@]}" --jobs 2 >"$dir/single.txt" 2>/dev/null
GRAPPLE_ARENA="$program" deploy/slurm/submit.sh --wait 4 "$dir/out" "${args[@]}" >/dev/null
ls "$dir"/out/shard-*.jsonl | wc -l | grep -qx 4 || { echo "slurm-check: expected 4 shard files"; exit 1; }
cmp "$dir/single.txt" "$dir/out/result.txt" || { diff "$dir/single.txt" "$dir/out/result.txt" | head; exit 1; }
echo "slurm-check: 4 shards on Slurm merged into the single run's result"
