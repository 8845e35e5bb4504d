#!/usr/bin/env bash
# The bank corpus read by the real soundbank: for every row of expected.tsv, `soundbank list --json` and
# `soundbank check` run on a copy of the bank in a scratch folder, and their standard output, standard
# error and exit status must be what is stored beside the bank; the bank's two files must come out byte
# for byte as they went in, with nothing left beside them. Then each row of edits.tsv runs a command that
# changes a bank (or extract) on a copy and compares its exit status, its standard error and the bank it
# leaves: unchanged, or the data file's length and the samples' places. First, the corpus must be what make.py writes,
# so that the committed files and their generator never disagree (skipped, saying so, without python3).
#   corpus-test.sh SOUNDBANK CORPUS_DIR
set -uo pipefail
soundbank=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
corpus=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3 || true)
if [ -n "$python" ]; then
  "$python" "$corpus/make.py" "$scratch/made"
  if ! diff -r -x make.py -x corpus-test.sh -x .gitattributes -x __pycache__ "$scratch/made" "$corpus" >"$scratch/made.diff"; then
    echo "the corpus is not what make.py writes (run /usr/bin/python3 tests/bank-corpus/make.py):"
    cat "$scratch/made.diff"
    failed=1
  fi
else
  echo "python3 not found: the corpus is not compared with what make.py writes"
fi

expect_same() {  # what, expected file, actual file
  if ! cmp -s "$2" "$3"; then
    echo "  $1 differs:"
    diff "$2" "$3" | sed 's/^/    /'
    return 1
  fi
}

printf '%-28s %-6s %-6s %s\n' bank list check result
rows=0
while IFS=$'\t' read -r data index list_status list_stderr check_status check_stderr _; do
  case $data in '#'*|'') continue ;; esac
  rows=$((rows + 1))
  name=${data%.*}
  folder=$scratch/$name
  mkdir -p "$folder"
  cp "$corpus/$data" "$corpus/$index" "$folder/"
  ok=1
  for command in list check; do
    if [ $command = list ]; then
      args=(list --json "$data"); want_out=$corpus/$name.list.json
      want_status=$list_status; want_err=$list_stderr
    else
      args=(check "$data"); want_out=$corpus/$name.check.txt
      want_status=$check_status; want_err=$check_stderr
    fi
    (cd "$folder" && "$soundbank" "${args[@]}" >"$scratch/out" 2>"$scratch/err" </dev/null)
    status=$?
    [ "$want_err" = - ] && want_err=
    printf '%s' "${want_err:+$want_err$'\n'}" >"$scratch/want-err"
    expect_same "$command's output" "$want_out" "$scratch/out" || ok=0
    expect_same "$command's standard error" "$scratch/want-err" "$scratch/err" || ok=0
    if [ "$status" != "$want_status" ]; then
      echo "  $command exited $status, not $want_status"
      ok=0
    fi
    [ $command = list ] && shown_list=$status || shown_check=$status
  done
  for file in "$data" "$index"; do
    cmp -s "$corpus/$file" "$folder/$file" || { echo "  $file was changed"; ok=0; }
  done
  left=$(cd "$folder" && ls -A | grep -vxF -e "$data" -e "$index" || true)
  [ -z "$left" ] || { echo "  left beside the bank: $left"; ok=0; }
  printf '%-28s %-6s %-6s %s\n' "$data" "$shown_list" "$shown_check" "$([ $ok = 1 ] && echo ok || echo FAILED)"
  [ $ok = 1 ] || failed=1
done <"$corpus/expected.tsv"

# The commands that change a bank, and extract, on copies of the banks: edits.tsv.
printf '\n%-28s %-28s %-6s %s\n' bank command status result
edits=0
while IFS=$'\t' read -r data command want_status want_err after _; do
  case $data in '#'*|'') continue ;; esac
  edits=$((edits + 1))
  name=${data%.*}
  index=$(awk -F'\t' -v d="$data" '$1 == d { print $2 }' "$corpus/expected.tsv")
  folder=$scratch/edit-$edits
  mkdir -p "$folder"
  cp "$corpus/$data" "$corpus/$index" "$corpus/tone.wav" "$folder/"
  read -r -a args <<<"${command//BANK/$data}"
  (cd "$folder" && "$soundbank" "${args[@]}" >/dev/null 2>"$scratch/err" </dev/null)
  status=$?
  ok=1
  [ "$want_err" = - ] && want_err=
  printf '%s' "${want_err:+$want_err$'\n'}" >"$scratch/want-err"
  expect_same "standard error" "$scratch/want-err" "$scratch/err" || ok=0
  if [ "$status" != "$want_status" ]; then
    echo "  exited $status, not $want_status"
    ok=0
  fi
  if [ "$after" = unchanged ]; then
    for file in "$data" "$index"; do
      cmp -s "$corpus/$file" "$folder/$file" || { echo "  $file was changed"; ok=0; }
    done
  else
    layout=$(cd "$folder" && wc -c <"$data" | tr -d ' ')": "$(
      "$soundbank" list "$folder/$data" | awk -F'\t' 'NR > 1 { printf "%s%s+%s", (NR > 2 ? " " : ""), $3, $2 }')
    if [ "$layout" != "$after" ]; then
      echo "  the bank is left as $layout, not $after"
      ok=0
    fi
  fi
  left=$(cd "$folder" && ls -A | grep -vxF -e "$data" -e "$index" -e tone.wav -e out.wav || true)
  [ -z "$left" ] || { echo "  left beside the bank: $left"; ok=0; }
  printf '%-28s %-28s %-6s %s\n' "$data" "$command" "$status" "$([ $ok = 1 ] && echo ok || echo FAILED)"
  [ $ok = 1 ] || failed=1
done <"$corpus/edits.tsv"

if [ "$rows" -lt 10 ] || [ "$edits" -lt 10 ]; then
  echo "expected.tsv holds $rows banks and edits.tsv $edits commands, fewer than the corpus has"
  failed=1
fi
[ $failed = 0 ] && echo "every bank of the corpus reads as stored"
exit $failed
