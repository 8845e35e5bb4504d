#!/usr/bin/env bash
# The Windows installer under Wine, as a person would use it, on a desktop of its own (Xvfb, Wine's
# virtual desktop, which draws the windows' frames):
#   installed     setup.exe /S /D=... puts the programs, the uninstaller and a Start-menu entry in place,
#                 associates .raw and .sdt with the editor (keeping the class .raw had before) and lists
#                 itself among the installed programs;
#   opened        a bank's .raw file, then its .sdt file, opened as Explorer opens a file (start.exe:
#                 ShellExecute through the association) starts the installed editor with the bank listed,
#                 in its designed window: the title, a 447 x 251 client area; a screenshot is kept;
#                 closed, the editor keeps its size in the registry (QSettings' native store);
#   uninstalled   the uninstaller, run silently, leaves the registry and drive C: as they were before the
#                 installation, the class .raw had before given back.
#
#   installer-under-wine.sh SETUP_EXE WINDOW_FACTS_EXE MAKE_DEMO_BANK SCREENSHOT_PNG
# Wine must be set up by the caller (WINEPREFIX, WINEDEBUG; tools/test-windows.sh), with Tahoma and Marlett
# in the prefix's fonts. Prints one line per behaviour and "N passed, N failed" at the end; exits 1 when one
# failed.
set -uo pipefail

setup=$1
window_facts=$(winepath -w "$(realpath "$2")")
make_demo_bank=$3
screenshot=$4
wine=${WINE:-wine}
wineserver=${WINESERVER:-wineserver}
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/check-report.sh"

install_folder='C:\Program Files\Talvo Sound Editor'
drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Talvo\ Sound\ Editor
start_menu_entry=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Talvo\ Sound\ Editor.lnk
desktop=talvo,800x600
title="Talvo Sound Editor"

# A display of the desktop's size; Wine's windows go to its virtual desktop there.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

# Runs a program on the virtual desktop. The explorer that makes the desktop stays for as long as it
# lasts, so this does not wait; wineserver -w waits for everything.
on_desktop() {
  "$wine" explorer /desktop=$desktop "$@" >/dev/null 2>&1 &
}
registry() {
  for key in 'HKLM\Software' 'HKCU\Software'; do
    "$wine" reg query "$key" /s 2>/dev/null | tr -d '\r'
  done
}
# Drive C:'s files and folders, but for the scratch files this script and Wine keep.
files_of_drive_c() {
  (cd "$drive_c" && find . -path ./banks -prune -o -print | sort)
}
# Wine's first desktop starts services that record what they find (the network cards among it): a desktop
# started once before the registry is taken down keeps that out of what the installation is held to.
on_desktop "$window_facts" close nothing
timeout 60 "$wineserver" -w
# A user who has not run the editor yet (the window's tests may have, in this prefix), and a class .raw
# already has, which the installation must give back.
"$wine" reg delete 'HKCU\Software\Talvo' /f >/dev/null 2>&1
"$wine" reg add 'HKLM\Software\Classes\.raw' /ve /d Camera.RawImage /f >/dev/null 2>&1
registry >"$work/registry-before"
files_of_drive_c >"$work/files-before"

# --- installed ----------------------------------------------------------------------------------------
ok=true
"$wine" "$setup" /S "/D=$install_folder" >/dev/null 2>"$work/err" || problem "setup.exe /S failed: $(cat "$work/err")"
for file in vevavodadudiva.exe soundbank.exe uninstall.exe Qt6Widgets.dll libsndfile-1.dll libsoxr.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll doc/windows.md doc/third-party-notices.txt; do
  [ -f "$installed/$file" ] || problem "$install_folder\\$file is not there"
done
[ -f "$start_menu_entry" ] || problem "no Start-menu entry"
query() {
  "$wine" reg query "$@" 2>/dev/null | tr -d '\r'
}
for association in '.raw Talvo.SoundBank' '.sdt Talvo.SoundBankIndex'; do
  read -r extension class <<<"$association"
  query "HKLM\\Software\\Classes\\$extension" /ve | grep -q "REG_SZ *$class$" ||
    problem "$extension is not associated with $class"
  query "HKLM\\Software\\Classes\\$class\\shell\\open\\command" /ve |
    grep -qF "\"$install_folder\\vevavodadudiva.exe\" \"%1\"" || problem "$class does not open in the editor"
done
query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TalvoSoundEditor' /v UninstallString |
  grep -qF "$install_folder\\uninstall.exe" || problem "not listed among the installed programs"
"$wine" "$installed/soundbank.exe" --version >"$work/version" 2>&1 || problem "the installed soundbank.exe failed"
report "installed: programs, DLLs, Start-menu entry, .raw and .sdt associations, uninstall entry"

# --- opened -------------------------------------------------------------------------------------------
mkdir -p "$drive_c/banks"
"$make_demo_bank" "$drive_c/banks" >/dev/null
# Writes the editor's window facts to $work/facts: title, client width and height, client left and top.
wait_for_window() {
  rm -f "$work/facts"
  on_desktop "$window_facts" wait "$title" 60 "$(winepath -w "$work/facts")"
  for _ in $(seq 600); do
    [ -s "$work/facts" ] && return 0
    sleep 0.1
  done
  return 1
}
# The list shows rows: its first column, below the header, holds text (an empty list is white there).
rows_listed() {
  local left top
  IFS=$'\t' read -r _ _ _ left top <"$work/facts"
  import -window root "$work/shot.png" 2>/dev/null &&
    convert "$work/shot.png" -crop "80x55+$((left + 10))+$((top + 28))" -colorspace gray -format '%[fx:mean < 0.97]' \
      info: 2>/dev/null | grep -q 1
}
open_as_explorer_does() {
  local file=$1
  ok=true
  on_desktop start.exe "C:\\banks\\$file"
  if ! wait_for_window; then
    problem "no editor window appeared"
    return
  fi
  IFS=$'\t' read -r shown width height _ <"$work/facts"
  [ "$shown" = "$title" ] || problem "the window's title is '$shown'"
  [ "$width x $height" = "447 x 251" ] || problem "the client area is $width x $height, not 447 x 251"
  local listed=false
  for _ in $(seq 100); do
    rows_listed && { listed=true; break; }
    sleep 0.3
  done
  $listed || problem "the window lists no rows"
}
# Closes the editor as its close button does, and waits for every Wine process to end, the desktop's too.
close_and_wait() {
  on_desktop "$window_facts" close "$title"
  timeout 60 "$wineserver" -w || problem "the editor did not end when closed"
}
open_as_explorer_does demo.raw
# The window with its frame, from the desktop's picture.
IFS=$'\t' read -r _ width height left top <"$work/facts"
convert "$work/shot.png" -crop "$((width + 24))x$((height + 48))+$((left - 12))+$((top - 36))" +repage "$screenshot" ||
  problem "no screenshot"
close_and_wait
query 'HKCU\Software\Talvo\Talvo Sound Editor\window' /v size | grep -qF '@Size(447 251)' ||
  problem "the window's size is not kept in the registry"
report "opened: demo.raw from Explorer starts the editor with the bank, title and 447 x 251 client area"

open_as_explorer_does demo.sdt
close_and_wait
report "opened: demo.sdt from Explorer starts the editor with its bank listed"

# --- uninstalled --------------------------------------------------------------------------------------
ok=true
"$wine" "$installed/uninstall.exe" /S >/dev/null 2>"$work/err" || problem "uninstall.exe /S failed: $(cat "$work/err")"
# The uninstaller runs from a copy of itself in the temporary folder: wait for it.
timeout 60 "$wineserver" -w || problem "the uninstaller did not end"
registry >"$work/registry-after"
diff "$work/registry-before" "$work/registry-after" >"$work/diff" ||
  { problem "the registry is not as it was:"; sed 's/^/      /' "$work/diff" | head -20; }
# NSIS's uninstaller leaves the empty folder its copy ran from (~nsuN.tmp) in the user's temporary folder,
# for Windows to clear; nothing else may be new or gone.
files_of_drive_c | grep -v '^\./users/[^/]*/Temp/~nsu[0-9A-Za-z]*\.tmp$' >"$work/files-after"
diff "$work/files-before" "$work/files-after" >"$work/diff" ||
  { problem "drive C: is not as it was:"; sed 's/^/      /' "$work/diff" | head -20; }
find "$drive_c/users" -path '*/Temp/~nsu*.tmp/*' | grep -q . && problem "the uninstaller's copy was left"
query 'HKLM\Software\Classes\.raw' /ve | grep -q 'REG_SZ *Camera.RawImage$' ||
  problem ".raw's own class was not given back"
report "uninstalled: the registry and drive C: as before, .raw's class before given back"

"$wine" reg delete 'HKLM\Software\Classes\.raw' /f >/dev/null 2>&1
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
