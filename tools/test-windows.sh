#!/usr/bin/env bash
# The Windows stage: cross-builds soundbank.exe, the editor (vevavodadudiva.exe), their tests, the installer
# and the portable zip with MinGW-w64 (tools/mingw-w64.cmake) against the prebuilt Windows SDK (Qt 6 and
# the sound libraries), and runs them under Wine in a fresh prefix: the GoogleTest programs, the window's
# tests on Qt's offscreen platform, soundbank.exe driven from outside against the Linux build
# (tests/windows/cli-under-wine.sh), then the installer on a desktop of its own
# (tests/windows/installer-under-wine.sh), which keeps a picture of the installed editor's window.
#
#   tools/test-windows.sh [LINUX_BUILD]     (default: build, made by tools/test.sh's first stage)
#
# The SDK comes from SOUNDBANK_WINDOWS_SDK_ARCHIVE (default: ../shared/windows-sdk/talvo-windows-sdk.tar.xz
# beside the clone), checked against tools/windows-sdk.sha256 and unpacked into the build folder, or from
# SOUNDBANK_WINDOWS_SDK, a folder tools/build-windows-sdk.sh made. SOUNDBANK_WINDOWS_BUILD (default
# build-windows) is the build folder. Exits 77, saying why, where the SDK, the cross compiler, Wine,
# GoogleTest's sources, NSIS, Xvfb or ImageMagick are missing. Prints "N passed, N failed" at the end.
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
windows_build=$(realpath -m "${SOUNDBANK_WINDOWS_BUILD:-build-windows}")
archive=${SOUNDBANK_WINDOWS_SDK_ARCHIVE:-../shared/windows-sdk/talvo-windows-sdk.tar.xz}

skip() {
  echo "skipped: $*"
  exit 77
}
if [ -z "${SOUNDBANK_WINDOWS_SDK:-}" ]; then
  [ -f "$archive" ] || skip "no Windows SDK: $archive is not there (tools/build-windows-sdk.sh builds one;" \
    "SOUNDBANK_WINDOWS_SDK=FOLDER uses it)"
fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix)"
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || skip "no Wine (wine64, wine)"
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (googletest)"
command -v makensis >/dev/null || skip "no NSIS (nsis) to make the installer"
command -v Xvfb >/dev/null || skip "no Xvfb (xvfb) for the installed editor's window"
command -v import >/dev/null || skip "no ImageMagick (imagemagick) for the window's picture"
fonts=/usr/share/wine/fonts
[ -f $fonts/tahoma.ttf ] || skip "no Wine fonts in $fonts (fonts-wine)"
for program in cli/soundbank tools/make_demo_bank; do
  [ -x "$linux_build/$program" ] || { echo "$linux_build/$program missing: build the Linux tree first" >&2; exit 1; }
done

if [ -n "${SOUNDBANK_WINDOWS_SDK:-}" ]; then
  sdk=$(realpath "$SOUNDBANK_WINDOWS_SDK")
else
  sdk=$(bash tools/windows-sdk.sh "$archive" "$windows_build/sdk")
fi
# Release without debug information: the stage's time goes to the compiler, and these tests need neither.
cmake -S . -B "$windows_build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DSOUNDBANK_WINDOWS_SDK="$sdk" -DSOUNDBANK_WERROR=ON >/dev/null
cmake --build "$windows_build" -j"${JOBS:-$(nproc)}"
cmake --build "$windows_build" --target windows_installer windows_zip | grep -v '^-- Installing: '
bin=$windows_build/bin
packages=$windows_build/packaging/windows
installer=$(ls "$packages"/talvo-sound-editor-*-setup.exe)
zip=$(ls "$packages"/talvo-sound-editor-*-windows-x64.zip)
echo "installer: $installer ($(stat -c %s "$installer") bytes); zip: $zip ($(stat -c %s "$zip") bytes)"

# soundbank.exe needs only system DLLs and the sound libraries it loads itself: it runs wherever it is copied
# with them. Every DLL a shipped program or DLL imports is Windows' own or shipped beside it.
imports() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/.*DLL Name: //p' | sort -u
}
for dll in $(imports "$bin/soundbank.exe"); do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | winmm.dll | shell32.dll | user32.dll | advapi32.dll) ;;
    *) echo "soundbank.exe needs $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done
shipped=$packages/stage
while read -r binary; do
  for dll in $(imports "$binary"); do
    case "$dll" in
      lib*.dll | Qt6*.dll)
        [ -n "$(find "$shipped" -name "$dll")" ] || { echo "$binary needs $dll, which is not shipped" >&2; exit 1; } ;;
    esac
  done
done < <(find "$shipped" -name '*.exe' -o -name '*.dll')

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
# Qt's windows ask for "MS Shell Dlg", which Wine gives as Tahoma; Debian's fonts-wine puts it, and Marlett
# for the frames' buttons, where this Wine does not look.
cp $fonts/tahoma.ttf $fonts/tahomabd.ttf $fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

passed=0
failed=0
# run_tests NAME PROGRAM [ARGUMENTS...]: one GoogleTest program under Wine, counted as one.
run_tests() {
  local name=$1
  shift
  echo "--- $name"
  if "$@" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED  $name"
  fi
}
# The fault matrix passes under Wine too, but takes a minute and a half there (each Win32 call is a
# round trip to the Wine server): SOUNDBANK_WINDOWS_FULL=1 runs it.
filter=-FaultMatrix.EveryFailingStepLeavesEverythingAsItWas
[ "${SOUNDBANK_WINDOWS_FULL:-0}" = 1 ] && filter='*'
for test in windows_bank_tests windows_operations_tests windows_cli_tests; do
  run_tests $test "$wine" "$bin/$test.exe" --gtest_brief=1 --gtest_filter="$filter"
done

# The window on Qt's offscreen platform (Wine passes QT_* variables on only as WINEQT_*), with the fonts a
# Windows desktop has (Wine's: MS Sans Serif, the window's designed font, among them). Left out here, as
# they cannot pass under Wine: two cases that hold a failure's second line to the C library's wording on
# Linux ("No such file or directory", and /dev/full's), one that makes its sound files with sox, which a
# Windows program cannot start, and one that takes a POSIX errno for the system's own code.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_QPA_FONTDIR="Z:${fonts//\//\\}"
linux_wording=MainFormTest.LoadOfABankWithoutIndexShowsTheFailureAndStillEnablesTheCommands
linux_wording+=:MainFormTest.AFailureTheSystemGaveShowsItsOwnReasonBelowTheFixedText
needs_sox=MainFormWindowTest.ReplaceFromFolderShowsProgressWhileDecodingAndItsCancelLeavesTheBankAlone
posix_errno=FailureWording.ReadsGermanWithTheGermanCatalogueAndAsTheEnglishTextWithout
run_tests main_form_tests "$wine" "$bin/main_form_tests.exe" --gtest_brief=1 --gtest_filter="-$linux_wording:$needs_sox"
run_tests windows_translation_tests "$wine" "$bin/windows_translation_tests.exe" --gtest_brief=1 \
  --gtest_filter="-$posix_errno"
# In German, as the program starts under a German locale (Wine takes Windows' user locale from it).
run_tests windows_german_window_tests env LC_ALL=de_DE.UTF-8 "$wine" "$bin/windows_german_window_tests.exe" \
  --gtest_brief=1
unset WINEQT_QPA_PLATFORM WINEQT_FORCE_STDERR_LOGGING WINEQT_QPA_FONTDIR

# run_script NAME SCRIPT ARGUMENTS...: a script that prints "N passed, N failed", its counts added.
run_script() {
  local name=$1 log="$windows_build/$1.log"
  shift
  echo "--- $name"
  bash "$@" | tee "$log" || true
  local counts
  counts=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$log")
  if [ -z "$counts" ]; then
    failed=$((failed + 1))
    echo "FAILED  $name ended without its counts"
    return
  fi
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
}
run_script cli-under-wine tests/windows/cli-under-wine.sh "$windows_build" "$linux_build/cli/soundbank" \
  "$linux_build/tools/make_demo_bank"
wineserver -w 2>/dev/null || true
run_script installer-under-wine tests/windows/installer-under-wine.sh "$installer" "$bin/window_facts.exe" \
  "$linux_build/tools/make_demo_bank" "$windows_build/windows-main-window.png"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
