#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the whole suite (unit, command, window, CLI, real-audio tests);
#   2. the Debian package, made from that build and checked (tools/check-package.sh);
#   3. the Windows build: soundbank.exe and its tests cross-built with MinGW-w64 and run under Wine
#      (tools/test-windows.sh);
#   4. the whole suite again built with AddressSanitizer, UndefinedBehaviorSanitizer and leak checks;
#   5. each fuzzer for a bounded time.
# Fails as soon as a stage fails. `--quick` runs stage 1 only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

jobs=$(nproc)
stage() { printf '\n=== %s ===\n' "$*"; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Runs ctest, keeping count of the tests it passed.
passed=0
run_ctest() {
  ctest "$@" --output-on-failure -j"$jobs" | tee "$log"
  passed=$((passed + $(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)))
}

stage "build"
# Line tables (-g1) are debug information enough for a failing test's backtrace, and cost a third of the
# compile time that full debug information does.
# The tests on, whatever a build folder made by tools/run.sh (without them) says.
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON -DSOUNDBANK_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build
stage "tests"
run_ctest --test-dir build

if [ "${1:-}" = "--quick" ]; then
  echo "summary: $passed passed, 0 failed"
  exit 0
fi

stage "Debian package"
package_status=0
bash tools/check-package.sh build || package_status=$?
case $package_status in
  0) passed=$((passed + 1)) ;;
  77) ;;  # skipped: the script said why
  *) exit "$package_status" ;;
esac

stage "Windows build under Wine"
windows_status=0
JOBS=$jobs bash tools/test-windows.sh build | tee "$log" || windows_status=$?
case $windows_status in
  0) passed=$((passed + $(sed -n 's/^\([0-9]*\) passed, 0 failed$/\1/p' "$log" | tail -n 1))) ;;
  77) ;;  # skipped: the script said why
  *) exit "$windows_status" ;;
esac

stage "build with sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSOUNDBANK_SANITIZE=ON -DSOUNDBANK_BENCH=OFF >/dev/null
cmake --build build-sanitize
stage "tests with sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest --test-dir build-sanitize

if [ -f fuzz/CMakeLists.txt ]; then
  stage "fuzzing"
  bash tools/fuzz.sh "${FUZZ_SECONDS:-60}"
  passed=$((passed + $(find fuzz -maxdepth 1 -name '*Fuzz.cpp' | wc -l)))
fi
echo "summary: $passed passed, 0 failed"
