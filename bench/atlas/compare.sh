#!/usr/bin/env bash
# Runs the scene tour of a baseline build and of this build side by side, in one run:
#   bench/atlas/compare.sh BASE_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [TOURS]
# Each build dir is a release build with snug_bench_scene_tour built and its assets generated (a
# baseline older than this folder needs it copied in, with Gles2Renderer::textureBytes()).
# First ROUNDS (default 3) alternating timing rounds of one tour each; then the memory runs of TOURS
# (default 100) tours, both builds at once (memory does not mind sharing the machine), with glibc's
# default allocator settings and with a fixed mmap threshold (large picture buffers go back to the
# system when freed). LP_NUM_THREADS defaults to 2, the weak device's two rasteriser threads.
set -euo pipefail
base=$1 new=$2 rounds=${3:-3} tours=${4:-100}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
figures='^(resident|scene |splash|home|pet choice|dog |cat |largest|after|peak)'
run() { "$1/bench/atlas/snug_bench_scene_tour" --assets "$1/assets" "${@:2}" 2>&1 >/dev/null | grep -E "$figures"; }
for r in $(seq "$rounds"); do
  echo "== timing round $r, base ($base)"; run "$base" --tours 1 --steady 30
  echo "== timing round $r, new ($new)"; run "$new" --tours 1 --steady 30
done
tmp=$(mktemp -d)
for which in base new; do
  dir=$base; [ "$which" = new ] && dir=$new
  run "$dir" --tours "$tours" --steady 5 > "$tmp/$which.default" &
  MALLOC_MMAP_THRESHOLD_=1048576 run "$dir" --tours "$tours" --steady 5 > "$tmp/$which.mmap" &
done
wait
for f in base.default new.default base.mmap new.mmap; do
  echo "== memory, $f, $tours tours"; grep -E '^(resident|largest|after|peak)' "$tmp/$f"
done
rm -r "$tmp"
