#!/usr/bin/env bash
# on_new_device.sh DIR COMMAND...: runs COMMAND with `--data-dir DIR` appended, DIR emptied first,
# as on a device the game has never run on (the terms dialog and the tutorial still to come).
set -euo pipefail
dir="$1"
shift
rm -rf "$dir"
exec "$@" --data-dir "$dir"
