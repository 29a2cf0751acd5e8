#!/usr/bin/env bash
# The program's peak memory when a mod's song script starts the song's
# cut-scene 200 times in one call: the real program (release build),
# headless, on the song of the story week with a scratch mods folder whose
# script does it before the count-in, run until the film has played (about
# four seconds of frames), then its peak resident size as /usr/bin/time
# reports it. One video plays at a time, so the figure is that of one film
# over the song screen (the goal: well under 1 GB).
#
# Usage: bench/video_many_starts.sh [PROGRAM] [FRAMES]
#   PROGRAM  default build/release/BrindlecastTavrel
#   FRAMES   frames to run, default 300
# Prints the peak resident size in MiB, how many starts were refused and how
# many films were opened.
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/release/BrindlecastTavrel}")"
frames="${2:-300}"
work="$(mktemp -d /tmp/video_many_starts.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mods/scripts"
cat >"$work/mods/scripts/many-videos.lua" <<'LUA'
started = false
function onStartCountdown()
  if not started then
    started = true
    for i = 1, 200 do startVideo('lamplight-intro') end
    return Function_Stop
  end
  return Function_Continue
end
LUA
(
  cd "$work"
  BT_HEADLESS=1 SDL_AUDIODRIVER=dummy /usr/bin/time -f '%M' -o "$work/peak.txt" \
    "$program" --song first-light --screenshot "$work/shot.png" --frames "$frames" >"$work/out.txt" 2>&1 || {
    cat "$work/out.txt" >&2
    exit 1
  }
)
refused=$(grep -c "is not started" "$work/out.txt" || true)
opened=$(grep -c "settin' path" "$work/out.txt" || true)
awk -v refused="$refused" -v opened="$opened" \
  '{ printf "peak resident size: %.0f MiB (%d of 200 starts refused, %d film opened)\n", $1 / 1024, refused, opened }' \
  "$work/peak.txt"
