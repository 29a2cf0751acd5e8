#!/usr/bin/env bash
# Counts what one sprite costs the engine per frame, in instructions and in
# first-level data-cache misses, under callgrind: repeatable for the same
# binary whatever else the machine is doing, where wall-clock figures of a
# shared machine wander by half.
#
# It runs bench_moving_sprites --logic-only (the sprites' update and their
# draw into the camera, no window, no GL) and divides the inclusive cost of
# the frame's parts by frames × sprites:
#   update   the state's update step (motion, animation, the bounce);
#   draw     the sprites' draws into the camera's batches;
#   camera   the camera's batches into its canvas, with the rest of the
#            game's draw;
#   frame    the whole enter-frame of the game.
#
# Usage: bench/count_sprite_frame.sh [BENCH_BINARY] [N]
#   BENCH_BINARY  default build/release/bench/bench_moving_sprites
#   N             sprites, default 20000
# Needs valgrind. Takes about a minute at N = 20000.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/bench/bench_moving_sprites}"
n="${2:-20000}"
frames=10
warmup=40  # the bench's own warm-up frames, which callgrind also counts
out="${BT_CALLGRIND_OUT:-$(mktemp /tmp/count_sprite_frame.XXXXXX)}"
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --cache-sim=yes --callgrind-out-file="$out" \
  "$bin" --logic-only --sizes="$n" --reps=1 --frames="$frames" >/dev/null 2>&1
callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk -v sprites="$n" -v per=$(( (frames + warmup) * n )) '
  # After the percentages are taken out the columns are
  # Ir Dr Dw I1mr D1mr D1mw ILmr DLmr DLmw; the first line naming a function
  # is its whole inclusive cost.
  function num(s) { gsub(",", "", s); return s + 0 }
  { gsub(/\( *[0-9.]+%\)/, "") }
  /^ *[0-9]/ && /FlxGame::onEnterFrame\(\)/ && !("frame" in ir) { keep("frame") }
  /^ *[0-9]/ && /FlxGame::update\(\)/ && !("update" in ir) { keep("update") }
  /^ *[0-9]/ && /FlxState::draw\(\)/ && !("draw" in ir) { keep("draw") }
  /^ *[0-9]/ && /FlxGame::draw\(\)/ && !("gdraw" in ir) { keep("gdraw") }
  function keep(k) { ir[k] = num($1); rm[k] = num($5); wm[k] = num($6) }
  function row(name, i, r, w) { printf "%-7s %12.1f %12.2f %12.2f\n", name, i / per, r / per, w / per }
  END {
    printf "%-7s %12s %12s %12s   (per sprite per frame, N = %d)\n", "", "instr", "D1 read miss", "D1 write miss", sprites
    row("update", ir["update"], rm["update"], wm["update"])
    row("draw", ir["draw"], rm["draw"], wm["draw"])
    row("camera", ir["gdraw"] - ir["draw"], rm["gdraw"] - rm["draw"], wm["gdraw"] - wm["draw"])
    row("frame", ir["frame"], rm["frame"], wm["frame"])
  }'
