#!/usr/bin/env bash
# expect_exit.sh CODE REGEX COMMAND...: runs COMMAND and passes when it exits with CODE and its
# output (stdout and stderr together) matches the extended regular expression REGEX.
set -uo pipefail
code="$1" regex="$2"
shift 2
output="$("$@" 2>&1)"
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$code" ]; then echo "FAIL: exit code $status, expected $code"; exit 1; fi
if ! grep -Eq -- "$regex" <<<"$output"; then echo "FAIL: no output line matches: $regex"; exit 1; fi
echo "PASS: exit code $code, output matches"
