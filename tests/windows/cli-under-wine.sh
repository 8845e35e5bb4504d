#!/usr/bin/env bash
# soundbank.exe under Wine, driven from outside:
#   differential  list, extract, extract-all, add (from files and from standard input), new, insert, replace
#                 (in place and rewritten), replace-all, delete, move, set and check, each run by the Linux
#                 build and by soundbank.exe on copies of the same bank and WAV files: the bank files, the
#                 extracted WAVs, every output and exit status byte for byte the same;
#   killed        bank_driver.exe replace (in place, and rewritten), add and delete, killed through
#                 TerminateProcess just before each file step in turn: after the next soundbank.exe command
#                 the bank is wholly old or wholly new, with nothing hidden left beside it;
#   concurrent    many soundbank.exe adds and inserts at once lose nothing, and extracts running beside
#                 replaces give the sample wholly old or wholly new;
#   deep folders  extract-all into and replace-all from a folder past MAX_PATH;
#   refusals      what the Windows build does not do is refused by name, with nothing written, and its help
#                 offers no other kind of sound file than WAV.
#
#   cli-under-wine.sh WINDOWS_BUILD LINUX_SOUNDBANK MAKE_DEMO_BANK
# Wine must be set up by the caller (WINEPREFIX, WINEDEBUG; tools/test-windows.sh). Prints one line per
# behaviour and "N passed, N failed" at the end; exits 1 when one failed.
set -uo pipefail

windows_build=$1
linux_soundbank=$2
make_demo_bank=$3
wine=${WINE:-wine}
exe="$windows_build/cli/soundbank.exe"
driver="$windows_build/tests/windows/bank_driver.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
problem() {
  echo "    $*"
  ok=false
}
report() {
  if $ok; then
    passed=$((passed + 1))
    echo "ok      $1"
  else
    failed=$((failed + 1))
    echo "FAILED  $1"
  fi
}

# A fresh copy of the demo bank (four samples) and its WAVs, with two more WAVs of other layouts.
"$make_demo_bank" "$work/demo" >/dev/null
/usr/bin/python3 - "$work/demo" <<'EOF'
import math, struct, sys
folder = sys.argv[1]
def wav(name, rate, channels, bits, frames):
    width = bits // 8
    data = bytearray()
    for n in range(frames):
        for c in range(channels):
            v = math.sin(2 * math.pi * (220 + 110 * c) * n / rate)
            if bits == 8:
                data += struct.pack('<B', int(128 + 100 * v))
            else:
                data += int(v * (2 ** (bits - 1) - 1)).to_bytes(width, 'little', signed=True)
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * width, channels * width, bits)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    if len(data) % 2:
        body += b'\0'
    open(f'{folder}/{name}', 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
wav('stereo24.wav', 48000, 2, 24, 3001)
wav('odd8.wav', 11025, 1, 8, 777)
EOF
fresh() {
  rm -rf "$1"
  cp -r "$work/demo" "$1"
}

# --- differential -----------------------------------------------------------------------------------
# The same commands in the two folders; each command's stdout and exit status are kept beside it.
run_commands() {
  local folder=$1
  shift
  local program=("$@")
  local n=0
  (
    cd "$folder" || exit 1
    run() {
      n=$((n + 1))
      "${program[@]}" "$@" <"${input:-/dev/null}" >"out.$n" 2>/dev/null
      echo "$n $* -> $?" >>statuses
    }
    run list demo.raw
    run extract demo.raw 2 two.wav
    run add demo.raw stereo24.wav odd8.wav drum.wav
    run replace demo.raw 1 tone-660.wav   # the sample's own length: in place
    run replace demo.raw 3 stereo24.wav   # another length: rewritten
    run new fresh.raw odd8.wav
    run insert demo.raw 2 sweep.wav tone-440.wav
    input=odd8.wav run add demo.raw -
    run delete demo.raw 4 6 10
    run move demo.raw 1 5
    run set demo.raw 2 --rate 12345 --loop-start 3 --loop-end 99
    mkdir all
    run extract-all demo.raw all
    cp odd8.wav "all/Sound 2.wav"
    run replace-all demo.raw all
    run list demo.raw
    run check demo.raw
    run extract fresh.raw 1 fresh1.wav
    run list fresh.raw
    run extract demo.raw 99 none.wav
    run replace demo.raw 1 missing.wav
    # Names beyond ASCII: UTF-8 here, UTF-16 on Windows' side.
    run new "Klänge ♪.raw" stereo24.wav
    run add "Klänge ♪.raw" odd8.wav
    run extract-all "Klänge ♪.raw" "Ordner ♪"
    run list "Klänge ♪.raw"
  )
}

ok=true
fresh "$work/linux"
fresh "$work/windows"
run_commands "$work/linux" "$linux_soundbank"
run_commands "$work/windows" "$wine" "$exe"
if ! diff -r "$work/linux" "$work/windows" >"$work/diff"; then
  problem "the Linux and the Windows build left different files or printed different results:"
  sed 's/^/      /' "$work/diff" | head -20
fi
[ "$(ls "$work/windows/all" | wc -l)" -eq 7 ] || problem "extract-all wrote $(ls "$work/windows/all" | wc -l) files, not 7"
report "differential: 24 commands give byte-identical banks, WAVs, outputs and statuses"

# --- killed -------------------------------------------------------------------------------------------
# Kills `bank_driver.exe COMMAND DATA WAV ARGUMENTS...` before each file step; after `soundbank.exe list`
# the bank must be the old or the new one, byte for byte, with no hidden file beside it.
killed_before_each_step() {
  local label=$1 command=$2 wav=$3
  shift 3
  local arguments=("$@")
  ok=true
  local bank="$work/killed"
  fresh "$bank"
  cat "$bank/demo.raw" "$bank/demo.sdt" >"$work/old"
  local steps
  steps=$("$wine" "$driver" "$command" "$bank/demo.raw" "$bank/$wav" "${arguments[@]}" 2>"$work/err") ||
    problem "the driver failed without a kill: $(cat "$work/err")"
  steps=${steps%$'\r'}  # the driver's line ends as Windows ends lines
  cat "$bank/demo.raw" "$bank/demo.sdt" >"$work/new"
  cmp -s "$work/old" "$work/new" && problem "the $command changed nothing"
  local old=0 new=0
  for ((step = 1; step <= ${steps:-0}; step++)); do
    fresh "$bank"
    "$wine" "$driver" "$command" "$bank/demo.raw" "$bank/$wav" "${arguments[@]}" --die-before-step "$step" \
      >/dev/null 2>&1
    local status=$?
    [ "$status" -eq 137 ] || problem "step $step: the driver ended with status $status, not killed (137)"
    "$wine" "$exe" -q list "$bank/demo.raw" >/dev/null 2>"$work/err"
    status=$?
    [ "$status" -eq 0 ] || problem "step $step: list after the kill ended with status $status: $(cat "$work/err")"
    cat "$bank/demo.raw" "$bank/demo.sdt" >"$work/now"
    if cmp -s "$work/now" "$work/old"; then
      old=$((old + 1))
    elif cmp -s "$work/now" "$work/new"; then
      new=$((new + 1))
    else
      problem "step $step of $steps: a bank neither old nor new"
    fi
    local hidden
    hidden=$(cd "$bank" && ls -A | grep '^\.' | tr '\n' ' ')
    [ -z "$hidden" ] || problem "step $step: left beside the bank: $hidden"
  done
  [ "$old" -gt 0 ] || problem "no kill left the old bank"
  [ $((old + new)) -eq "${steps:-0}" ] || problem "$old old and $new new of $steps kills"
  report "killed: $label killed before each of ${steps:-0} file steps: $old old, $new new"
}
killed_before_each_step "replace in place" replace tone-660.wav 0
killed_before_each_step "replace rewritten" replace drum.wav 1
killed_before_each_step "add" add odd8.wav
killed_before_each_step "delete" delete drum.wav 1 2

# --- concurrent ---------------------------------------------------------------------------------------
ok=true
bank="$work/concurrent"
fresh "$bank"
for n in $(seq 1 12); do
  "$wine" "$exe" -q add "$bank/demo.raw" "$bank/drum.wav" >/dev/null 2>"$work/add.$n" &
  "$wine" "$exe" -q insert "$bank/demo.raw" 1 "$bank/odd8.wav" >/dev/null 2>"$work/insert.$n" &
done
wait
cat "$work"/add.* "$work"/insert.* | sed 's/^/    /'
rows=$( ("$wine" "$exe" list "$bank/demo.raw"; echo) | grep -c "^Sound")
[ "$rows" -eq 28 ] || problem "$rows samples after 12 adds and 12 inserts on 4, not 28"
"$wine" "$exe" check "$bank/demo.raw" >/dev/null 2>&1 || problem "check found the bank inconsistent"
hidden=$(cd "$bank" && ls -A | grep '^\.' | tr '\n' ' ')
[ -z "$hidden" ] || problem "left beside the bank: $hidden"
report "concurrent: 24 soundbank.exe changes at once, none lost"

ok=true
fresh "$bank"
"$linux_soundbank" extract "$bank/demo.raw" 2 "$work/old2.wav" 2>/dev/null
cp "$bank/demo.raw" "$bank/demo.sdt" "$work"
"$linux_soundbank" replace "$bank/demo.raw" 2 "$bank/stereo24.wav" 2>/dev/null
"$linux_soundbank" extract "$bank/demo.raw" 2 "$work/new2.wav" 2>/dev/null
cp "$work/demo.raw" "$work/demo.sdt" "$bank"
for n in $(seq 1 6); do
  "$wine" "$exe" -q replace "$bank/demo.raw" 2 "$bank/stereo24.wav" >/dev/null 2>&1 &
  "$wine" "$exe" -q extract "$bank/demo.raw" 2 "$work/read.$n.wav" >/dev/null 2>&1 &
done
wait
for n in $(seq 1 6); do
  cmp -s "$work/read.$n.wav" "$work/old2.wav" || cmp -s "$work/read.$n.wav" "$work/new2.wav" ||
    problem "extract $n beside the replaces gave a sample neither old nor new"
done
"$wine" "$exe" extract "$bank/demo.raw" 2 "$work/last.wav" >/dev/null 2>&1
cmp -s "$work/last.wav" "$work/new2.wav" || problem "the bank does not hold the replaced sample"
report "concurrent: extracts beside replaces read the sample wholly old or wholly new"

# --- deep folders -------------------------------------------------------------------------------------
# A bank and a folder of its samples deeper than MAX_PATH (260): the folder is made, checked, listed and
# read through the program's own calls, as the bank's files are.
ok=true
deep="$work/deep"
for level in a b c; do
  deep="$deep/$(printf "$level%.0s" $(seq 100))"
done
mkdir -p "$deep"
cp "$work/demo/"* "$deep/"
"$linux_soundbank" extract-all "$deep/demo.raw" "$work/deep-linux" >/dev/null 2>&1
"$wine" "$exe" -q extract-all "$deep/demo.raw" "$deep/samples" >/dev/null 2>"$work/err" ||
  problem "extract-all into a deep folder: $(cat "$work/err")"
diff -r "$work/deep-linux" "$deep/samples" >/dev/null || problem "extract-all into a deep folder wrote other files"
cp "$deep/odd8.wav" "$deep/samples/Sound 2.wav"
"$wine" "$exe" -q replace-all "$deep/demo.raw" "$deep/samples" >/dev/null 2>"$work/err" ||
  problem "replace-all from a deep folder: $(cat "$work/err")"
"$wine" "$exe" extract "$deep/demo.raw" 2 "$work/deep2.wav" >/dev/null 2>&1
"$linux_soundbank" extract "$deep/demo.raw" 2 "$work/deep2-linux.wav" >/dev/null 2>&1
cmp -s "$work/deep2.wav" "$work/deep2-linux.wav" && ! cmp -s "$work/deep2.wav" "$work/deep-linux/Sound 2.wav" ||
  problem "replace-all from a deep folder did not put Sound 2.wav in"
report "deep folders: extract-all into and replace-all from a folder ${#deep} characters deep"

# --- refusals -----------------------------------------------------------------------------------------
ok=true
fresh "$bank"
cp "$bank/demo.raw" "$bank/demo.sdt" "$work"
expect_refusal() {
  local wanted_status=$1 wanted=$2
  shift 2
  "$wine" "$exe" "$@" >/dev/null 2>"$work/err"
  local status=$?
  [ "$status" -eq "$wanted_status" ] || problem "$*: status $status, not $wanted_status"
  grep -qF "$wanted" "$work/err" || problem "$*: said '$(head -n 1 "$work/err")', not '$wanted'"
}
printf 'fLaC not really' >"$bank/song.flac"
expect_refusal 1 "soundbank: $bank/x.flac: This build reads and writes WAV files only." extract "$bank/demo.raw" 1 "$bank/x.flac"
expect_refusal 1 "soundbank: $bank/song.flac: This build reads and writes WAV files only." add "$bank/demo.raw" "$bank/song.flac"
expect_refusal 2 "This build cannot convert sample rates" add --rate 44100 "$bank/demo.raw" "$bank/drum.wav"
expect_refusal 1 "No sound output: " play "$bank/demo.raw" 1
cmp -s "$bank/demo.raw" "$work/demo.raw" && cmp -s "$bank/demo.sdt" "$work/demo.sdt" || problem "a refusal changed the bank"
[ ! -e "$bank/x.flac" ] || problem "the refused extract left x.flac"
for command in extract add insert; do
  "$wine" "$exe" "$command" --help 2>&1 | grep -q 'FLAC\|flac' && problem "$command --help offers other kinds than WAV"
done
report "refusals: other kinds, --rate and play without a sound device are refused by name, and help offers WAV alone"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
