#!/usr/bin/env bash
# Times `soundbank extract-all` of banks of 16-byte samples against
# `split -b 16` of the same data file followed by `sync`, the system tool
# that writes as many files of the same bytes (without WAV headers and
# without flushing each file). Prints a Markdown table: min/median/max wall
# time of the whole process, and the ratio of the medians.
#
#   bash bench/extract_all.sh              # 1k, 10k and 100k samples, 5 rounds
#   BENCH_COUNTS="1000 1000000" BENCH_RUNS=1 bash bench/extract_all.sh
#
# Settings: BENCH_COUNTS (samples per bank), BENCH_RUNS (rounds, default 5),
# SOUNDBANK (the binary; default build/cli/soundbank). Each round runs ours,
# then the tool, alternating, each into an empty folder, with `sync` (untimed)
# before every timed run. The scratch folder is ${TMPDIR:-/tmp}/soundbank-extract-all-$$.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
soundbank=${SOUNDBANK:-$root/build/cli/soundbank}
counts=${BENCH_COUNTS:-1000 10000 100000}
runs=${BENCH_RUNS:-5}
scratch=${TMPDIR:-/tmp}/soundbank-extract-all-$$
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"

# A bank of COUNT samples of 16 bytes, back to back: the data file and its
# index of 20-byte records (offset, size, rate, loop start, loop end).
make_bank() {
    python3 - "$1" "$2" <<'PY'
import os, struct, sys
path, count = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as data:
    data.write(os.urandom(16 * count))
with open(path[:-4] + ".sdt", "wb") as index:
    index.write(b"".join(struct.pack("<5i", 16 * k, 16, 22050, 0, 1) for k in range(count)))
PY
}

# Wall seconds of one run of the command, the folder emptied and the disk synced first.
timed() {
    local out=$1
    shift
    rm -rf "$out"
    mkdir -p "$out"
    sync
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    echo "$EPOCHREALTIME - $start" | bc -l
}

stats() {  # min median max of the numbers on stdin
    sort -g | awk '{ v[NR] = $1 } END { printf "%.3f %.3f %.3f\n", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

ours() { "$soundbank" extract-all "$1" "$2"; }
tool() { split -b 16 -a 7 -d "$1" "$2/x" && sync; }

echo "| samples | extract-all min / median / max (s) | split -b 16 + sync min / median / max (s) | ratio of medians |"
echo "|---:|---|---|---:|"
for count in $counts; do
    bank=$scratch/bank$count.raw
    make_bank "$bank" "$count"
    ours_times=() tool_times=()
    for ((round = 0; round < runs; ++round)); do
        ours_times+=("$(timed "$scratch/ours" ours "$bank" "$scratch/ours")")
        tool_times+=("$(timed "$scratch/tool" tool "$bank" "$scratch/tool")")
    done
    read -r omin omed omax < <(printf '%s\n' "${ours_times[@]}" | stats)
    read -r tmin tmed tmax < <(printf '%s\n' "${tool_times[@]}" | stats)
    ratio=$(echo "$omed / $tmed" | bc -l)
    printf '| %s | %s / %s / %s | %s / %s / %s | %.2f |\n' "$count" "$omin" "$omed" "$omax" "$tmin" "$tmed" "$tmax" "$ratio"
    rm -rf "$scratch/ours" "$scratch/tool" "$bank" "${bank%.raw}.sdt"
done
