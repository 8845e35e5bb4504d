#!/usr/bin/env bash
# A kind that a front end does not word does not build: each wording of a message's, an Undo step's or a
# skipped file's kind is a switch with no default, built with -Werror=switch. Each wording file is compiled
# as it is (it must build), then with one kind more after the last of each enum (it must not, naming it).
#   unworded-kind-test.sh SOURCE_DIR CXX HEADER:LAST_KIND... -- WORDING_FILE... -- COMPILER_FLAGS...
set -euo pipefail
source_dir=$1
cxx=$2
shift 2
kinds=()
while [[ $1 != -- ]]; do
  kinds+=("$1")
  shift
done
shift
files=()
while [[ $1 != -- ]]; do
  files+=("$1")
  shift
done
shift
flags=(-fsyntax-only -std=c++20 -fPIC -Werror=switch "$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The new kind goes after the last, as a developer adding one would put it.
for kind in "${kinds[@]}"; do
  header=${kind%%:*}
  last=${kind##*:}
  mkdir -p "$scratch/$(dirname "$header")"
  sed -E "s/^( *)($last,)( *\/\/.*)?\$/\1\2\3\n\1UnwordedKind,/" "$source_dir/$header" >"$scratch/$header"
  if ! grep -q UnwordedKind "$scratch/$header"; then
    echo "$header: no kind $last to put a new one after" >&2
    exit 1
  fi
done

failures=0
for file in "${files[@]}"; do
  if ! "$cxx" -I "$source_dir" "${flags[@]}" "$source_dir/$file" 2>"$scratch/as-it-is.log"; then
    echo "$file does not build as it is:" >&2
    cat "$scratch/as-it-is.log" >&2
    failures=$((failures + 1))
  elif "$cxx" -I "$scratch" -I "$source_dir" "${flags[@]}" "$source_dir/$file" 2>"$scratch/unworded.log"; then
    echo "$file builds with a kind it does not word" >&2
    failures=$((failures + 1))
  elif ! grep -q "UnwordedKind.* not handled in switch" "$scratch/unworded.log"; then
    echo "$file fails with a kind it does not word, but not for the switch:" >&2
    cat "$scratch/unworded.log" >&2
    failures=$((failures + 1))
  else
    echo "$file: a kind it does not word fails to build"
  fi
done
exit $((failures > 0))
