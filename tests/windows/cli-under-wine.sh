#!/usr/bin/env bash
# soundbank.exe under Wine, driven from outside:
#   differential  list, extract, extract-all, add (from files and from standard input), new, insert, replace
#                 (in place and rewritten), replace-all, delete, move, set and check, each run by the Linux
#                 build and by soundbank.exe on copies of the same bank and WAV files: the bank files, the
#                 extracted WAVs, every output and exit status byte for byte the same;
#   sound files   the same for FLAC, Opus, MP3, AIFF, CAF, W64, AU and compressed WAVs (µ-law, A-law, IMA
#                 and MS ADPCM, GSM) added, inserted, replacing and made into a new bank, and extracted to each
#                 kind, Ogg Vorbis and Opus among them (Ogg's random stream serial number, and the page
#                 checksums over it, aside), damaged and unknown files refused alike; an Ogg Vorbis file
#                 decoded, and a sound converted with --rate, within one step of 16 bits of the Linux
#                 build's, sample by sample, all else the same: libvorbis and libsoxr compute with the C
#                 library's cos, sin and exp, whose last bits differ between Windows and Linux (a few samples
#                 in ten thousand land a step apart);
#   killed        bank_driver.exe replace (in place, and rewritten), add and delete, killed through
#                 TerminateProcess just before each file step in turn: after the next soundbank.exe command
#                 the bank is wholly old or wholly new, with nothing hidden left beside it;
#   concurrent    many soundbank.exe adds and inserts at once lose nothing, and extracts running beside
#                 replaces give the sample wholly old or wholly new;
#   deep folders  extract-all into and replace-all from a folder past MAX_PATH;
#   refusals      what the Windows build does not do is refused by name, with nothing written: play without
#                 a sound device; in a build without the sound libraries (no Windows SDK), every kind of sound
#                 file but WAV and --rate, which its help does not offer.
#
#   cli-under-wine.sh WINDOWS_BUILD LINUX_SOUNDBANK MAKE_DEMO_BANK
# Wine must be set up by the caller (WINEPREFIX, WINEDEBUG; tools/test-windows.sh). Prints one line per
# behaviour and "N passed, N failed" at the end; exits 1 when one failed.
set -uo pipefail

windows_build=$1
linux_soundbank=$2
make_demo_bank=$3
wine=${WINE:-wine}
exe="$windows_build/bin/soundbank.exe"
driver="$windows_build/bin/bank_driver.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/check-report.sh"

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

# --- sound files ------------------------------------------------------------------------------------
# Every kind of sound file, made by the tools that write them on Linux from tones synthesised here.
ok=true
sounds="$work/sounds"
mkdir -p "$sounds"
(
  cd "$sounds" || exit 1
  sox -V1 -n -r 44100 -c 2 -b 16 tone.flac synth 0.4 sine 440 sine 550
  sox -V1 -n -r 48000 -c 1 -b 24 tone24.flac synth 0.3 sine 660
  sox -V1 -n -r 22050 -c 2 tone.ogg synth 0.5 sine 330 sine 990
  sox -V1 -n -r 48000 -c 1 -b 16 source48.wav synth 0.5 sine 880
  opusenc --quiet source48.wav tone.opus
  lame --quiet source48.wav tone.mp3
  sox -V1 -n -r 32000 -c 1 -b 16 tone.aiff synth 0.25 sine 523
  sox -V1 -n -r 44100 -c 2 -b 16 tone.caf synth 0.2 sine 700 sine 350
  sox -V1 -n -r 16000 -c 1 -b 16 tone.w64 synth 0.3 sine 300
  sox -V1 -n -r 11025 -c 1 -b 16 tone.au synth 0.3 sine 400
  sox -V1 -n -r 8000 -c 1 -e u-law ulaw.wav synth 0.3 sine 500
  sox -V1 -n -r 8000 -c 1 -e a-law alaw.wav synth 0.3 sine 600
  sox -V1 -n -r 22050 -c 1 -e ima-adpcm ima.wav synth 0.3 sine 450
  sox -V1 -n -r 22050 -c 2 -e ms-adpcm ms.wav synth 0.3 sine 450 sine 900
  sox -V1 -n -r 8000 -c 1 -e gsm-full-rate gsm.wav synth 0.3 sine 350
  head -c 3000 tone.flac >cut.flac
  printf 'not a sound at all' >unknown.xyz
  rm source48.wav
) || problem "the sound files could not be made (sox, opusenc, lame)"
# The sound-file commands in one folder: the demo bank, its WAVs and the sound files.
run_sound_commands() {
  local folder=$1
  shift
  local program=("$@")
  local n=0
  (
    cd "$folder" || exit 1
    run() {
      n=$((n + 1))
      "${program[@]}" "$@" </dev/null >"out.$n" 2>"err.$n"
      echo "$n $* -> $?" >>statuses
    }
    run add demo.raw tone.flac tone24.flac tone.opus tone.mp3 tone.aiff tone.caf tone.w64 tone.au
    run add demo.raw ulaw.wav alaw.wav ima.wav ms.wav gsm.wav
    run new fresh.raw tone24.flac
    run insert demo.raw 2 tone.mp3 tone.opus
    run replace demo.raw 1 tone.flac
    run replace demo.raw 3 gsm.wav
    for kind in wav flac ogg opus mp3 aiff caf w64 rf64 au; do
      run extract demo.raw 6 "out6.$kind"
    done
    run extract --type flac demo.raw 2 typed.bin
    run add demo.raw cut.flac
    run add demo.raw unknown.xyz
    run list demo.raw
    run check demo.raw
    run list fresh.raw
    # Decoded by libvorbis, and converted to other rates: banks of their own, held to the Linux build's
    # within a step (see above).
    run new vorbis.raw tone.ogg
    run add vorbis.raw tone.ogg
    run list vorbis.raw
    run new rated.raw --rate 11025 tone.flac
    run add rated.raw --rate 8000 tone.ogg tone.mp3 ima.wav
    run insert rated.raw 1 --rate 22050 tone.opus
    run replace rated.raw 2 --rate 16000 tone24.flac
    run list rated.raw
  )
}
# Ogg files, each page without its stream serial number and checksum, the same.
same_ogg() {
  /usr/bin/python3 - "$1" "$2" <<'PYTHON'
import sys
def pages(path):
    data, at, out = open(path, 'rb').read(), 0, []
    while at < len(data):
        if data[at:at + 4] != b'OggS':
            return None
        end = at + 27 + data[at + 26] + sum(data[at + 27:at + 27 + data[at + 26]])
        page = bytearray(data[at:end])
        page[14:18] = page[22:26] = b'\0' * 4
        out.append(bytes(page))
        at = end
    return out
a, b = pages(sys.argv[1]), pages(sys.argv[2])
sys.exit(0 if a is not None and a == b else 1)
PYTHON
}
# Two data files of 16-bit samples, of one length, each sample within one step; prints how many differ.
within_a_step() {
  /usr/bin/python3 - "$1" "$2" <<'PYTHON'
import struct, sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
if len(a) != len(b) or len(a) % 2:
    sys.exit(1)
x, y = struct.unpack('<%dh' % (len(a) // 2), a), struct.unpack('<%dh' % (len(b) // 2), b)
steps = [abs(p - q) for p, q in zip(x, y)]
print(sum(1 for s in steps if s), 'of', len(steps))
sys.exit(0 if max(steps, default=0) <= 1 else 1)
PYTHON
}
# A lossy file the Windows build wrote: byte for byte the Linux build's (Ogg's serial number aside), or, where
# the encoder's floating-point choices went another way, decoding (by the Linux build) to as many samples
# at the same rate, within the signal-to-noise ratio the Linux tests hold each encoder to (20 dB for MP3,
# 30 dB for Vorbis and Opus) of the Linux build's file.
as_good_as() {
  local file=$1 linux=$2 windows=$3
  case $file in
    *.mp3) cmp -s "$linux" "$windows" && return ;;
    *) same_ogg "$linux" "$windows" && return ;;
  esac
  local decoded=$work/decoded limit=30
  [[ $file == *.mp3 ]] && limit=20
  rm -rf "$decoded" && mkdir "$decoded"
  cp "$linux" "$decoded/linux.${file##*.}" && cp "$windows" "$decoded/windows.${file##*.}"
  "$linux_soundbank" -q new "$decoded/linux.raw" "$decoded/linux.${file##*.}" &&
    "$linux_soundbank" -q new "$decoded/windows.raw" "$decoded/windows.${file##*.}" ||
    { problem "$file: the Linux build does not read the Windows build's"; return; }
  cmp -s "$decoded/linux.sdt" "$decoded/windows.sdt" || problem "$file: decodes to another length or rate"
  local ratio
  ratio=$(/usr/bin/python3 - "$decoded/linux.raw" "$decoded/windows.raw" "$limit" <<'PYTHON'
import math, struct, sys
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
x, y = struct.unpack('<%dh' % (len(a) // 2), a), struct.unpack('<%dh' % (len(b) // 2), b)
noise = sum((p - q) ** 2 for p, q in zip(x, y))
ratio = 10 * math.log10(sum(v * v for v in x) / noise) if noise else math.inf
print('%.1f' % ratio)
sys.exit(0 if ratio >= float(sys.argv[3]) else 1)
PYTHON
  ) || problem "$file: $ratio dB from the Linux build's, below $limit dB"
  lossy+="$file $ratio dB; "
}
lossy=
fresh "$work/linux-sounds"
fresh "$work/windows-sounds"
cp "$sounds"/* "$work/linux-sounds"
cp "$sounds"/* "$work/windows-sounds"
run_sound_commands "$work/linux-sounds" "$linux_soundbank"
run_sound_commands "$work/windows-sounds" "$wine" "$exe"
steps=
for file in $(cd "$work/linux-sounds" && ls); do
  linux=$work/linux-sounds/$file
  windows=$work/windows-sounds/$file
  case $file in
    *.ogg | *.opus | *.mp3) as_good_as "$file" "$linux" "$windows" ;;
    vorbis.raw | rated.raw)
      stepped=$(within_a_step "$linux" "$windows") ||
        problem "$file: the audio differs from the Linux build's by more than a step"
      steps+="$file: $stepped; " ;;
    # Windows ends the lines of standard error with CR LF.
    err.*) cmp -s <(tr -d '\r' <"$windows") "$linux" || problem "$file: said '$(head -c 200 "$windows")'" ;;
    *) cmp -s "$linux" "$windows" || problem "$file differs from the Linux build's" ;;
  esac
done
[ "$(ls "$work/linux-sounds" | wc -l)" -eq "$(ls "$work/windows-sounds" | wc -l)" ] ||
  problem "the Windows build left other files:" \
    "$(diff <(ls "$work/linux-sounds") <(ls "$work/windows-sounds") | tr '\n' ' ')"
# Only the damaged and the unknown file refused.
refused=$(grep -v ' -> 0$' "$work/windows-sounds/statuses" | cut -d' ' -f2-4 | tr '\n' ' ')
[ "$refused" = "add demo.raw cut.flac add demo.raw unknown.xyz " ] || problem "refused: $refused"
report "sound files: 30 commands on 15 kinds of sound file, 10 kinds extracted, give the Linux build's files,\
 outputs and statuses; samples a step apart in ${steps%; }${lossy:+; lossy files encoded otherwise: ${lossy%; }}"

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
expect_refusal 1 "No sound output: " play "$bank/demo.raw" 1
# A build without the sound libraries says so, by name.
wav_only=false
"$wine" "$exe" extract --help 2>&1 | grep -q 'FLAC' || wav_only=true
if $wav_only; then
  printf 'fLaC not really' >"$bank/song.flac"
  expect_refusal 1 "soundbank: $bank/x.flac: This build reads and writes WAV files only." extract "$bank/demo.raw" 1 "$bank/x.flac"
  expect_refusal 1 "soundbank: $bank/song.flac: This build reads and writes WAV files only." add "$bank/demo.raw" "$bank/song.flac"
  expect_refusal 2 "This build cannot convert sample rates" add --rate 44100 "$bank/demo.raw" "$bank/drum.wav"
  [ ! -e "$bank/x.flac" ] || problem "the refused extract left x.flac"
  for command in extract add insert; do
    "$wine" "$exe" "$command" --help 2>&1 | grep -q 'FLAC\|flac' && problem "$command --help offers other kinds than WAV"
  done
fi
cmp -s "$bank/demo.raw" "$work/demo.raw" && cmp -s "$bank/demo.sdt" "$work/demo.sdt" || problem "a refusal changed the bank"
if $wav_only; then
  report "refusals: other kinds, --rate and play without a sound device are refused by name, and help offers WAV alone"
else
  report "refusals: play without a sound device is refused by name"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
