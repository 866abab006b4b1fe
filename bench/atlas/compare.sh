#!/usr/bin/env bash
# Runs the scene tour of a baseline build and of this build side by side, in one run:
#   bench/atlas/compare.sh BASE_BUILD_DIR NEW_BUILD_DIR [ROUNDS] [TOURS]
# Each build dir is a release build with bench/atlas built (snug_bench_scene_tour) and its assets.
# ROUNDS (default 3) alternating timing rounds of one tour each, then one memory run of TOURS (default
# 100) tours per build. LP_NUM_THREADS defaults to 2, the weak device's two rasteriser threads.
set -euo pipefail
base=$1 new=$2 rounds=${3:-3} tours=${4:-100}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
run() { "$1/bench/atlas/snug_bench_scene_tour" --assets "$1/assets" "${@:2}" 2>&1 >/dev/null; }
for r in $(seq "$rounds"); do
  for which in base new; do
    dir=$base; [ "$which" = new ] && dir=$new
    echo "== round $r, $which ($dir)"
    run "$dir" --tours 1 --steady 30
  done
done
for which in base new; do
  dir=$base; [ "$which" = new ] && dir=$new
  echo "== memory, $which, $tours tours"
  run "$dir" --tours "$tours" --steady 5 | grep -E "^(largest|after|peak)"
done
