#!/usr/bin/env bash
# Times ways of copying a 256 MiB sample into a new file behind a 44-byte
# header, as Extract writes a WAV (bench/copy_variants.cpp: copy_file_range,
# sendfile, reads and writes in blocks; with and without starting the writing
# out as it goes), each a whole process, flushed before it is named, in turns
# with `dd bs=1M` + `sync` of the same bytes. Prints a Markdown table of
# min / median / max and each median's ratio to the tool's.
#
#   bash bench/copy_variants.sh          # a few minutes
#
# Settings: BENCH_RUNS (rounds, default 7), BENCH_BUILD (as in processes.sh).
# The files (768 MiB) are made under ${TMPDIR:-/tmp}/soundbank-copies-$$ and
# removed at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${BENCH_RUNS:-7}
bench_scratch=${TMPDIR:-/tmp}/soundbank-copies-$$
say() { echo "$@" >&2; }
trap 'rm -rf "$bench_scratch"' EXIT
source "$root/bench/whole_process.sh"

bench_build copy_variants make_bench_bank
mkdir -p "$bench_scratch"
s=$bench_scratch
MiB=$((1 << 20))
"$bench_bin/make_bench_bank" bank "$s/two.raw" 512M 2

# NAME|SETTINGS|WAY: the settings are exported to copy_variants.
ways=(
    "copy_file_range, 64 MiB calls|BLOCK=$((64 * MiB))|copy_file_range"
    "copy_file_range, 64 MiB calls, written behind after each|BLOCK=$((64 * MiB)) BEHIND=$((64 * MiB))|copy_file_range"
    "sendfile, 64 MiB calls|BLOCK=$((64 * MiB))|sendfile"
    "read and write, 1 MiB blocks|BLOCK=$MiB|readwrite"
    "read and write, 1 MiB blocks, written behind after each (Extract)|BLOCK=$MiB BEHIND=$MiB|readwrite"
    "read and write, 1 MiB blocks, written behind every 8 MiB|BLOCK=$MiB BEHIND=$((8 * MiB))|readwrite"
    "read and write, 1 MiB blocks, written behind every 8 MiB, waiting two behind|BLOCK=$MiB BEHIND=$((8 * MiB)) WAIT=1|readwrite"
    "read and write, 4 MiB blocks, written behind after each|BLOCK=$((4 * MiB)) BEHIND=$((4 * MiB))|readwrite"
)
dd_and_sync() {
    dd if="$s/two.raw" of="$s/out.wav" bs=1M iflag=skip_bytes,count_bytes skip=$((256 * MiB)) count=$((256 * MiB)) \
        status=none && sync "$s/out.wav"
}
run_way() {  # SETTINGS WAY
    (
        # shellcheck disable=SC2086
        export $1
        exec "$bench_bin/copy_variants" "$2" "$s/two.raw" $((256 * MiB)) $((256 * MiB)) "$s" "$s/out.wav"
    )
}

declare -A times
contenders=(tool "${!ways[@]}")
for ((round = 1; round <= runs; round++)); do
    say "round $round"
    for who in "${contenders[@]}"; do
        rm -f "$s/out.wav"
        sync
        if [ "$who" = tool ]; then
            times[$who]+="$(wall_ms dd_and_sync) "
        else
            IFS='|' read -r _ settings way <<<"${ways[$who]}"
            times[$who]+="$(wall_ms run_way "$settings" "$way") "
        fi
    done
    # Who goes first changes every round.
    contenders=("${contenders[@]:1}" "${contenders[0]}")
done

# shellcheck disable=SC2086
read -r -a t < <(min_median_max ${times[tool]})
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; $(df -T "$s" | awk 'NR == 2 { print $2 " on " $1 }'); load average $(cut -d' ' -f1-3 /proc/loadavg)."
echo "$runs rounds in turns; a 256 MiB sample behind a 44-byte header, flushed, then named; \`sync\` (untimed) before each."
echo
echo "| Way | min / median / max | Ratio to the tool's median |"
echo "|---|---|---|"
for k in "${!ways[@]}"; do
    IFS='|' read -r name _ _ <<<"${ways[$k]}"
    # shellcheck disable=SC2086
    read -r -a o < <(min_median_max ${times[$k]})
    echo "| $name | $(fmt_mmm "${o[@]}") | $(awk -v a="${o[1]}" -v b="${t[1]}" 'BEGIN { printf "%.3f", a / b }') |"
done
echo "| tool: \`dd bs=1M\` + \`sync\` | $(fmt_mmm "${t[@]}") | 1 |"
