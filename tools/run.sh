#!/usr/bin/env bash
# Installs what is missing for the editor, builds it and the demo-bank tool, and starts the editor.
# The tests are neither installed for nor built: tools/test.sh does both, in the same build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --run
# A new build folder starts without the tests, which need GoogleTest; one that has them keeps them.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
# Line tables only, as tools/test.sh builds: the same objects serve both, at a third of full debug
# information's compile time.
cmake -S . -B build -G Ninja -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${testing[@]}" >/dev/null
cmake --build build --target vevavodadudiva make_demo_bank
exec ./build/app/vevavodadudiva "$@"
