#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it on its default content.
# Arguments go to the game (`scripts/run.sh --help`); the game runs in the
# caller's folder, so relative paths in them (--screenshot shot.png) are the
# caller's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Help answers at once, before anything is installed or built. The options
# listed here are the game's own (a test compares them with its --help).
for arg in "$@"; do
  case "$arg" in
    --help|-h)
      cat <<'USAGE'
Usage: scripts/run.sh [options]
Installs the Debian packages the game needs (scripts/install-deps.sh), builds
the game and its content in build/release/ (the first build takes several
minutes and about 2 GB of disk; later builds only redo what changed), then
runs it in a window of 1280 x 720. The tests build their own tree,
build/debug/, with scripts/test.sh.

Options (passed to the game):
  --help                   show this text and exit
  --version                show the game's version and exit
  --screenshot FILE.png    save a frame as a PNG file, then quit
  --frames N               the frame to save with --screenshot (default 1)
  --song ID                start straight in the song screen with the song of
                           this id (the folder name under data/)
  --step-clock             move the game's clock one update step every frame,
                           whatever the time taken (repeatable pictures)
  --window-width N, --window-height N
                           the window's size in pixels
  --window-title TEXT      the window's title
  --window-fullscreen B, --window-resizable B, --window-borderless B,
  --window-hidden B, --window-vsync B
                           window settings, B is true/false or 1/0
  --window-fps N           frames per second

Environment:
  BT_HEADLESS=1            run without a display (offscreen drawing), e.g.
                           BT_HEADLESS=1 scripts/run.sh --screenshot frame.png --frames 60
  CMAKE_BUILD_PARALLEL_LEVEL=N   build with N jobs (every core by default)
USAGE
      exit 0 ;;
  esac
done

(
  cd "$root"
  # Paths inside the checkout are hashed relative to it. The working folder
  # stays in the hash: a precompiled header holds the absolute paths of the
  # checkout it was made in, and one taken from another checkout's build
  # would make every file that uses it fail with redefinitions.
  export CCACHE_BASEDIR="$PWD"
  bash scripts/install-deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target BrindlecastTavrel
)
exec "$root/build/release/BrindlecastTavrel" "$@"
