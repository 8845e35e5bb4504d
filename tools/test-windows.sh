#!/usr/bin/env bash
# The Windows stage: cross-builds soundbank.exe and its tests with MinGW-w64 (tools/mingw-w64.cmake) and
# runs them under Wine in a fresh prefix: the GoogleTest programs, then soundbank.exe driven from
# outside against the Linux build (tests/windows/cli-under-wine.sh).
#
#   tools/test-windows.sh [LINUX_BUILD]     (default: build, made by tools/test.sh's first stage)
#
# Exits 77, saying why, where the cross compiler, Wine or GoogleTest's sources are missing. Prints
# "N passed, N failed" at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's Wine starts a process without a preloader that keeps its fixed places free, so once in a few
# hundred starts the kernel has already put something where Wine must map the shared user data, and the
# process never starts ("failed to map the shared user data: c0000018"). Without address randomisation
# those places stay free: the whole stage runs so.
if [ -z "${SOUNDBANK_FIXED_ADDRESSES:-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  SOUNDBANK_FIXED_ADDRESSES=1 exec setarch "$(uname -m)" -R bash "$0" "$@"
fi
linux_build=$(realpath "${1:-build}")
windows_build=$PWD/build-windows

skip() {
  echo "skipped: $*"
  exit 77
}
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix)"
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || skip "no Wine (wine64, wine)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (googletest)"
for program in cli/soundbank tools/make_demo_bank; do
  [ -x "$linux_build/$program" ] || { echo "$linux_build/$program missing: build the Linux tree first" >&2; exit 1; }
done

# Release without debug information: the stage's time goes to the compiler, and these tests need neither.
cmake -S . -B "$windows_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DSOUNDBANK_WERROR=ON >/dev/null
cmake --build "$windows_build" -j"${JOBS:-$(nproc)}"

# Only system DLLs: the program is one file, whatever the machine it is copied to.
dlls=$(x86_64-w64-mingw32-objdump -p "$windows_build/cli/soundbank.exe" | sed -n 's/.*DLL Name: //p' | sort -u)
for dll in $dlls; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | winmm.dll | shell32.dll | user32.dll | advapi32.dll) ;;
    *) echo "soundbank.exe needs $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done

export WINEPREFIX
WINEPREFIX=$(mktemp -d)
# No audio driver: play must find no sound device, whatever the machine has.
export WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="
# Wine reads the command line's bytes in the locale's character set: UTF-8, as the tests' names are.
export LC_ALL=C.UTF-8
export WINE="$wine"
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
# The first start makes the prefix; the server then stays up for every process the tests start.
"$wine" wineboot -i >/dev/null 2>&1 || true
wineserver -p 2>/dev/null || true

# The fault matrix passes under Wine too, but takes a minute and a half there (each Win32 call is a
# round trip to the Wine server): SOUNDBANK_WINDOWS_FULL=1 runs it.
filter=-FaultMatrix.EveryFailingStepLeavesEverythingAsItWas
[ "${SOUNDBANK_WINDOWS_FULL:-0}" = 1 ] && filter='*'
passed=0
failed=0
for test in windows_bank_tests windows_operations_tests windows_cli_tests; do
  echo "--- $test"
  if "$wine" "$windows_build/tests/windows/$test.exe" --gtest_brief=1 --gtest_filter="$filter" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED  $test"
  fi
done
echo "--- soundbank.exe beside the Linux build"
if bash tests/windows/cli-under-wine.sh "$windows_build" "$linux_build/cli/soundbank" \
  "$linux_build/tools/make_demo_bank" | tee "$windows_build/cli-under-wine.log"; then
  :
fi
passed=$((passed + $(sed -n 's/^\([0-9]*\) passed, [0-9]* failed$/\1/p' "$windows_build/cli-under-wine.log")))
failed=$((failed + $(sed -n 's/^[0-9]* passed, \([0-9]*\) failed$/\1/p' "$windows_build/cli-under-wine.log")))
wineserver -w 2>/dev/null || true
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
