#!/usr/bin/env bash
# preferences_cleans_stale_temporaries.sh PROGRAM ASSETS DATA_DIR: a data folder holding the
# temporaries that writers killed mid-write leave behind; one start of the program removes those
# whose writer is gone or that are older than a minute, and keeps the stored preferences, the
# temporaries of writers still running and files that are not temporaries at all.
set -uo pipefail
program="$1" assets="$2" data="$3"
rm -rf "$data"
mkdir -p "$data"
echo '{"Level": 3}' > "$data/preferences.json"
sh -c 'exit 0' &
dead=$!
wait "$dead"
touch -d '2 minutes ago' "$data/preferences.json.AbC123"   # an old one without a process id
touch "$data/preferences.json.Xy9876"                       # a young one without: kept for a minute
touch "$data/preferences.json.$dead.Qw3rt0"                 # its writer is gone
touch -d '2 minutes ago' "$data/preferences.json.$$.Old000" # an old one, whoever holds the id now
touch "$data/preferences.json.$$.Lv1ng0"                    # its writer (this script) still runs
touch "$data/preferences.json.notes"                        # not a temporary
"$program" --assets "$assets" --data-dir "$data" --offline run-scene scenes/startup.json --frames 1 >/dev/null 2>&1 ||
  { echo "FAIL: the program failed"; exit 1; }
left=$(cd "$data" && ls -1 preferences.json* | sort | tr '\n' ' ')
expected=$(printf '%s\n' preferences.json preferences.json.$$.Lv1ng0 preferences.json.Xy9876 preferences.json.notes |
  sort | tr '\n' ' ')
echo "left: $left"
[ "$left" = "$expected" ] || { echo "FAIL: expected $expected"; exit 1; }
grep -Eq '"Level": *3' "$data/preferences.json" || { echo "FAIL: the stored level was lost"; exit 1; }
echo PASS
