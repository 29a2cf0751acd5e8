#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: does nothing (and prints nothing) when everything is present.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache git lld
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz build: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # runtime layer
  libsimdjson-dev libpugixml-dev libpcre2-dev
  # platform layer
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libopenal1
  libfreetype-dev libharfbuzz-dev
  libpng-dev zlib1g-dev libvorbis-dev libogg-dev
  # file dialogs: sd-bus to the desktop portal; the tests run their own session bus
  libsystemd-dev dbus-daemon
  # game layer; libvlc's decoders and memory video output for cut-scenes
  libluajit-5.1-dev libvlc-dev vlc-plugin-base
  # the content programs: the cut-scene's Theora pictures
  libtheora-dev
  # the content programs: the tests' H.264 film in MP4 (libavcodec encodes with libx264)
  libavformat-dev libavcodec-dev libavutil-dev
  # fonts we bundle (free licences)
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-noto-mono
  # the game's own font files (assets/fonts/README says which file is which)
  fonts-3270 fonts-open-sans fonts-comic-neue fonts-league-spartan fonts-croscore fonts-dotgothic16
  # headless display for runs and tests that need a real window, and the X
  # fonts the window system's message boxes are drawn with
  xvfb xauth xfonts-base
  # a private sound server (its dummy driver) that a test kills under a playing song
  jackd2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
