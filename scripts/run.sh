#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on its default content.
set -euo pipefail
cd "$(dirname "$0")/.."
# Let ccache share results between checkouts in different folders.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target BrindlecastTavrel
exec ./build/release/BrindlecastTavrel "$@"
