#!/usr/bin/env bash
# simulate_stops_on_signal.sh PROGRAM SCRATCH SIGNAL: starts a long `simulate` run, sends SIGNAL
# once a match has been reported, and passes when the run ends with exit code 128 + the signal's
# number (130 for INT, 143 for TERM), having printed the matches that finished and their summary,
# and leaving no temporary device folder behind.
set -uo pipefail
program="$1" scratch="$2" signal="$3"
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
out="$scratch/out.txt" err="$scratch/err.txt"
TMPDIR="$scratch/tmp" "$program" simulate --matches 500 --level 3 --jobs 2 --seed 7 >"$out" 2>"$err" &
pid=$!
# Waits for the first reported match (a loaded machine may take a while: up to 240 s).
for _ in $(seq 4800); do
  grep -qs '^level 3 ' "$out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$pid" 2>/dev/null || { cat "$out" "$err"; echo "FAIL: the run ended before the signal"; exit 1; }
kill -s "$signal" "$pid"
for _ in $(seq 4800); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; echo "FAIL: still running 240 s after SIG$signal"; exit 1; fi
wait "$pid"
status=$?
cat "$err"
tail -n 4 "$out"
case "$signal" in INT) want=130 ;; TERM) want=143 ;; esac
[ "$status" -eq "$want" ] || { echo "FAIL: exit code $status, expected $want"; exit 1; }
grep -q "stopped by SIG$signal after [0-9]* of 500 matches" "$err" || { echo "FAIL: no line saying what finished"; exit 1; }
grep -q '^level  matches' "$out" || { echo "FAIL: no summary of the finished matches"; exit 1; }
lines=$(grep -c '^level 3 ' "$out")
grep -q "after $lines of 500" "$err" || { echo "FAIL: $lines match lines, not the count reported"; exit 1; }
left=$(ls -A "$scratch/tmp")
[ -z "$left" ] || { echo "FAIL: left behind in the temporary folder: $left"; exit 1; }
echo PASS
