#!/usr/bin/env bash
# Times how long the game takes to end after SIGTERM (or another signal)
# while a mod script holds its main thread in one long call: the real
# program, headless, straight into the song screen, where a script of the
# run's own mod loops over calls back into the game. Prints the time from
# the signal to the end of the process and its exit status, run by run.
#
# Usage: bench/stop_signal_time.sh [GAME_BINARY] [RUNS] [SIGNAL] [free]
#   GAME_BINARY  default build/release/BrindlecastTavrel
#   RUNS         default 5
#   SIGNAL       default TERM
#   free         the script does not hold the game: the orderly stop
set -euo pipefail
cd "$(dirname "$0")/.."
bin="$(realpath "${1:-build/release/BrindlecastTavrel}")"
runs="${2:-5}"
sig="${3:-TERM}"
hold=1
[ "${4:-}" = free ] && hold=0
work="$(mktemp -d /tmp/stop_signal_time.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mods/scripts" "$work/mods/data" "$work/save"
echo "a line the script reads again and again" > "$work/mods/data/stop-signal.txt"
{
  echo "function onCreatePost()"
  echo "  print('song screen ready')"
  if [ "$hold" = 1 ]; then
    echo "  local n = 0"
    echo "  for i = 1, 1e8 do n = n + #getTextFromFile('data/stop-signal.txt') end"
  fi
  echo "end"
} > "$work/mods/scripts/stop-signal.lua"

for run in $(seq "$runs"); do
  out="$work/output-$run.txt"
  (cd "$work" && exec env XDG_DATA_HOME="$work/save" BT_HEADLESS=1 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    "$bin" --song first-light > "$out" 2>&1) &
  pid=$!
  until grep -q "song screen ready" "$out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "run $run: the game ended before the song screen"; cat "$out"; exit 1; }
    sleep 0.05
  done
  sleep 0.5  # well inside the script's loop
  start=$(date +%s%N)
  kill -s "$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  end=$(date +%s%N)
  printf 'run %d: ended %.3f s after SIG%s, exit status %d\n' "$run" "$(( (end - start) / 1000000 ))e-3" "$sig" "$status"
done
