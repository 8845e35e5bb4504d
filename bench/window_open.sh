#!/usr/bin/env bash
# Times the real program as a user starts it, `vevavodadudiva BANK` under Xvfb,
# from its exec to the list's rows on screen: a bank of one sample and one of a
# million take turns in one run (who goes first changes every round). Prints a
# Markdown table: min / median / max of each, the million-row bank's median
# against the one-row bank's, the peak memory of each (/usr/bin/time -v), and
# the load average the run was taken at (uptime, before and after).
#
#   bash bench/window_open.sh                 # about a minute
#   BENCH_RUNS=21 bash bench/window_open.sh
#
# The rows on screen are told by the program itself: with
# VEVAVODADUDIVA_EXIT_WHEN_PAINTED set, the list's first paint with rows
# prints "rows painted: rows=N epoch_us=T" (the wall clock then) and the
# program quits (app/ExitWhenRowsPainted.h); the time is T less the wall clock
# taken right before the exec. Each run has a settings folder of its own, so
# the window opens at its designed size with no banks remembered.
#
# Settings: BENCH_RUNS (rounds, default 11), BENCH_BUILD (a build folder with
# SOUNDBANK_BENCH=ON to use as it is; otherwise build-bench is configured in
# Release and built), BENCH_BEFORE (a built folder of the code before a change,
# whose program honours the same variable: timed in the same rounds, in rows
# of their own). Needs xvfb (xvfb-run) and time. The banks (84 MB) are made
# under ${TMPDIR:-/tmp}/soundbank-window-open-$$ and removed at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
say() { echo "$@" >&2; }
source "$root/bench/whole_process.sh"

# time_open PROGRAM BANK ROWS: one start, to the rows painted; sets open_ms and
# open_peak_kib. A run that paints other than ROWS rows, or none within a
# minute, stops the script.
time_open() {
    local program=$1 bank=$2 rows=$3 start painted shown
    rm -rf "$bench_scratch/config"
    start=$(now_us)
    if ! XDG_CONFIG_HOME="$bench_scratch/config" VEVAVODADUDIVA_EXIT_WHEN_PAINTED=1 QT_QPA_PLATFORM=xcb \
        timeout 60 /usr/bin/time -v -o "$bench_scratch/time" "$program" "$bank" \
        >"$bench_scratch/out" 2>"$bench_scratch/err"; then
        say "bench: $program $bank failed: $(head -c 400 "$bench_scratch/err")"
        exit 1
    fi
    painted=$(sed -n 's/^rows painted: .*epoch_us=\([0-9]*\).*/\1/p' "$bench_scratch/out")
    shown=$(sed -n 's/^rows painted: rows=\([0-9]*\).*/\1/p' "$bench_scratch/out")
    if [ -z "$painted" ] || [ "$shown" != "$rows" ]; then
        say "bench: $program $bank painted '${shown:-nothing}', not $rows rows"
        exit 1
    fi
    open_ms=$(awk -v a="$start" -v b="$painted" 'BEGIN { printf "%.1f\n", (b - a) / 1000 }')
    open_peak_kib=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$bench_scratch/time")
}

# The rounds, inside the X server: prints the table.
measure() {
    local -a programs=("$program") labels=(ours)
    [ -n "$before_program" ] && programs+=("$before_program") labels+=(before)
    local -a banks=("$bench_scratch/one.raw" "$bench_scratch/million.raw") counts=(1 1000000)
    local -A times peaks
    local p b k round order=(0 1)
    local load_before
    load_before=$(uptime)
    # Fonts, libraries and the banks cached.
    for p in "${!programs[@]}"; do
        for b in 0 1; do time_open "${programs[$p]}" "${banks[$b]}" "${counts[$b]}"; done
    done
    for ((round = 1; round <= runs; round++)); do
        for p in "${!programs[@]}"; do
            for b in "${order[@]}"; do
                time_open "${programs[$p]}" "${banks[$b]}" "${counts[$b]}"
                k="${labels[$p]} $b"
                times[$k]="${times[$k]:-} $open_ms"
                [ "$open_peak_kib" -gt "${peaks[$k]:-0}" ] && peaks[$k]=$open_peak_kib
            done
        done
        order=("${order[1]}" "${order[0]}")
        [ ${#programs[@]} -gt 1 ] && programs=("${programs[1]}" "${programs[0]}") labels=("${labels[1]}" "${labels[0]}")
    done
    echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $runs rounds, the banks (and builds) taking turns."
    echo "Load before: $load_before"
    echo "Load after: $(uptime)"
    echo
    echo "| Build | Bank | Exec to rows painted, min / median / max | Median ÷ one-row median | Peak memory | Goal |"
    echo "|---|---|---|---|---|---|"
    local label one_median m verdict
    for label in ours before; do
        [ -n "${times[$label 0]:-}" ] || continue
        read -r -a m < <(min_median_max ${times[$label 0]})
        one_median=${m[1]}
        for b in 0 1; do
            read -r -a m < <(min_median_max ${times[$label $b]})
            ratio=$(awk -v a="${m[1]}" -v o="$one_median" 'BEGIN { printf "%.2f", a / o }')
            verdict="—"
            [ "$b" = 1 ] && verdict=$(awk -v r="$ratio" -v k="${peaks[$label $b]}" 'BEGIN {
                printf "≤ 1.3 ×: %s; ≤ 64 MiB: %s", (r <= 1.3) ? "met" : "MISSED", (k <= 65536) ? "met" : "MISSED" }')
            echo "| $label | $([ "$b" = 0 ] && echo "1 row" || echo "1,000,000 rows") | $(fmt_mmm "${m[@]}") | $ratio |" \
                "$(awk -v k="${peaks[$label $b]}" 'BEGIN { printf "%.1f MiB", k / 1024 }') | $verdict |"
        done
    done
}

if [ "${1:-}" = --inside-x ]; then
    measure
    exit 0
fi

runs=${BENCH_RUNS:-11}
window_before=${BENCH_BEFORE:-}
unset BENCH_BEFORE  # bench_build looks for a soundbank there; only the window is timed here
bench_build vevavodadudiva make_bench_bank
program=$build/app/vevavodadudiva
before_program=${window_before:+$window_before/app/vevavodadudiva}
if [ -n "$before_program" ] && [ ! -x "$before_program" ]; then
    say "BENCH_BEFORE=$window_before has no app/vevavodadudiva"
    exit 1
fi
bench_scratch=${TMPDIR:-/tmp}/soundbank-window-open-$$
mkdir -p "$bench_scratch"
trap 'rm -rf "$bench_scratch"' EXIT
"$bench_bin/make_bench_bank" bank "$bench_scratch/one.raw" 64 1
"$bench_bin/make_bench_bank" bank "$bench_scratch/million.raw" 64000000 1000000
export runs program before_program bench_scratch
# One X server for the whole run; no window manager, as the screenshots have it.
xvfb-run -a -s "-screen 0 1024x768x24" bash "${BASH_SOURCE[0]}" --inside-x
