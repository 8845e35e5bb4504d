#!/usr/bin/env bash
# The bash completion of soundbank, called as bash calls it, on a table of
# command lines in a folder of banks, WAV files and folders.
# Usage: completion-test.sh COMPLETION_SCRIPT SOUNDBANK
# Exit status 77 (skipped) when the bash-completion package is not installed.
set -u

helpers=/usr/share/bash-completion/bash_completion
if [ ! -r "$helpers" ]; then
  echo "SKIPPED: $helpers is missing (Debian package bash-completion)"
  exit 77
fi
completion=$(realpath "$1")
soundbank=$(realpath "$2")

# shellcheck disable=SC1090
source "$helpers"
# shellcheck disable=SC1090
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sounds "old takes"
: > sfx.raw
head -c $((12 * 20)) /dev/zero > sfx.sdt   # twelve samples: only the index is read
: > two.raw
head -c $((2 * 20)) /dev/zero > two.sdt
: > LOUD.RAW
: > "with space.raw"
: > notes.txt
: > door.wav
: > STEP.WAV
: > take.flac

failures=0
cases=0
# check LINE EXPECTED: completes LINE with the cursor at its end; EXPECTED
# lists the candidates in sorted order, separated by '|'.
check() {
  local line=$1 expected=$2
  local -a words
  read -ra words <<<"$line"
  [[ $line == *" " ]] && words+=("")
  [[ ${words[0]} == soundbank ]] && words[0]=$soundbank
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE="${words[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _soundbank soundbank "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}" 2>/dev/null
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd'|')
  cases=$((cases + 1))
  if [[ $got != "$expected" ]]; then
    echo "FAILED: '$line'"
    echo "  expected: $expected"
    echo "  got:      $got"
    failures=$((failures + 1))
  fi
}

check "soundbank " "add|check|delete|extract|extract-all|insert|list|move|new|play|replace|replace-all|set"
check "soundbank ex" "extract|extract-all"
check "soundbank replace" "replace|replace-all"
check "soundbank --" "--help|--version"
check "soundbank frobnicate " ""
# BANK: banks and folders to look into, in either case of extension.
check "soundbank list " "LOUD.RAW|old takes|sfx.raw|sounds|two.raw|with space.raw"
check "soundbank check s" "sfx.raw|sounds"
check "soundbank list --json " "LOUD.RAW|old takes|sfx.raw|sounds|two.raw|with space.raw"
check "soundbank list sfx.raw --" "--help|--json"
check "soundbank extract --" "--help"
# N: the samples of the bank on the line.
check "soundbank play sfx.raw " "1|10|11|12|2|3|4|5|6|7|8|9"
check "soundbank play sfx.raw 1" "1|10|11|12"
check "soundbank extract sfx.raw 9" "9"
check "soundbank replace two.raw " "1|2"
check "soundbank replace two.raw 3" ""
check "soundbank play sfx.raw 0" ""
check "soundbank play sfx.raw x" ""
check "soundbank play missing.raw " ""
check "soundbank play notes.txt " ""
check "soundbank play --help sfx.raw 1" "1|10|11|12"
# WAV and OUT: WAV files and folders; the same after N.
check "soundbank add sfx.raw " "STEP.WAV|door.wav|old takes|sounds|take.flac"
check "soundbank add sfx.raw door.wav " "STEP.WAV|door.wav|old takes|sounds|take.flac"
check "soundbank add sfx.raw --" "--help|--rate"
check "soundbank add sfx.raw --rate " ""
check "soundbank add --rate 22050 sfx.raw " "STEP.WAV|door.wav|old takes|sounds|take.flac"
check "soundbank replace --rate 8000 two.raw " "1|2"
check "soundbank replace-all sfx.raw --" "--help|--rate"
check "soundbank new x.raw d" "door.wav"
check "soundbank replace sfx.raw 2 " "STEP.WAV|door.wav|old takes|sounds|take.flac"
check "soundbank extract sfx.raw 2 " "STEP.WAV|door.wav|old takes|sounds"
# DIR: folders only.
check "soundbank extract-all sfx.raw " "old takes|sounds"
check "soundbank replace-all sfx.raw o" "old takes"
# The editing commands: several sample numbers for delete, N then sound files for insert.
check "soundbank delete two.raw " "1|2"
check "soundbank delete two.raw 1 " "1|2"
check "soundbank move two.raw 1 " "1|2"
check "soundbank insert two.raw 1 " "STEP.WAV|door.wav|old takes|sounds|take.flac"
check "soundbank set two.raw 1 --" "--help|--loop-end|--loop-start|--rate"
check "soundbank set two.raw 1 --loop-end " ""
# Nothing after the last argument.
check "soundbank play sfx.raw 1 " ""
check "soundbank check sfx.raw " ""
check "soundbank extract sfx.raw 1 door.wav " ""

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
