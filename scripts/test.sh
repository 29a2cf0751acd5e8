#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [preset]
#   debug (the default): the debug build's tests, one CTest entry per suite;
#     then each test program run whole, in shuffled order, so that state one
#     test leaves behind shows in another; then the readers' fuzz targets alone
#     (clang, ASan + UBSan, unoptimised and without coverage feedback: the
#     fuzz-replay preset), replaying every hostile input of their corpora.
#     Between the two, the check that every header compiles on its own.
#   asan: the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths inside the checkout are hashed relative to it. The working folder
# stays in the hash: a precompiled header holds the absolute paths of the
# checkout it was made in, and one taken from another checkout's build
# would make every file that uses it fail with redefinitions.
export CCACHE_BASEDIR="$PWD"
preset="${1:-debug}"
jobs="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
bash scripts/install-deps.sh
# The builds below take about 5 GB; a run that stops on a full disk says so here.
echo "Free disk space: $(df -Ph . | awk 'NR==2 {print $4}')"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
if [ "$preset" != debug ]; then
  ctest --preset "$preset" -j"$jobs"
  exit 0
fi

# Whole programs, shuffled: the order comes from the commit, so a failure
# repeats on the same tree (the seed is printed with the order).
seed=$(( $(git rev-parse --short=6 HEAD 2>/dev/null | sed 's/^/0x/' || echo 1) % 99999 + 1 ))
# The tests that start the program in a child process share no state with
# the test program: their CTest entries are their only run.
child_process_tests='PlayerViewTest.*:SongPlayerViewTest.*:StopSignalPlayerViewTest.*:LostOutputPlayerViewTest.*'
# Runs one test program whole and shuffled, in the environment of the CTest
# entries, its output in a log beside it; says how it went.
shuffled() {
  local program="$1" filter='*'
  local exe="build/debug/tests/${program}_tests"
  [ -x "$exe" ] || return 0
  [ "$program" = game ] && filter="-$child_process_tests"
  (
    cd build/debug/tests
    env SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null BT_HEADLESS=1 LP_NUM_THREADS=0 \
      GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824 \
      "./${program}_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 --gtest_filter="$filter" \
      >"${program}_tests.shuffled.log" 2>&1 \
      && echo "${program}_tests: whole and shuffled, passed" \
      || { tail -n 80 "${program}_tests.shuffled.log"; echo "${program}_tests: whole and shuffled, FAILED (seed $seed)"; exit 1; }
  )
}
echo "Running each test program whole, shuffled with seed $seed, beside the suites' entries"
# The game's program takes longest whole, longer than any suite: it runs
# beside the suites' entries from their start, and the other programs after
# them, so the cores are kept busy to the end of both instead of one step
# waiting, a core idle, for the other's last long test.
status=0
shuffled game &
pids=($!)
ctest --preset "$preset" -j"$jobs" || status=1
for program in runtime platform engine content; do
  shuffled "$program" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || exit "$status"

# Every header compiles on its own. Its units are no part of the build (they
# would add minutes to every clean one), so the check is a step of its own.
ctest --preset headers

# The readers' hostile inputs, replayed under the sanitizers. Only the fuzz
# targets and what they link are built, without the optimisation and the
# coverage feedback that a fuzzing run (the fuzz preset) needs.
cmake --preset fuzz-replay >/dev/null
cmake --build --preset fuzz-replay
ctest --preset fuzz-replay -j"$jobs"
