#!/bin/sh
# scripts/run.sh answers --help by itself, before installing or building (a
# copy of it in a folder with nothing to build still answers), with every
# option the game's own --help lists.
#   run_help.sh <source folder> <game program>
src="$1" game="$2"
tmp="$(mktemp -d)" || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scripts" && cp "$src/scripts/run.sh" "$tmp/scripts/run.sh"
out="$(bash "$tmp/scripts/run.sh" --help 2>&1)" || { echo "run.sh --help failed: $out"; exit 1; }
printf '%s\n' "$out" | grep -q '^Usage: scripts/run.sh' || { echo "no usage line: $out"; exit 1; }
[ ! -e "$tmp/build" ] || { echo "run.sh --help started a build"; exit 1; }
missing=""
for opt in $("$game" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  printf '%s\n' "$out" | grep -qe "$opt" || missing="$missing $opt"
done
[ -z "$missing" ] || { echo "run.sh --help does not list:$missing"; exit 1; }
echo "run.sh --help lists every option of the game"
