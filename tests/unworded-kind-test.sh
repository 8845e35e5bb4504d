#!/usr/bin/env bash
# A message kind that a front end does not word does not build: each wording of a message's kind is a
# switch with no default, built with -Werror=switch. Each file below is compiled as it is (it must
# build), then against bank/Message.h with one kind more (it must not, naming that kind).
#   unworded-kind-test.sh SOURCE_DIR CXX WORDING_FILE... -- COMPILER_FLAGS...
set -euo pipefail
source_dir=$1
cxx=$2
shift 2
files=()
while [[ $1 != -- ]]; do
  files+=("$1")
  shift
done
shift
flags=(-fsyntax-only -std=c++20 -fPIC -Werror=switch "$@")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bank"
# The new kind goes after the last, as a developer adding one would put it.
sed -E 's/^( *)(NoEventToWaitOn,)$/\1\2\n\1UnwordedKind,/' "$source_dir/bank/Message.h" >"$scratch/bank/Message.h"
if ! grep -q UnwordedKind "$scratch/bank/Message.h"; then
  echo "bank/Message.h: no kind NoEventToWaitOn to put a new one after" >&2
  exit 1
fi

failures=0
for file in "${files[@]}"; do
  if ! "$cxx" -I "$source_dir" "${flags[@]}" "$source_dir/$file" 2>"$scratch/as-it-is.log"; then
    echo "$file does not build as it is:" >&2
    cat "$scratch/as-it-is.log" >&2
    failures=$((failures + 1))
    continue
  fi
  if "$cxx" -I "$scratch" -I "$source_dir" "${flags[@]}" "$source_dir/$file" 2>"$scratch/unworded.log"; then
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
