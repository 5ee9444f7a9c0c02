#!/usr/bin/env bash
# play_stops_on_signal.sh PROGRAM ASSETS DATA_DIR SIGNAL: starts `play --offscreen --level 2`,
# sends SIGNAL once it is playing, and passes when the program ends with exit code 0, the level
# it was given is in the stored preferences and the game's start of that level in analytics.jsonl. Prints how long the program took to end.
# Skips (exit 77) where the machine has no GL driver for the offscreen window.
set -uo pipefail
program="$1" assets="$2" data="$3" signal="$4"
rm -rf "$data"
log="$data.log"
"$program" --assets "$assets" --data-dir "$data" --offline play --offscreen --level 2 >"$log" 2>&1 &
pid=$!
# Playing once the game has started the level (its analytics event is on disk). The bound (240 s)
# is for a sanitizer build on two loaded cores; here it takes well under a second.
waited=0
for _ in $(seq 4800); do
  grep -qs '"level_start"' "$data/analytics.jsonl" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
  waited=$((waited + 50))
done
echo "the level started after about $waited ms"
if ! grep -qs '"level_start"' "$data/analytics.jsonl" && kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"; cat "$log"; echo "FAIL: no level_start in analytics.jsonl after $waited ms"; exit 1
fi
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  cat "$log"
  if grep -q 'play: window: ' "$log"; then echo "SKIP: no GL driver for the offscreen window"; exit 77; fi
  echo "FAIL: the program ended before the signal"; exit 1
fi
start=$(date +%s%N)
kill -s "$signal" "$pid"
# The program has 120 s before the test gives up on it (it ends within a few frames, about 50 ms
# here; the bound is for a sanitizer build on a loaded machine).
for _ in $(seq 2400); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; cat "$log"; echo "FAIL: still running 120 s after SIG$signal"; exit 1; fi
wait "$pid"
status=$?
end=$(date +%s%N)
cat "$log"
echo "ended $(( (end - start) / 1000000 )) ms after SIG$signal with exit code $status"
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status, expected 0"; exit 1; }
grep -Eq '"Level": *2' "$data/preferences.json" || { echo "FAIL: --level 2 not stored:"; cat "$data/preferences.json"; exit 1; }
# The level the game started was level 2.
grep -q '"level_start".*\["level_number",2\]' "$data/analytics.jsonl" ||
  { echo "FAIL: no level_start of level 2 in analytics.jsonl"; cat "$data/analytics.jsonl"; exit 1; }
echo PASS
