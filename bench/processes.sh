#!/usr/bin/env bash
# Times whole `soundbank` processes, as a user times them, against the system
# tool that does the same work, alternately in one run, and prints a Markdown
# table: min / median / max of each, the ratio of the medians, our peak
# memory, the goal and whether it is met.
#
#   bash bench/processes.sh              # about five minutes
#   BENCH_RUNS=9 BENCH_ONLY='Replace' bash bench/processes.sh
#
# Settings: BENCH_RUNS (rounds, default 5), BENCH_ONLY (a regular expression:
# only the rows whose names match), BENCH_BUILD (a build folder with
# SOUNDBANK_BENCH=ON to use as it is; otherwise build-bench is configured in
# Release and built). The files (about 3 GiB at most) are made under
# ${TMPDIR:-/tmp}/soundbank-processes-$$ and removed at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${BENCH_RUNS:-5}
bench_scratch=${TMPDIR:-/tmp}/soundbank-processes-$$
say() { echo "$@" >&2; }
trap 'rm -rf "$bench_scratch"' EXIT
source "$root/bench/whole_process.sh"

bench_build --window soundbank make_bench_bank peak_memory
mkdir -p "$bench_scratch"
s=$bench_scratch
MiB=$((1 << 20))

wanted() { [ -z "${BENCH_ONLY:-}" ] || [[ $1 =~ $BENCH_ONLY ]]; }

rows=()
# row NAME GOAL MEMORY_GOAL_MIB RESET OURS... -- TOOL...
# GOAL: "x1.1" (our median at most 1.1 times the tool's), "50ms" (our median
# at most 50 ms) or "-".
row() {
    local name=$1 goal=$2 memory_goal=$3 reset=$4
    shift 4
    wanted "$name" || return 0
    say "  $name"
    alternate "$runs" "$reset" "$@"
    local o t=() ratio="—" verdict
    read -r -a o < <(min_median_max "${bench_ours[@]}")
    [ ${#bench_tool[@]} -gt 0 ] && read -r -a t < <(min_median_max "${bench_tool[@]}")
    [ ${#t[@]} -gt 0 ] && ratio=$(awk -v a="${o[1]}" -v b="${t[1]}" 'BEGIN { printf "%.3f", a / b }')
    verdict=$(awk -v r="$ratio" -v om="${o[1]}" -v g="$goal" -v p="$bench_peak_kib" -v m="$memory_goal" 'BEGIN {
        if (g ~ /^x/) { v = substr(g, 2); printf "≤ %s × tool: %s", v, (r <= v + 0) ? "met" : "MISSED" }
        else if (g ~ /ms$/) { v = g; sub(/ms$/, "", v); printf "≤ %s ms: %s", v, (om <= v + 0) ? "met" : "MISSED" }
        else printf "—"
        if (m != "-") printf "; ≤ %s MiB: %s", m, (p <= m * 1024) ? "met" : "MISSED" }')
    local tool_cell="—"
    [ ${#t[@]} -gt 0 ] && tool_cell=$(fmt_mmm "${t[@]}")
    rows+=("| $name | $(fmt_mmm "${o[@]}") | $tool_cell | $ratio | $(awk -v k="$bench_peak_kib" 'BEGIN { printf "%.1f MiB", k / 1024 }') | $verdict |")
    say "    ours: ${bench_ours[*]}; tool: ${bench_tool[*]:-}; peak ${bench_peak_kib} KiB"
}

no_reset() { :; }

# ---- extract-all of 10,000 samples of 16 bytes -------------------------------
if wanted "extract-all"; then
    "$bench_bin/make_bench_bank" bank "$s/small.raw" $((16 * 10000)) 10000
fi
reset_folders() { rm -rf "$s/ours" "$s/tool"; mkdir -p "$s/tool"; }
split_and_sync() { split -b 16 -a 7 -d "$1" "$2/x" && sync; }
row "extract-all, 10,000 samples of 16 bytes" x1.5 - reset_folders \
    "$soundbank" extract-all "$s/small.raw" "$s/ours" -- \
    split_and_sync "$s/small.raw" "$s/tool"
rm -rf "$s/ours" "$s/tool" "$s/small.raw" "$s/small.sdt"

# ---- extract of a 256 MiB sample ---------------------------------------------
if wanted "extract of"; then
    "$bench_bin/make_bench_bank" bank "$s/two.raw" 512M 2
fi
reset_extract() { rm -f "$s/extracted.wav" "$s/dd.wav"; }
dd_and_sync() {
    dd if="$1" of="$2" bs=1M iflag=skip_bytes,count_bytes skip="$3" count="$4" status=none && sync "$2"
}
row "extract of a 256 MiB sample" x1.1 64 reset_extract \
    "$soundbank" extract "$s/two.raw" 2 "$s/extracted.wav" -- \
    dd_and_sync "$s/two.raw" "$s/dd.wav" $((256 * MiB)) $((256 * MiB))
rm -f "$s/two.raw" "$s/two.sdt" "$s/extracted.wav" "$s/dd.wav"

# ---- Replace in a 1 GiB bank of 64 samples of 16 MiB ---------------------------
if wanted "Replace"; then
    "$bench_bin/make_bench_bank" bank "$s/bank.raw" 1G 64
    "$bench_bin/make_bench_bank" wav "$s/16m.wav" 16M
    "$bench_bin/make_bench_bank" wav "$s/8m.wav" 8M
fi
# A full copy put in place of the data file: the old one is freed, as ours frees it.
copy_sync_and_move() { cp "$1" "$2" && sync "$2" && mv "$2" "$1"; }
# Puts the bank back to 64 samples of 16 MiB (untimed).
reset_bank() {
    if [ "$(stat -c %s "$s/bank.raw")" -ne $((1 << 30)) ]; then
        "$soundbank" replace "$s/bank.raw" 32 "$s/16m.wav" >/dev/null 2>&1
        "$soundbank" replace "$s/bank.raw" 64 "$s/16m.wav" >/dev/null 2>&1
    fi
    rm -f "$s/copy.raw"
}
row "same-length Replace in a 1 GiB bank (sample 32 of 64, 16 MiB, in place)" x0.05 64 reset_bank \
    "$soundbank" replace "$s/bank.raw" 32 "$s/16m.wav" -- \
    copy_sync_and_move "$s/bank.raw" "$s/copy.raw"
row "last-sample Replace in a 1 GiB bank (16 MiB by 8 MiB, its end cut)" x0.05 64 reset_bank \
    "$soundbank" replace "$s/bank.raw" 64 "$s/8m.wav" -- \
    copy_sync_and_move "$s/bank.raw" "$s/copy.raw"
row "full-rewrite Replace in a 1 GiB bank (sample 32, 16 MiB by 8 MiB)" x0.9 64 reset_bank \
    "$soundbank" replace "$s/bank.raw" 32 "$s/8m.wav" -- \
    copy_sync_and_move "$s/bank.raw" "$s/copy.raw"
rm -f "$s/bank.raw" "$s/bank.sdt" "$s/16m.wav" "$s/8m.wav" "$s/copy.raw"

# ---- a bank of 1,000,000 samples of 64 bytes -----------------------------------
if wanted "replace-all of one file on a 1,000,000" || wanted "check of a 1,000,000" ||
    wanted "list of a 1,000,000" || wanted "window showing 1,000,000"; then
    # 64 bytes each, so that the 64-byte file replaces sample 500,000 in place from the first run on.
    "$bench_bin/make_bench_bank" bank "$s/million.raw" 64000000 1000000
    mkdir -p "$s/one"
    "$bench_bin/make_bench_bank" wav "$s/one/Sound 500000.wav" 64
    tail -c 64 "$s/one/Sound 500000.wav" >"$s/64-bytes.pcm"
fi
# The 64 bytes of sample 500,000 written over in place, then flushed.
dd_over_and_sync() {
    dd if="$s/64-bytes.pcm" of="$s/million.raw" bs=64 seek=499999 conv=notrunc status=none && sync "$s/million.raw"
}
row "in-place replace-all of one file on a 1,000,000-sample bank" x2 32 no_reset \
    "$soundbank" replace-all "$s/million.raw" "$s/one" -- \
    dd_over_and_sync
row "check of a 1,000,000-sample bank" x2 - no_reset \
    "$soundbank" check "$s/million.raw" -- \
    cat "$s/million.sdt"
row "list of a 1,000,000-sample bank" - - no_reset \
    "$soundbank" list "$s/million.raw" -- \
    od -An -td4 -w20 -v "$s/million.sdt"
# The real window, offscreen (window_bench): the whole process (start, window
# shown, Load, rows painted, exit), and inside it from the Load click to the
# rows painted. No tool does this.
if [ "$have_window" = 1 ] && wanted "window"; then
    say "  window"
    whole=() shown=() window_peak=0
    QT_QPA_PLATFORM=offscreen "$bench_bin/window_bench" "$s/million.raw" >/dev/null 2>&1  # fonts and libraries cached
    for ((round = 1; round <= runs; round++)); do
        sync
        start=$(now_us)
        line=$(QT_QPA_PLATFORM=offscreen "$bench_bin/window_bench" "$s/million.raw" 2>/dev/null)
        end=$(now_us)
        whole+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) / 1000 }')")
        shown+=("$(sed -n 's/.*shown_ms=\([0-9.]*\).*/\1/p' <<<"$line")")
        kib=$(sed -n 's/.*maxrss_kib=\([0-9]*\).*/\1/p' <<<"$line")
        [ "$kib" -gt "$window_peak" ] && window_peak=$kib
    done
    read -r -a w < <(min_median_max "${whole[@]}")
    read -r -a l < <(min_median_max "${shown[@]}")
    memory=$(awk -v k="$window_peak" 'BEGIN { printf "%.1f MiB", k / 1024 }')
    verdict() { awk -v v="$1" -v k="$window_peak" 'BEGIN {
        printf "≤ 50 ms: %s; ≤ 64 MiB: %s", (v <= 50) ? "met" : "MISSED", (k <= 65536) ? "met" : "MISSED" }'; }
    rows+=("| window showing 1,000,000 rows: whole process (start, Load, painted, exit) | $(fmt_mmm "${w[@]}") | — | — | $memory | $(verdict "${w[1]}") |")
    rows+=("| window showing 1,000,000 rows: Load click to rows painted (in process) | $(fmt_mmm "${l[@]}") | — | — | $memory | $(verdict "${l[1]}") |")
    say "    whole: ${whole[*]}; shown: ${shown[*]}"
fi

fs=$(df -T "$bench_scratch" | awk 'NR == 2 { print $2 " on " $1 }')
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $fs; load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo "$runs rounds, ours and the tool alternating; wall time of the whole process; \`sync\` (untimed) before each."
echo
echo "| Measure | Ours min / median / max | Tool min / median / max | Ratio of medians | Our peak memory | Goal |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo
echo "Tools: extract-all against \`split -b 16\` of the data file, then \`sync\`; extract against \`dd bs=1M"
echo "iflag=skip_bytes,count_bytes\` of the sample, then \`sync\` of its output; Replace against \`cp\` of the data file,"
echo "\`sync\` of the copy and \`mv\` of it over the data file; replace-all against \`dd conv=notrunc\` of the 64 bytes"
echo "over the sample, then \`sync\` of the data file; check against \`cat\` of the index, list against \`od -td4 -w20\`"
echo "of it (both to /dev/null, as ours)."
