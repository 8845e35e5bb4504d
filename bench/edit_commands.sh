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
# Then the same edits on a bank of a million samples of 4 bytes (a 4 MB data
# file, a 20 MB index), each against the tool that does what the edit must:
# set against `dd conv=notrunc,fsync` of its 20-byte record; delete of the
# last against `truncate` of both files and `sync` of both; insert one past
# the last against appending the bytes and the record and `sync` of both (and
# beside it `add` of the same file, which leaves the same bank); the
# rewrites (delete of the first and of a middle sample, insert before a middle
# sample, move of the next-to-last sample to the end) against `cp` + `sync` +
# `mv` of the data file, and against replace-all's rewrite of the same bank
# (one sample put back at another length), timed in the same rounds. Our peak
# memory from one more run of each (untimed) under /usr/bin/time -v.
#
# Settings: BENCH_RUNS; BENCH_BUILD, a build folder with SOUNDBANK_BENCH=ON to
# use as it is (otherwise build-bench is configured in Release and built);
# BENCH_SIZES (default "1G 1M"; empty for none); BENCH_MANY, the samples of the large bank
# (default 1000000; 0 leaves it out); BENCH_BEFORE, a build folder of the code
# before a change, whose soundbank is timed on the large bank in the same
# rounds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${BENCH_RUNS:-5}
sizes=${BENCH_SIZES-1G 1M}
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

# The large bank: many small samples, where the index is the larger file.
many=${BENCH_MANY:-1000000}
[ "$many" -gt 0 ] || exit 0
say "Making a bank of $many samples of 4 bytes in $scratch"
rm -rf "${scratch:?}"/*
"$bench_bin/make_bench_bank" bank "$scratch/pristine.raw" $((4 * many)) "$many"
"$bench_bin/make_bench_bank" wav "$scratch/one.wav" 4
mkdir -p "$scratch/longer"
"$bench_bin/make_bench_bank" wav "$scratch/longer/Sound $((many / 2)).wav" 6
b=$scratch/bank
middle=$((many / 2))
before_soundbank=${BENCH_BEFORE:+$BENCH_BEFORE/cli/soundbank}

# The peers, on the put-back bank.
dd_record() { dd if="$b.sdt" of="$b.sdt" bs=20 count=1 skip=$((middle - 1)) seek=$((middle - 1)) conv=notrunc,fsync status=none; }
cut_both() { truncate -s -4 "$b.raw" && truncate -s -20 "$b.sdt" && sync "$b.raw" "$b.sdt"; }
append_both() { tail -c 4 "$scratch/one.wav" >>"$b.raw" && tail -c 20 "$b.sdt" >>"$b.sdt" && sync "$b.raw" "$b.sdt"; }

# Each row: NAME, then the command (ours, with $S for the soundbank timed).
rows=(
    "replace-all|\$S replace-all $b.raw $scratch/longer"
    "cp-sync-mv|copy_sync_move"
    "set|\$S set $b.raw $middle --loop-end 10"
    "dd|dd_record"
    "delete-last|\$S delete $b.raw $many"
    "truncate|cut_both"
    "delete-first|\$S delete $b.raw 1"
    "delete-middle|\$S delete $b.raw $middle"
    "insert|\$S insert $b.raw $middle $scratch/one.wav"
    "insert-end|\$S insert $b.raw $((many + 1)) $scratch/one.wav"
    "add|\$S add $b.raw $scratch/one.wav"
    "append|append_both"
    "move|\$S move $b.raw $((many - 1)) $many"
)
declare -A many_ms before_ms peak_kib
run_row() {  # COMMAND_TEMPLATE SOUNDBANK
    local S=$2
    eval "$1"
}
time_row() {  # NAME COMMAND_TEMPLATE SOUNDBANK INTO
    put_back
    local -n into=$4
    into[$1]+="$(wall_ms run_row "$2" "$3") "
}
loads=()
for ((round = 1; round <= runs; round++)); do
    say "  $many samples: round $round of $runs"
    loads+=("$(cut -d' ' -f1 /proc/loadavg)")
    order=("${rows[@]}")
    # Every other round backwards, so that no row always follows the same one.
    if ((round % 2 == 0)); then
        order=()
        for ((k = ${#rows[@]} - 1; k >= 0; k--)); do order+=("${rows[k]}"); done
    fi
    for row in "${order[@]}"; do
        time_row "${row%%|*}" "${row#*|}" "$soundbank" many_ms
        [[ -n $before_soundbank && ${row#*|} == *'$S'* ]] && time_row "${row%%|*}" "${row#*|}" "$before_soundbank" before_ms
    done
done
for row in "${rows[@]}"; do
    [[ ${row#*|} == *'$S'* ]] || continue
    put_back
    peak_kib[${row%%|*}]=$(/usr/bin/time -v bash -c "S=$soundbank; ${row#*|}" 2>&1 >/dev/null |
        sed -n 's/.*Maximum resident set size (kbytes): //p')
done

med() { median_of ${many_ms[$1]}; }  # shellcheck disable=SC2086
ratio() { awk -v a="$(med "$1")" -v b="$(med "$2")" 'BEGIN { printf "%.2f", a / b }'; }
goal() { awk -v r="$1" -v g="$2" 'BEGIN { print (r <= g) ? "≤ " g ": met" : "≤ " g ": MISSED" }'; }
echo
echo "**$many samples of 4 bytes** ($(stat -c %s "$scratch/pristine.raw") bytes of data, $(stat -c %s "$scratch/pristine.sdt") of index);" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo
# The one-minute load average (uptime) over the rounds, every row timed in each.
load=$(min_median_max "${loads[@]}" | awk '{ print $1 "–" $3 }')
echo "| Command | Ours | Peak memory | Peer | Peer's time | Ratio | Goal | Before | Load |"
echo "|---|---|---|---|---|---|---|---|---|"
many_row() {  # NAME TEXT PEER PEER_TEXT GOAL_RATIO [SECOND_PEER]
    local r second="" b="—"
    r=$(ratio "$1" "$3")
    if [ -n "${6:-}" ]; then
        local r2
        r2=$(ratio "$1" "$6")
        second="; $r2 × $6, $(goal "$r2" "$5")"
    fi
    # shellcheck disable=SC2086
    [ -n "${before_ms[$1]:-}" ] && b=$(spread ${before_ms[$1]})
    # shellcheck disable=SC2086
    echo "| $2 | $(spread ${many_ms[$1]}) | $(awk -v k="${peak_kib[$1]}" 'BEGIN { printf "%.1f MiB", k / 1024 }') |" \
        "$4 | $(spread ${many_ms[$3]}) | $r | $([ "$5" = - ] && echo — || goal "$r" "$5")$second | $b | $load |"
}
many_row replace-all "\`replace-all\` rewriting the bank (one sample put back 2 bytes longer)" cp-sync-mv "cp + sync + mv of the data file" -
many_row set "\`set BANK $middle --loop-end 10\`" dd "dd of the record, conv=notrunc,fsync" 1.5
many_row delete-last "\`delete BANK $many\` (the last)" truncate "truncate of both, sync of both" 1.5
many_row delete-first "\`delete BANK 1\`" cp-sync-mv "cp + sync + mv of the data file" 1.5 replace-all
many_row delete-middle "\`delete BANK $middle\`" cp-sync-mv "cp + sync + mv of the data file" 1.5 replace-all
many_row insert "\`insert BANK $middle WAV\`" cp-sync-mv "cp + sync + mv of the data file" 1.5 replace-all
many_row move "\`move BANK $((many - 1)) $many\`" cp-sync-mv "cp + sync + mv of the data file" 1.5 replace-all
many_row insert-end "\`insert BANK $((many + 1)) WAV\` (appends)" append "appending bytes and record, sync of both" 1.5 add
many_row add "\`add BANK WAV\`" append "appending bytes and record, sync of both" 1.5
echo
echo "Load: the one-minute load average (uptime) as each round began. Rows that wait for the disk's flushes (set,"
echo "delete of the last, the appends, and the tools') swing with other programs' disk traffic."
