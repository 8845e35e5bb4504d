#!/usr/bin/env bash
# Times soundbank's bank-editing commands as whole processes against `cp` +
# `sync` + `mv` of the data file (a full copy put in place of the original),
# alternating the two in one run, on a 1 GiB bank of 64 samples of 16 MiB and
# on a 1 MiB bank of 64 samples of 16 KiB; then Undo and Redo of each as the
# window runs them (in-process, bank_bench). Prints a Markdown table.
#
#   bash bench/edit_commands.sh
#
# Rows: set (one record rewritten), delete of the last sample (the data file
# cut), delete of a middle sample, insert before a middle sample and move of
# the first sample to the end (each one rewrite of everything after the
# place). Before every timed run of ours the bank is put back from a pristine
# copy, untimed, and `sync` runs before every timed run of either side.
# BENCH_RUNS rounds (default 5); min/median/max.
#
# Settings: BENCH_RUNS; BENCH_BUILD, a build folder with SOUNDBANK_BENCH=ON to
# use as it is (otherwise build-bench is configured in Release and built);
# BENCH_SIZES (default "1G 1M").
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${BENCH_RUNS:-5}
sizes=${BENCH_SIZES:-1G 1M}
bench_scratch=${TMPDIR:-/tmp}/soundbank-edit-bench-$$
scratch=$bench_scratch
say() { echo "$@" >&2; }
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/whole_process.sh"
bench_build make_bench_bank bank_bench soundbank peak_memory

median_of() { min_median_max "$@" | cut -d' ' -f2; }
# min / median / max of the arguments, in ms
spread() {
    local m
    read -r -a m <<<"$(min_median_max "$@")"
    fmt_mmm "${m[@]}"
}
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }

put_back() {
    cp "$scratch/pristine.raw" "$scratch/bank.raw"
    cp "$scratch/pristine.sdt" "$scratch/bank.sdt"
    sync
}

# The peer: a whole copy of the data file, flushed, put in place of it.
copy_sync_move() {
    cp "$scratch/bank.raw" "$scratch/cp.raw" && sync "$scratch/cp.raw" && mv "$scratch/cp.raw" "$scratch/bank.raw"
}
tool_ms=()
time_tool() {
    sync
    tool_ms+=("$(wall_ms copy_sync_move)")
}

# time_ours NAME ARGS...: one whole soundbank process on the put-back bank.
declare -A ours_ms
time_ours() {
    local name=$1
    shift
    put_back
    ours_ms[$name]+="$(wall_ms "$soundbank" "$@") "
}

declare -A undo_ms redo_ms
time_undo() {  # NAME BANK_BENCH_ARGS...
    local name=$1 line
    shift
    put_back
    line=$("$bench_bin/bank_bench" "$@")
    undo_ms[$name]+="$(field undo_ms "$line") "
    redo_ms[$name]+="$(field redo_ms "$line") "
}

fs=$(mkdir -p "$scratch" && df -T "$scratch" | awk 'NR == 2 { print $2 " on " $1 }')
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $fs. $runs rounds, min / median / max in ms;"
echo "tool: cp + sync + mv of the data file. Ours: a whole \`soundbank\` process; Undo/Redo: in-process (the window's own procedures)."

for size in $sizes; do
    say "Making a $size bank of 64 samples in $scratch"
    rm -f "$scratch"/*
    "$bench_bin/make_bench_bank" bank "$scratch/pristine.raw" "$size" 64
    sample_bytes=$(($(stat -c %s "$scratch/pristine.raw") / 64))
    "$bench_bin/make_bench_bank" wav "$scratch/one.wav" "$sample_bytes"
    tool_ms=()
    ours_ms=() undo_ms=() redo_ms=()
    put_back
    for ((round = 1; round <= runs; round++)); do
        say "  $size: round $round of $runs"
        time_tool
        time_ours set set "$scratch/bank.raw" 32 --loop-end 4410
        time_tool
        time_ours delete-last delete "$scratch/bank.raw" 64
        time_tool
        time_ours delete-middle delete "$scratch/bank.raw" 32
        time_tool
        time_ours insert insert "$scratch/bank.raw" 32 "$scratch/one.wav"
        time_tool
        time_ours move move "$scratch/bank.raw" 1 64
        time_undo set set-undo "$scratch/bank.raw" 32
        time_undo delete-last delete-undo "$scratch/bank.raw" 64
        time_undo delete-middle delete-undo "$scratch/bank.raw" 32
        time_undo insert insert-undo "$scratch/bank.raw" 32 "$scratch/one.wav"
        time_undo move move-undo "$scratch/bank.raw" 1 64
    done
    tool=$(median_of "${tool_ms[@]}")
    echo
    echo "**$size bank** (64 samples of $sample_bytes bytes); tool $(spread "${tool_ms[@]}")"
    echo
    echo "| Command | Ours (process) | Ratio to tool (medians) | Goal | Undo (in-process) | Redo (in-process) |"
    echo "|---|---|---|---|---|---|"
    row() {  # NAME TEXT GOAL
        # shellcheck disable=SC2086
        local median r
        median=$(median_of ${ours_ms[$1]})
        r=$(awk -v a="$median" -v b="$tool" 'BEGIN { printf "%.3f", a / b }')
        # shellcheck disable=SC2086
        echo "| $2 | $(spread ${ours_ms[$1]}) | $r | ≤ $3: $(awk -v r="$r" -v g="$3" 'BEGIN { print (r <= g) ? "met" : "MISSED" }') |" \
            "$(spread ${undo_ms[$1]}) | $(spread ${redo_ms[$1]}) |"
    }
    row set "\`set BANK 32 --loop-end 4410\`" 0.02
    row delete-last "\`delete BANK 64\` (the last)" 0.02
    row delete-middle "\`delete BANK 32\`" 0.9
    row insert "\`insert BANK 32 WAV\` (one sample's size)" 0.9
    row move "\`move BANK 1 64\`" 0.9
done
