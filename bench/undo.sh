#!/usr/bin/env bash
# Times the changes that cost what they change, and Undo and Redo, on a 1 GiB
# bank of 64 samples of 16 MiB, against `cp` + `sync` + `mv` of its data file
# (a full copy put in place of the original, freeing the old one), and prints
# a Markdown table.
#
#   bash bench/undo.sh
#
# Rows: Replace of a middle sample with audio of the same length (written in
# place), Replace of the last sample with audio of another length (its end
# cut or grown), Replace of a middle sample with another length (a full
# rewrite; the window keeps the old data file for Undo rather than freeing
# it), and Undo and Redo of that rewrite. Ours is timed inside the process
# (bank_bench: the window's own procedures, the bank loaded first and not
# counted), the tool as a whole process; `sync` before every timed run. The
# bank is put back between runs, untimed. BENCH_RUNS rounds (default 3).
#
# Settings: BENCH_RUNS; BENCH_BUILD, a build folder with SOUNDBANK_BENCH=ON to
# use as it is (otherwise build-bench is configured in Release and built).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${BENCH_RUNS:-3}
scratch=${TMPDIR:-/tmp}/soundbank-undo-bench-$$
say() { echo "$@" >&2; }
trap 'rm -rf "$scratch"' EXIT

source "$root/bench/whole_process.sh"
bench_build make_bench_bank bank_bench
bin=$bench_bin

mkdir -p "$scratch"
say "Making a 1 GiB bank of 64 samples in $scratch"
"$bin/make_bench_bank" bank "$scratch/bank.raw" 1G 64
"$bin/make_bench_bank" wav "$scratch/16m.wav" 16M
"$bin/make_bench_bank" wav "$scratch/8m.wav" 8M

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
ours() { "$bin/bank_bench" "$@"; }

tool_ms=()
time_tool() {
    sync
    local start end
    start=$(now_us)
    cp "$scratch/bank.raw" "$scratch/cp.raw" && sync "$scratch/cp.raw" && mv "$scratch/cp.raw" "$scratch/bank.raw"
    end=$(now_us)
    tool_ms+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1000 }')")
}

same=() last=() rewrite=() undo=() redo=() rewrite_wall=()
for ((round = 1; round <= runs; round++)); do
    say "  round $round of $runs"
    time_tool
    sync
    same+=("$(field command_ms "$(ours replace "$scratch/bank.raw" 32 "$scratch/16m.wav")")")
    sync
    last+=("$(field command_ms "$(ours replace "$scratch/bank.raw" 64 "$scratch/8m.wav")")")
    ours replace "$scratch/bank.raw" 64 "$scratch/16m.wav" >/dev/null  # put back
    sync
    start=$(now_us)
    line=$(ours replace-undo "$scratch/bank.raw" 32 "$scratch/8m.wav")
    end=$(now_us)
    rewrite+=("$(field command_ms "$line")")
    rewrite_wall+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1000 }')")
    undo+=("$(field undo_ms "$line")")
    redo+=("$(field redo_ms "$line")")
    ours replace "$scratch/bank.raw" 32 "$scratch/16m.wav" >/dev/null  # put back
    time_tool
done

tool=$(median "${tool_ms[@]}")
row() {  # NAME OURS_MS TARGET_RATIO
    local r
    r=$(awk -v a="$2" -v b="$tool" 'BEGIN { printf "%.3f", a / b }')
    echo "| $1 | $2 ms | $tool ms | $r | ≤ $3: $(awk -v r="$r" -v t="$3" 'BEGIN { print (r <= t) ? "met" : "MISSED" }') |"
}
ms_row() {  # NAME OURS_MS TARGET_MS
    echo "| $1 | $2 ms | — | — | ≤ $3 ms: $(awk -v v="$2" -v t="$3" 'BEGIN { print (v <= t) ? "met" : "MISSED" }') |"
}
fs=$(df -T "$scratch" | awk 'NR == 2 { print $2 " on " $1 }')
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $fs. Medians of $runs runs; tool: cp + sync + mv of the 1 GiB data file."
echo
echo "| Operation | Ours | Tool | Ratio | Target |"
echo "|---|---|---|---|---|"
row "Replace a 16 MiB middle sample with 16 MiB (in place)" "$(median "${same[@]}")" 0.05
row "Replace the last sample (16 MiB) with 8 MiB (its end cut)" "$(median "${last[@]}")" 0.05
row "Replace a 16 MiB middle sample with 8 MiB (full rewrite, old file kept for Undo)" "$(median "${rewrite[@]}")" 0.9
ms_row "Undo of that rewrite" "$(median "${undo[@]}")" 50
ms_row "Redo of that rewrite" "$(median "${redo[@]}")" 50
echo
echo "- The rewrite's process as a whole, exit included (which frees the kept old file): $(median "${rewrite_wall[@]}") ms."
echo "- Runs: same length ${same[*]}; last ${last[*]}; rewrite ${rewrite[*]}; undo ${undo[*]}; redo ${redo[*]}; tool ${tool_ms[*]} (ms)."
