#!/usr/bin/env bash
# How the commands grow with the bank: list, check, extract-all, replace-all
# and the window's Load, which walk the whole index or a whole folder, and the
# edits (set, delete of the first, a middle and the last sample, insert before
# a middle sample and one past the last, move of the last sample before the
# one before it), each a whole process timed alternately with the system tool
# that does the same work, on banks of 16-byte samples, with its peak memory
# (/usr/bin/time -v). Prints a Markdown table with the growth of each median
# from one size to the next: about the growth of the size for a linear
# command, so a step that grows faster shows at once; an edit that costs what
# it changes should not grow at all, and a rewrite grows as the bank.
#
#   bash bench/scaling.sh                     # 1k, 10k and 100k samples; a few minutes
#   bash bench/scaling.sh 1000 10000 100000 1000000
#
# Settings: BENCH_RUNS (rounds per size; default 3, and 1 from a million
# samples on), BENCH_BUILD (a build folder with SOUNDBANK_BENCH=ON to use as
# it is; otherwise build-bench is configured in Release and built),
# BENCH_BEFORE (a built folder of the code before a change, timed in the same
# rounds, in columns of its own; BENCH_BEFORE_UP_TO, a number of samples,
# leaves it out of larger banks), BENCH_ONLY (a regular expression: the
# commands whose names match, alone). Files go
# to ${TMPDIR:-/tmp}/soundbank-scaling-$$ (a million samples take about 4 GiB
# of small files there, and as many inodes) and are removed at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 100000)
bench_scratch=${TMPDIR:-/tmp}/soundbank-scaling-$$
say() { echo "$@" >&2; }
trap 'rm -rf "$bench_scratch"' EXIT
source "$root/bench/whole_process.sh"

bench_build --window soundbank make_bench_bank peak_memory
mkdir -p "$bench_scratch"
s=$bench_scratch

# replace-all holds no file it puts in open, but a BENCH_BEFORE build of
# 2027-01-01 or earlier held every one: the limit raised as far as it goes.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

no_reset() { :; }
# The bank as made, before an edit that changes it (untimed).
put_back() { cp "$s/pristine.raw" "$s/bank.raw" && cp "$s/pristine.sdt" "$s/bank.sdt"; }
# The tools of the edits: one record written over in place; both files cut by
# a sample; a sample's audio and record appended; a copy of the data file put
# in place of it (what a rewrite must at least do).
dd_record() {
    dd if="$s/bank.sdt" of="$s/bank.sdt" bs=20 count=1 skip="$1" seek="$1" conv=notrunc,fsync status=none
}
cut_both() {
    truncate -s -16 "$s/bank.raw" && truncate -s -20 "$s/bank.sdt" && sync "$s/bank.raw" "$s/bank.sdt"
}
append_both() {
    tail -c 16 "$s/one.wav" >>"$s/bank.raw" && tail -c 20 "$s/bank.sdt" >>"$s/bank.sdt" &&
        sync "$s/bank.raw" "$s/bank.sdt"
}
copy_sync_move() { cp "$s/bank.raw" "$s/copy.raw" && sync "$s/copy.raw" && mv "$s/copy.raw" "$s/bank.raw"; }
# edit_row "TOOL ARGS" OURS...: ours and the tool alternately, each on the bank
# as made; our peak memory from one more run (untimed) under /usr/bin/time -v.
edit_row() {
    local tool=$1
    shift
    # shellcheck disable=SC2086
    alternate "$runs" put_back "$@" -- $tool
    put_back
    sync
    bench_peak_kib=$(/usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
    put_back
}
reset_extract() { rm -rf "$s/ours" "$s/tool"; mkdir -p "$s/tool"; }
reset_copy() { rm -f "$s/copy.raw"; }
split_and_sync() { split -b 16 -a 7 -d "$s/bank.raw" "$s/tool/x" && sync; }
# Every file of the folder read and written out as one, then flushed.
cat_folder_and_sync() { find "$s/ours" -type f -exec cat {} + >"$s/copy.raw" && sync "$s/copy.raw"; }

declare -A median_of tool_median_of cell load_of
commands=(list check extract-all replace-all window set delete-first delete-middle delete-last insert insert-end move)
before_everywhere=${before_build:-}
for count in "${counts[@]}"; do
    runs=${BENCH_RUNS:-$([ "$count" -ge 1000000 ] && echo 1 || echo 3)}
    before_build=$before_everywhere
    [ -n "${BENCH_BEFORE_UP_TO:-}" ] && [ "$count" -gt "$BENCH_BEFORE_UP_TO" ] && before_build=""
    say "$count samples, $runs rounds"
    "$bench_bin/make_bench_bank" bank "$s/bank.raw" $((16 * count)) "$count"
    cp "$s/bank.raw" "$s/pristine.raw" && cp "$s/bank.sdt" "$s/pristine.sdt"
    "$bench_bin/make_bench_bank" wav "$s/one.wav" 16
    middle=$((count / 2))
    for command in "${commands[@]}"; do
        [[ -z ${BENCH_ONLY:-} || $command =~ $BENCH_ONLY ]] || continue
        say "  $command"
        case $command in
        list) alternate "$runs" no_reset "$soundbank" list "$s/bank.raw" -- od -An -td4 -w20 -v "$s/bank.sdt" ;;
        check) alternate "$runs" no_reset "$soundbank" check "$s/bank.raw" -- cat "$s/bank.sdt" ;;
        extract-all)
            alternate "$runs" reset_extract "$soundbank" extract-all "$s/bank.raw" "$s/ours" -- split_and_sync
            # replace-all's folder, whoever ran last (untimed).
            reset_extract
            "$soundbank" extract-all "$s/bank.raw" "$s/ours" >/dev/null 2>&1
            rm -rf "$s/tool" ;;
        # The files extract-all wrote, one for every sample, all put back (in place: same lengths).
        replace-all)
            [ -d "$s/ours" ] || "$soundbank" extract-all "$s/bank.raw" "$s/ours" >/dev/null 2>&1
            alternate "$runs" reset_copy "$soundbank" replace-all "$s/bank.raw" "$s/ours" -- cat_folder_and_sync ;;
        window)
            [ "$have_window" = 1 ] || continue
            alternate "$runs" no_reset env QT_QPA_PLATFORM=offscreen "$bench_bin/window_bench" "$s/bank.raw" ;;
        # The edits, each on the bank as made.
        set) edit_row "dd_record $((middle - 1))" "$soundbank" set "$s/bank.raw" "$middle" --loop-end 10 ;;
        delete-first) edit_row copy_sync_move "$soundbank" delete "$s/bank.raw" 1 ;;
        delete-middle) edit_row copy_sync_move "$soundbank" delete "$s/bank.raw" "$middle" ;;
        delete-last) edit_row cut_both "$soundbank" delete "$s/bank.raw" "$count" ;;
        insert) edit_row copy_sync_move "$soundbank" insert "$s/bank.raw" "$middle" "$s/one.wav" ;;
        insert-end) edit_row append_both "$soundbank" insert "$s/bank.raw" $((count + 1)) "$s/one.wav" ;;
        move) edit_row copy_sync_move "$soundbank" move "$s/bank.raw" $((count - 1)) "$count" ;;
        esac
        read -r -a o < <(min_median_max "${bench_ours[@]}")
        median_of[$command,$count]=${o[1]}
        tool="—" ratio="—"
        if [ ${#bench_tool[@]} -gt 0 ]; then
            read -r -a t < <(min_median_max "${bench_tool[@]}")
            tool_median_of[$command,$count]=${t[1]}
            tool=$(fmt_mmm "${t[@]}")
            ratio=$(awk -v a="${o[1]}" -v b="${t[1]}" 'BEGIN { printf "%.2f", a / b }')
        fi
        before_cell=""
        if [ -n "$before_everywhere" ]; then
            before_cell="— | — | "
            if [ ${#bench_before[@]} -gt 0 ]; then
                read -r -a b < <(min_median_max "${bench_before[@]}")
                before_ratio="—"
                [ ${#bench_tool[@]} -gt 0 ] && before_ratio=$(awk -v a="${b[1]}" -v t="${t[1]}" 'BEGIN { printf "%.2f", a / t }')
                before_cell="$(fmt_mmm "${b[@]}") | $before_ratio | "
            fi
        fi
        cell[$command,$count]="$before_cell$(fmt_mmm "${o[@]}") | $(awk -v k="$bench_peak_kib" 'BEGIN { printf "%.1f MiB", k / 1024 }') | $tool | $ratio"
        # The load the row was timed at: the one-minute load average as it ends.
        load_of[$command,$count]=$(cut -d' ' -f1 /proc/loadavg)
        say "    ours: ${bench_ours[*]}; tool: ${bench_tool[*]:-}; before: ${bench_before[*]:-}"
    done
    rm -rf "$s/ours" "$s/copy.raw" "$s"/bank.* "$s"/pristine.* "$s/one.wav"
done

growth() {  # "× B/A" for a median A at one size and B at the next; — without both
    [ -n "$1" ] && [ -n "$2" ] || { echo "—"; return; }
    awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "× %.1f", b / a; else print "—" }'
}

fs=$(df -T "$bench_scratch" | awk 'NR == 2 { print $2 " on " $1 }')
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $fs; load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo "Banks of 16-byte samples; whole processes, ours and the tool alternating, \`sync\` (untimed) before each."
echo "Growth: the median's growth from the size before (a linear command grows as the size does)."
echo
before_build=$before_everywhere
if [ -n "$before_build" ]; then
    echo "| Command | Samples | Before min / median / max | Before ÷ tool | Ours min / median / max | Our peak memory | Tool min / median / max | Ratio | Growth, ours | Growth, tool | Load |"
    echo "|---|---:|---|---|---|---|---|---|---|---|---|"
else
    echo "| Command | Samples | Ours min / median / max | Our peak memory | Tool min / median / max | Ratio | Growth, ours | Growth, tool | Load |"
    echo "|---|---:|---|---|---|---|---|---|---|"
fi
for command in "${commands[@]}"; do
    previous="" previous_tool=""
    for count in "${counts[@]}"; do
        [ -n "${cell[$command,$count]:-}" ] || continue
        m=${median_of[$command,$count]} tm=${tool_median_of[$command,$count]:-}
        echo "| $command | $count | ${cell[$command,$count]} | $(growth "$previous" "$m") | $(growth "$previous_tool" "$tm") |" \
            "${load_of[$command,$count]} |"
        previous=$m previous_tool=$tm
    done
done
echo
echo "Tools: list against \`od -td4 -w20\` of the index; check against \`cat\` of the index; extract-all against"
echo "\`split -b 16\` of the data file, then \`sync\`; replace-all (the folder extract-all wrote: every sample, in place)"
echo "against \`cat\` of every file in that folder into one file, then \`sync\` of it; window: \`window_bench\` (the"
echo "real window, offscreen: start, Load, painted), no tool; set against \`dd conv=notrunc,fsync\` of its 20-byte"
echo "record; delete of the last against \`truncate\` of both files and \`sync\` of both; insert one past the last"
echo "against appending a sample's bytes and a record and \`sync\` of both; the other edits against \`cp\` + \`sync\` +"
echo "\`mv\` of the data file. Peak memory: /usr/bin/time -v (the edits), bench/peak_memory (the others). Load: the"
echo "one-minute load average (uptime) as the row's last run ended; rows that wait for the disk's flushes swing with"
echo "other programs' disk traffic."
