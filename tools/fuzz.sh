#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60)
# on a scratch copy of its starting corpus, so the committed corpus never grows:
# target NAME_fuzz runs on fuzz/corpus/NAME. Fails on a crash, a sanitizer
# report, a hang or running out of memory, and keeps the input that did it in
# build-fuzz/artifacts/. Prints how many inputs each target ran.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DSOUNDBANK_FUZZ=ON -DSOUNDBANK_GUI=OFF -DSOUNDBANK_BENCH=OFF >/dev/null
targets=()
for corpus in fuzz/corpus/*/; do
  targets+=("$(basename "$corpus")_fuzz")
done
cmake --build build-fuzz --target "${targets[@]}"

# Leaks inside system libraries (libsndfile's on damaged files) are not ours.
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts=$PWD/build-fuzz/artifacts
mkdir -p "$artifacts"

# One target per core at a time.
run() {
  local target=$1 name=${1%_fuzz}
  cp -r "fuzz/corpus/$name" "$scratch/$name"
  "build-fuzz/fuzz/$target" "$scratch/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" >"$scratch/$target.log" 2>&1
}
report() {
  local target=$1 result=$2 log=$scratch/$1.log executions
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-14s %-6s %s executions in %s s\n' "$target" "$result" "${executions:-?}" "$seconds"
  if [ "$result" != ok ]; then
    tail -n 60 "$log"
  fi
}

status=0
jobs=$(nproc)
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for target in "${batch[@]}"; do
    run "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    if wait "${pids[$i]}"; then
      report "${batch[$i]}" ok
    else
      report "${batch[$i]}" FAILED
      status=1
    fi
  done
done
exit $status
