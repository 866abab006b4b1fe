#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), two at a time.
# Seeds live in tests/fuzz/corpus/<name>; new inputs go to the build folder, so the repo stays as it is.
# Exits non-zero when a fuzzer finds a crash, a leak or a wrong result.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
out=build/fuzz

cmake -S tests/fuzz -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$out"

run() {
  local name=$1
  local work="$out/corpus/$name"
  mkdir -p "$work" "$out/artifacts/$name"
  cp -n tests/fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  if "$out/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$name/" "$work" > "$out/$name.log" 2>&1; then
    echo "fuzz $name: clean, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs"
  else
    echo "fuzz $name: FAILED, see $out/$name.log"
    tail -n 30 "$out/$name.log"
    return 1
  fi
}

status=0
pids=()
names=()
for f in "$out"/fuzz_*; do
  name="${f##*/fuzz_}"
  run "$name" & pids+=($!); names+=("$name")
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
