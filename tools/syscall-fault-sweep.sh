#!/usr/bin/env bash
# Every changing command of soundbank, on a bank over 128 KiB, stopped at every
# call of each system call that writes, names or flushes, once by SIGKILL and
# once by each injected error (EIO, ENOSPC), with strace. After each run the
# next command (`soundbank list`) recovers what was left, and the bank must be
# byte for byte the old one or the new one, the new one when the command
# exited 0, with nothing left beside it. Prints one line per command and a
# summary; exits 1 if any run mixed the bank or left a file behind.
#
#   bash tools/syscall-fault-sweep.sh [BUILD]      (BUILD defaults to build)
#   SWEEP_DIR=/mnt/exfat bash tools/syscall-fault-sweep.sh   (the banks in that folder, on its filesystem)
#
# The bank: four samples of 100,000 bytes at 44100 Hz, 20,000 at 11025 Hz,
# 20,000 at 22050 Hz and 100,000 at 44100 Hz, so that a move of the two
# middle samples, or a same-length replace, leaves the data file's length and
# both of its 64 KiB ends as they were. Needs strace and, for the cases under
# a reader, flock and lslocks (util-linux).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build}; [[ $build == /* ]] || build=$root/$build
sb=$build/cli/soundbank
[ -x "$sb" ] || { echo "no soundbank at $sb: build first" >&2; exit 2; }
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 77; }
scratch=$(mktemp -d "${SWEEP_DIR:-${TMPDIR:-/tmp}}/fault-sweep.XXXXXX")
reader=""
trap '[ -n "$reader" ] && kill "$reader" 2>/dev/null; rm -rf "$scratch"' EXIT

calls=(renameat2 rename unlink openat pwrite64 write copy_file_range ftruncate fsync fdatasync linkat)
faults=(signal=KILL error=EIO error=ENOSPC)

# Sound files for the commands: noise, so that no two samples are alike.
/usr/bin/python3 - "$scratch" <<'PY'
import random, sys, wave
def wav(name, frames, rate, seed):
    r = random.Random(seed)
    with wave.open(f"{sys.argv[1]}/{name}", "wb") as f:
        f.setnchannels(1); f.setsampwidth(2); f.setframerate(rate)
        f.writeframes(bytes(r.randrange(256) for _ in range(2 * frames)))
wav("s1.wav", 50000, 44100, 1); wav("s2.wav", 10000, 11025, 2)
wav("s3.wav", 10000, 22050, 3); wav("s4.wav", 50000, 44100, 4)
wav("same.wav", 10000, 32000, 5); wav("long.wav", 70000, 16000, 6); wav("short.wav", 1000, 8000, 7)
PY

# A fresh bank in folder $1.
make_bank() {
  rm -rf "$1"; mkdir -p "$1"
  "$sb" -q new "$1/b.raw" "$scratch/s1.wav" >/dev/null
  for k in 2 3 4; do "$sb" -q add "$1/b.raw" "$scratch/s$k.wav" >/dev/null; done
}
digest() { cat "$1/b.raw" "$1/b.sdt" 2>/dev/null | md5sum; }
# A reader holding the bank's data file shared, as play does, when the case asks for one.
start_reader() {
  [ -n "$underReader" ] || return 0
  flock -s -o "$scratch/bank/b.raw" sleep 60 & reader=$!
  until [ -n "$(lslocks -n -o PID -p "$reader" 2>/dev/null)" ] || ! kill -0 "$reader" 2>/dev/null; do sleep 0.01; done
}
stop_reader() {
  [ -n "$reader" ] || return 0
  kill "$reader" 2>/dev/null; wait "$reader" 2>/dev/null || true; reader=""
}

cases=(
  "move 3 2" "move 1 4" "delete 2" "delete 4" "insert 2 same.wav" "replace 2 same.wav"
  "replace 2 same.wav|reader" "replace 1 long.wav" "replace 4 short.wav" "set 2 --rate 8000 --loop-end 9"
  "add long.wav" "new short.wav"
)

runs=0 mixed=0 left=0 lost=0
for spec in "${cases[@]}"; do
  args=${spec%%|*}
  underReader=""; [ "$spec" != "$args" ] && underReader=1
  read -r -a words <<<"$args"
  cmd=${words[0]}; rest=("${words[@]:1}")
  line=("$cmd" "$scratch/bank/b.raw")
  for w in "${rest[@]}"; do
    if [[ $w == *.wav ]]; then line+=("$scratch/$w"); else line+=("$w"); fi
  done
  make_bank "$scratch/old"
  make_bank "$scratch/new"
  line_new=("${line[@]}"); line_new[1]=$scratch/new/b.raw
  "$sb" -q "${line_new[@]}" >/dev/null </dev/null
  old=$(digest "$scratch/old") new=$(digest "$scratch/new")
  caseRuns=0 caseBad=0
  for call in "${calls[@]}"; do
    make_bank "$scratch/bank"
    start_reader
    count=$(strace -f -o /dev/stdout -qq -e trace="$call" "$sb" -q "${line[@]}" </dev/null 2>/dev/null |
            grep -c "^[0-9]* *$call(" || true)
    stop_reader
    for ((n = 1; n <= count; n++)); do
      for fault in "${faults[@]}"; do
        make_bank "$scratch/bank"
        start_reader
        # In a subshell whose own stderr is dropped: that a command was killed is no news here.
        (set +e; strace -f -o /dev/null -e trace="$call" -e inject="$call:$fault:when=$n" \
          "$sb" -q "${line[@]}" </dev/null >/dev/null 2>"$scratch/err"
         echo $? >"$scratch/status") 2>/dev/null
        status=$(cat "$scratch/status")
        stop_reader
        "$sb" -q list "$scratch/bank/b.raw" >/dev/null 2>&1 || true
        now=$(digest "$scratch/bank")
        runs=$((runs + 1)) caseRuns=$((caseRuns + 1))
        verdict=""
        if [ "$now" != "$old" ] && [ "$now" != "$new" ]; then verdict="mixed"; mixed=$((mixed + 1))
        elif [ "$status" = 0 ] && [ "$now" != "$new" ]; then verdict="reported done, then lost"; lost=$((lost + 1))
        fi
        extra=$(ls -A "$scratch/bank" | grep -v -x -e b.raw -e b.sdt || true)
        if [ -n "$extra" ]; then verdict="${verdict:+$verdict, }left $(echo $extra)"; left=$((left + 1)); fi
        if [ -n "$verdict" ]; then
          caseBad=$((caseBad + 1))
          echo "  $args: $call #$n $fault (exit $status): $verdict" >&2
        fi
      done
    done
  done
  printf '%-36s %5d runs, %d bad\n' "$args${underReader:+ (a reader holds the data file)}" "$caseRuns" "$caseBad"
done
echo "summary: $runs runs, $mixed mixed, $lost reported done and then lost, $left left files behind"
[ $((mixed + lost + left)) = 0 ]
