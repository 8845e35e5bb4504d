#!/usr/bin/env bash
# soundbank's completion for bash, zsh or fish, run by the shell itself on the
# table of command lines in completion-cases.txt, in a folder of banks, sound
# files and folders.
# Usage: completion-test.sh bash|zsh|fish COMPLETION_SCRIPT SOUNDBANK
# Exit status 77 (skipped) when the shell (or, for bash, the bash-completion
# package) is not installed.
set -u
shell=$1
here=$(dirname "$(realpath "$0")")
completion=$(realpath "$2")
soundbank=$(realpath "$3")

case $shell in
  bash)
    helpers=/usr/share/bash-completion/bash_completion
    if [ ! -r "$helpers" ]; then
      echo "SKIPPED: $helpers is missing (Debian package bash-completion)"
      exit 77
    fi
    # shellcheck disable=SC1090
    source "$helpers"
    # shellcheck disable=SC1090
    source "$completion"
    ;;
  zsh | fish)
    if ! command -v "$shell" >/dev/null; then
      echo "SKIPPED: $shell is not installed"
      exit 77
    fi
    ;;
  *)
    echo "usage: completion-test.sh bash|zsh|fish COMPLETION_SCRIPT SOUNDBANK" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
bin=$(mktemp -d)
trap 'rm -rf "$work" "$bin"' EXIT
mkdir sounds "old takes"
ln -s "$soundbank" "$bin/soundbank"   # the soundbank on the line, which completion runs for sample numbers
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

# The candidates for LINE, one a line, as the shell offers them.
candidates_bash() {
  local line=$1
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
  printf '%s\n' "${COMPREPLY[@]}"
}

candidates_zsh() {
  PATH=$bin:$PATH zsh -f "$here/completion-zsh-driver.zsh" "$completion" "$1" 2>/dev/null
}

# fish completes the line as it would on Tab; its descriptions (after a tab) and folders' slashes go.
candidates_fish() {
  PATH=$bin:$PATH fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completion" "$1" \
    2>/dev/null | cut -f1 | sed 's|/$||'
}

failures=0
cases=0
tab=$'\t'
while IFS= read -r entry; do
  [[ -z $entry || $entry == \#* ]] && continue
  # Split by hand: read would take two tabs in a row for one.
  line=${entry%%"$tab"*}
  rest=${entry#*"$tab"}
  expected=${rest%%"$tab"*}
  other=""
  [[ $rest == *"$tab"* ]] && other=${rest#*"$tab"}
  # A shell whose own matching offers more says so in a third column: "fish:10".
  [[ $other == "$shell:"* ]] && expected=${other#"$shell:"}
  got=$("candidates_$shell" "$line" | grep -v '^$' | LC_ALL=C sort | paste -sd'|')
  cases=$((cases + 1))
  if [[ $got != "$expected" ]]; then
    echo "FAILED ($shell): '$line'"
    echo "  expected: $expected"
    echo "  got:      $got"
    failures=$((failures + 1))
  fi
done <"$here/completion-cases.txt"

echo "$shell: $((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
