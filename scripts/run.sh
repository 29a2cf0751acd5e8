#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on its default content.
# Arguments go to the game (`scripts/run.sh --help`); the game runs in the
# caller's folder, so relative paths in them (--screenshot shot.png) are the
# caller's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  # Let ccache share results between checkouts in different folders.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target BrindlecastTavrel
)
exec "$root/build/release/BrindlecastTavrel" "$@"
