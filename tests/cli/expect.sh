#!/bin/sh
# Runs a command and checks how it ends: its exit status ("nonzero" for any
# failure) and a pattern (extended regular expression) that its standard
# output and error together must contain ("." also matches line ends).
#
#   expect.sh <status> <pattern> <command> [arguments...]
status="$1" pattern="$2"
shift 2
out="$("$@" 2>&1)"
got=$?
printf '%s\n' "$out"
if [ "$status" = nonzero ]; then
  [ "$got" -ne 0 ] || { echo "expected a failure, got exit status 0"; exit 1; }
else
  [ "$got" -eq "$status" ] || { echo "expected exit status $status, got $got"; exit 1; }
fi
printf '%s\n' "$out" | grep -Ezq -e "$pattern" || { echo "expected the output to contain: $pattern"; exit 1; }
