#!/bin/sh
# Runs every file of the given corpus folders once through a libFuzzer
# program (no fuzzing): the sanitizers stop at the first file that shows a
# fault, and libFuzzer names it.
#   replay_corpus.sh <fuzzer> <folder>...
fuzzer="$1"
shift
log="$(mktemp)" || exit 1
trap 'rm -f "$log"' EXIT
count=0
for dir in "$@"; do
  [ -d "$dir" ] || { echo "no corpus folder $dir"; exit 1; }
  n=$(find "$dir" -type f | wc -l)
  count=$((count + n))
  [ "$n" -eq 0 ] && continue
  # The same bounds as a fuzzing run: per-input time, memory and allocation.
  find "$dir" -type f -print0 | sort -z |
    xargs -0 -n 200 "$fuzzer" -rss_limit_mb=2048 -malloc_limit_mb=1280 -timeout=10 >/dev/null 2>"$log" || {
      tail -n 60 "$log"
      echo "$(basename "$fuzzer"): a file of $dir fails under the sanitizers (see above)"
      exit 1
    }
done
[ "$count" -gt 0 ] || { echo "the corpus is empty"; exit 1; }
echo "$(basename "$fuzzer"): $count files replayed, no fault"
