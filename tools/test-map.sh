#!/usr/bin/env bash
# test-map.sh [SOURCE_DIR]: which tests hold each product header. A test file (a file under tests/ with a
# TEST, TEST_F or TEST_P in it) holds a header it includes, directly or through the tests' own helper
# headers (TestFiles.h, SafeRewriteFixture.h, support/...); a fuzz target under fuzz/ is named in a column
# of its own. Writes a Markdown table, one row per header of system/, bank/, soundfiles/, transactions/,
# operations/, platform/, ui/, app/ and cli/, in that order, then the headers no test includes.
# Only includes are counted: a unit tested only through the soundbank or vevavodadudiva programs (the
# command-line tests run the program) shows as included by none. CONTRIBUTING.md holds its output:
#   bash tools/test-map.sh > docs/test-map.md
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
layers=(system bank soundfiles transactions operations platform ui app cli)
# The files git holds, where it holds them (so the map is that of a commit, not of work in progress).
files_under() {  # FOLDER PATTERN
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- "$1" | grep -E "$2" || true
  else
    find "$1" -type f | grep -E "$2" || true
  fi
}

declare -A helper_includes  # a helper header of tests/: the product headers it reaches
product_includes() {        # FILE: the product headers FILE includes, through tests' helper headers
  local file=$1 include
  while read -r include; do
    [ -n "$include" ] || continue
    case $include in
      system/*|bank/*|soundfiles/*|transactions/*|operations/*|platform/*|ui/*|app/*|cli/*)
        [ -f "$include" ] && echo "$include" ;;
      *)
        local helper=tests/$include
        [ -f "$helper" ] || helper=$(dirname "$file")/$include
        if [ -f "$helper" ]; then
          if [ -z "${helper_includes[$helper]+set}" ]; then
            helper_includes[$helper]=""  # set first, so that a cycle ends
            helper_includes[$helper]=$(product_includes "$helper")
          fi
          [ -n "${helper_includes[$helper]}" ] && echo "${helper_includes[$helper]}"
        fi ;;
    esac
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
}

declare -A held fuzzed
while read -r test; do
  name=${test#tests/}
  while read -r header; do
    [ -n "$header" ] && held[$header]+="${held[$header]:+, }$name"
  done < <(product_includes "$test" | sort -u)
done < <(files_under tests '\.cpp$' | xargs grep -lE '^(TEST|TEST_F|TEST_P)\(' | sort)
while read -r target; do
  while read -r header; do
    [ -n "$header" ] && fuzzed[$header]+="${fuzzed[$header]:+, }${target#fuzz/}"
  done < <(product_includes "$target" | sort -u)
done < <(files_under fuzz '\.cpp$' | xargs grep -l 'LLVMFuzzerTestOneInput' | sort)

headers=()
for layer in "${layers[@]}"; do
  while read -r header; do headers+=("$header"); done < <(files_under "$layer" '\.h$' | sort)
done
none=()
echo "| header | tests that include it | fuzz targets |"
echo "|---|---|---|"
for header in "${headers[@]}"; do
  echo "| \`$header\` | ${held[$header]:-—} | ${fuzzed[$header]:-} |"
  [ -n "${held[$header]:-}" ] || none+=("$header")
done
echo
echo "**${#none[@]} of ${#headers[@]} headers are included by no test**:"
for header in "${none[@]}"; do
  note=""
  [ -n "${fuzzed[$header]:-}" ] && note=" (fuzzed: ${fuzzed[$header]})"
  echo "\`$header\`$note"
done | paste -sd ';' | sed 's/;/, /g'
