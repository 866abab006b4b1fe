#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), two at a time.
# Seeds live in tests/fuzz/corpus/<name>. The sound fuzzer also starts from the generator's small sounds,
# and the picture fuzzer runs twice: once from the small hand-made seeds (fast, within 4 KB: error
# paths), once as picture_real from the generator's pictures up to 16 KB (the paths real files take).
# The generated assets come from build/dev/assets, or SNUG_FUZZ_ASSETS, or are generated here.
# New inputs go to the build folder, so the repo stays as it is.
# Every run has allocation caps (see caps below): an input that makes the code under test allocate more
# than its budget is a finding like a crash.
# Exits non-zero when a fuzzer finds a crash, a leak, a hang, an allocation over its cap or a wrong result.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out"

assets="${SNUG_FUZZ_ASSETS:-build/dev/assets}"
if [ ! -d "$assets" ]; then
  cmake -S assets -B "$out/assets-build" -G Ninja >/dev/null
  cmake --build "$out/assets-build" >/dev/null
  assets="$out/assets-build/assets"
fi

# The binary, extra seeds and options of each run. Larger pictures slow every run of the fuzzer more
# than they add in a minute; a sound that takes seconds is a hang.
binary() {
  case $1 in
    picture_real) echo picture ;;
    *) echo "$1" ;;
  esac
}
extra_seeds() {
  case $1 in
    picture_real) find "$assets" -maxdepth 1 \( -name '*.png' -o -name '*.jpg' \) -size -16k ;;
    sound) find "$assets" -maxdepth 1 \( -name '*.mp3' -o -name '*.m4a' \) -size -16k ;;
  esac
}
options() {
  case $1 in
    picture_real) echo "-max_len=16384 -timeout=10" ;;
    sound) echo "-max_len=16384 -timeout=10" ;;
    analytics_reply) echo "-max_len=8192 -timeout=10" ;;
    *) echo "-timeout=10" ;;
  esac
}

# Allocation caps in MB. -malloc_limit_mb fails a run on any one allocation above it: the largest thing
# the code under test may hold, plus a margin. Pictures: one decoded picture at the decoder's largest
# side (4096 x 4096 RGBA, 64 MB) and the decoder's working rows. Sounds: the decoder's allocation budget
# (64 MB). Settings files, tours, squeeze texts and analytics replies: a megabyte at most. -rss_limit_mb
# fails the process above it: that budget again for what a decode holds at once (a progressive JPEG's
# coefficients and its pixels, a sound's packets and samples), plus what ASan keeps for itself (freed
# blocks in quarantine, up to 256 MB, and the shadow of what is live).
caps() {
  case $1 in
    picture|picture_real|sound) echo "-malloc_limit_mb=96 -rss_limit_mb=1024" ;;
    *) echo "-malloc_limit_mb=16 -rss_limit_mb=512" ;;
  esac
}

# A figure from a run's final stats.
final_stat() {
  grep -m1 -o "stat::$1: *[0-9]*" "$out/$2.log" | grep -o '[0-9]*$'
}

run() {
  local name=$1
  local work="$out/corpus/$name"
  mkdir -p "$work" "$out/artifacts/$name"
  cp -n tests/fuzz/corpus/"$(binary "$name")"/* "$work"/ 2>/dev/null || true
  extra_seeds "$name" | while read -r seed; do cp -n "$seed" "$work"/; done
  # shellcheck disable=SC2046
  if "$out/fuzz_$(binary "$name")" -max_total_time="$seconds" -print_final_stats=1 $(options "$name") \
      $(caps "$name") -artifact_prefix="$out/artifacts/$name/" "$work" > "$out/$name.log" 2>&1; then
    echo "fuzz $name: clean, $(final_stat number_of_executed_units "$name") runs, $(grep -o 'cov: [0-9]*' "$out/$name.log" | tail -1), peak rss $(final_stat peak_rss_mb "$name") MB ($(caps "$name"))"
  else
    echo "fuzz $name: FAILED, see $out/$name.log"
    tail -n 30 "$out/$name.log"
    return 1
  fi
}

status=0
pids=()
names=()
runs=()
for f in "$out"/fuzz_*; do
  runs+=("${f##*/fuzz_}")
done
runs+=(picture_real)
for name in "${runs[@]}"; do
  run "$name" & pids+=($!); names+=("$name")
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
