#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [preset]   (debug by default; asan runs the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."
# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
preset="${1:-debug}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Every test case is its own process: spread them over the machine's cores
# (or CTEST_PARALLEL_LEVEL of them).
ctest --preset "$preset" -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}"
