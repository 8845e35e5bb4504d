#!/usr/bin/env bash
# Times every command against the system tool that moves the same bytes and
# prints a Markdown table of medians, ratios and our peak memory.
#
#   bash bench/run.sh
#
# Builds Release in build-bench, makes the bench files under
# ${TMPDIR:-/tmp}/soundbank-bench (about 3 GiB, removed at the end), runs the
# in-process pieces, then for each command: one warm-up run of ours and of the
# tool, then BENCH_RUNS rounds (default 9, as the machines are shared and
# noisy) alternating ours and the tool, the page cache warm for both and
# `sync` before every timed run, so that neither pays for the other's dirty
# pages. Takes about ten minutes.
#
# Settings: BENCH_RUNS, BENCH_BUILD (build folder), BENCH_PIECES=0 to skip the
# Google Benchmark part, BENCH_ONLY=REGEX to time only the rows whose names
# match (BENCH_ONLY=FLAC BENCH_PIECES=0 for the sound-file row alone).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}
runs=${BENCH_RUNS:-9}
scratch_root=${TMPDIR:-/tmp}/soundbank-bench
scratch=$scratch_root/run-$$

say() { echo "$@" >&2; }

cleanup() {
    rm -rf "$scratch"
    rmdir "$scratch_root" 2>/dev/null || true
}
trap cleanup EXIT

# ---- build -------------------------------------------------------------------
say "Building (Release) in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOUNDBANK_BENCH=ON >/dev/null
cmake --build "$build" --target make_bench_bank bank_bench pieces_bench >/dev/null
have_window=1
cmake --build "$build" --target window_bench waveform_bench >/dev/null 2>&1 || have_window=0
bin=$build/bench

# ---- files -------------------------------------------------------------------
mkdir -p "$scratch"
say "Making bench files in $scratch"
MiB=$((1 << 20))
"$bin/make_bench_bank" bank "$scratch/replace.raw" 1G 1024        # 1 MiB samples
"$bin/make_bench_bank" wav "$scratch/one-mib.wav" 1M              # as large as each of them
"$bin/make_bench_bank" bank "$scratch/add.raw" 64M 64
"$bin/make_bench_bank" wav "$scratch/add.wav" 256M
"$bin/make_bench_bank" bank "$scratch/extract.raw" 768M 3         # 256 MiB samples
"$bin/make_bench_bank" bank "$scratch/million.raw" 64000000 1000000    # 64-byte samples
"$bin/make_bench_bank" wav "$scratch/64-bytes.wav" 64
"$bin/make_bench_bank" bank "$scratch/one-row.raw" 2 1
# 100 MiB of FLAC: noise does not compress, so 16-bit stereo of that size.
"$bin/make_bench_bank" wav "$scratch/flac-source.wav" 100M 2 16 44100
flac --silent -f -o "$scratch/bench.flac" "$scratch/flac-source.wav"
rm -f "$scratch/flac-source.wav"
add_data_bytes=$((64 * MiB))
add_index_bytes=$((64 * 20))

# ---- timing ------------------------------------------------------------------
# Microseconds since the epoch, without a fork.
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Runs the command with its standard output kept in $scratch/last.out; prints its wall time in ms.
timed() {
    local start end
    start=$(now_us)
    "$@" >"$scratch/last.out"
    end=$(now_us)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", (b - a) / 1000 }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
fmt_ms() { awk -v v="$1" 'BEGIN { if (v >= 100) printf "%.0f ms", v; else printf "%.1f ms", v }'; }
fmt_kib() { awk -v v="$1" 'BEGIN { printf "%.1f MiB", v / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

rows=()
notes=()

# compare NAME TARGET RESET OURS... -- TOOL...
# TARGET: "x1.1" (at most 1.1 times the tool), "300ms" (our median at most
# 300 ms) or "-"; peak memory is held to 64 MiB always. RESET runs before
# every run, untimed.
wanted() { [ -z "${BENCH_ONLY:-}" ] || [[ $1 =~ $BENCH_ONLY ]]; }

compare() {
    local name=$1 target=$2 reset=$3
    wanted "$name" || return 0
    shift 3
    local ours=() tool=()
    while [ "$1" != "--" ]; do ours+=("$1"); shift; done
    shift
    tool=("$@")
    say "  $name"

    $reset; "${ours[@]}" >/dev/null
    $reset; "${tool[@]}" >/dev/null

    local our_ms=() tool_ms=() inner_ms=() peak=0 round t line kib
    for ((round = 1; round <= runs; round++)); do
        # Alternate who goes first so a drift in the machine hits both alike.
        for who in $([ $((round % 2)) -eq 1 ] && echo "ours tool" || echo "tool ours"); do
            $reset
            sync
            if [ "$who" = ours ]; then
                t=$(timed "${ours[@]}")
                our_ms+=("$t")
                line=$(cat "$scratch/last.out")
                kib=$(field maxrss_kib "$line")
                [ "$kib" -gt "$peak" ] && peak=$kib
                inner_ms+=("$(field command_ms "$line")")
            else
                t=$(timed "${tool[@]}")
                tool_ms+=("$t")
            fi
        done
    done

    local om tm
    om=$(median "${our_ms[@]}")
    tm=$(median "${tool_ms[@]}")
    local r verdict
    r=$(ratio "$om" "$tm")
    verdict=$(awk -v r="$r" -v om="$om" -v t="$target" -v p="$peak" 'BEGIN {
        if (t ~ /^x/) { v = substr(t, 2); printf "≤ %s × tool: %s; ", v, (r <= v + 0) ? "met" : "MISSED" }
        else if (t ~ /ms$/) { v = t; sub(/ms$/, "", v); printf "≤ %s ms: %s; ", v, (om <= v + 0) ? "met" : "MISSED" }
        printf "≤ 64 MiB: %s", (p <= 65536) ? "met" : "MISSED" }')
    rows+=("| $name | $(fmt_ms "$om") | $(fmt_ms "$tm") | $r | $(fmt_kib "$peak") | $verdict |")
    say "    ours $(fmt_ms "$om") (in process $(median "${inner_ms[@]}") ms)  tool $(fmt_ms "$tm")  ratio $r  peak $(fmt_kib "$peak")  (ours: ${our_ms[*]}; tool: ${tool_ms[*]})"
    last_inner_ms=$(median "${inner_ms[@]}")
    last_om=$om
}

ours() { "$bin/bank_bench" "$@"; }

no_reset() { :; }
reset_replace() { rm -f "$scratch/cp.raw" "$scratch/cp.sdt"; }
reset_add() {
    truncate -s "$add_data_bytes" "$scratch/add.raw"
    truncate -s "$add_index_bytes" "$scratch/add.sdt"
}
reset_extract() { rm -f "$scratch/extracted.wav" "$scratch/dd.wav"; }
reset_new() { rm -f "$scratch/new.raw" "$scratch/new.sdt" "$scratch/cp-new.raw"; }
reset_flac() { rm -f "$scratch/new.raw" "$scratch/new.sdt" "$scratch/flac-d.wav"; }
flac_decode_and_sync() { flac --silent -d -f -o "$2" "$1" && sync "$2"; }

copy_and_sync() { cp "$1" "$2" && sync "$2"; }
# A copy put in place of the original, so that the old file is freed as ours frees it.
copy_sync_and_move() { cp "$1" "$2" && sync "$2" && mv "$2" "$1"; }
# Both files of a bank, as Replace writes both.
copy_bank_and_sync() {
    cp "$1" "$2" && cp "${1%.raw}.sdt" "${2%.raw}.sdt" && sync "$2" "${2%.raw}.sdt"
}
# Add commits only once the appended audio is on the disk; so does the tool.
append_with_cat() { cat "$1" >>"$2" && sync "$2"; }
dd_and_sync() {
    dd if="$1" of="$2" bs=1M iflag=skip_bytes,count_bytes skip="$3" count="$4" status=none && sync "$2"
}
dd_to_null() { dd if="$1" of=/dev/null bs=1M iflag=skip_bytes,count_bytes skip="$2" count="$3" status=none; }

# ---- pieces ------------------------------------------------------------------
pieces=""
if [ "${BENCH_PIECES:-1}" != 0 ]; then
    say "In-process pieces (Google Benchmark)"
    pieces=$(TMPDIR=$scratch "$bin/pieces_bench" --benchmark_min_time=0.5 2>/dev/null)
fi

# ---- commands ----------------------------------------------------------------
say "Commands, $runs timed runs each"
sample=$((256 * MiB))

compare "Replace a middle sample (512 of 1024) of a 1 GiB bank" x1.1 reset_replace \
    ours replace "$scratch/replace.raw" 512 "$scratch/one-mib.wav" -- \
    copy_and_sync "$scratch/replace.raw" "$scratch/cp.raw"

compare "Replace a middle sample of a 1 GiB bank, against cp + sync + mv over the data file" x1.1 reset_replace \
    ours replace "$scratch/replace.raw" 512 "$scratch/one-mib.wav" -- \
    copy_sync_and_move "$scratch/replace.raw" "$scratch/cp.raw"

compare "Add a 256 MiB WAV (16-bit mono)" x1.1 reset_add \
    ours add "$scratch/add.raw" "$scratch/add.wav" -- \
    append_with_cat "$scratch/add.wav" "$scratch/add.raw"

compare "Extract a 256 MiB sample" x1.1 reset_extract \
    ours extract "$scratch/extract.raw" 2 "$scratch/extracted.wav" -- \
    dd_and_sync "$scratch/extract.raw" "$scratch/dd.wav" "$sample" "$sample"

compare "Load a 1,000,000-record index into the table" 300ms no_reset \
    ours load "$scratch/million.raw" -- \
    cat "$scratch/million.sdt"
if wanted "Load a 1,000,000"; then
    load_inner=$last_inner_ms
    load_wall=$last_om
    notes+=("Load, 1,000,000 records: $(fmt_ms "$load_inner") inside the process (index read, rows made, table filled), $(fmt_ms "$load_wall") for the whole process.")
fi

if ! wanted "Show 1,000,000 rows"; then
    :
elif [ "$have_window" = 1 ]; then
    say "  Window, 1,000,000 rows (offscreen)"
    shown=() wpeak=0 wline=""
    QT_QPA_PLATFORM=offscreen "$bin/window_bench" "$scratch/million.raw" >/dev/null 2>&1
    for ((round = 1; round <= runs; round++)); do
        wline=$(QT_QPA_PLATFORM=offscreen "$bin/window_bench" "$scratch/million.raw" 2>/dev/null)
        shown+=("$(field shown_ms "$wline")")
        wpeak=$(field maxrss_kib "$wline")
    done
    baseline=$(QT_QPA_PLATFORM=offscreen "$bin/window_bench" "$scratch/one-row.raw" 2>/dev/null)
    wm=$(median "${shown[@]}")
    rows+=("| Show 1,000,000 rows in the window (offscreen, Load click to painted) | $(fmt_ms "$wm") | — | — | $(fmt_kib "$wpeak") | ≤ 1000 ms: $(awk -v v="$wm" 'BEGIN { print (v <= 1000) ? "met" : "MISSED" }'); ≤ 64 MiB: $(awk -v p="$wpeak" 'BEGIN { print (p <= 65536) ? "met" : "MISSED" }') |")
    notes+=("Window: the same window with a one-row bank peaks at $(fmt_kib "$(field maxrss_kib "$baseline")") (Qt, fonts, the offscreen platform), so the million rows cost $(awk -v a="$wpeak" -v b="$(field maxrss_kib "$baseline")" 'BEGIN { printf "%.1f MiB", (a - b) / 1024 }') of it; scrolling to the last row and painting it: $(fmt_ms "$(field scroll_ms "$wline")").")
    say "    shown ${shown[*]} ms; peak $(fmt_kib "$wpeak")"
else
    rows+=("| Show 1,000,000 rows in the window (offscreen) | — | — | — | — | not built (no ui target) |")
fi

if ! wanted "Waveform"; then
    :
elif [ "$have_window" = 1 ]; then
    say "  Waveform of a 256 MiB sample"
    "$bin/make_bench_bank" bank "$scratch/wave.raw" 256M 1
    overview=() drawn=() cat_ms=() wline=""
    cat "$scratch/wave.raw" >/dev/null
    QT_QPA_PLATFORM=offscreen "$bin/waveform_bench" "$scratch/wave.raw" 0 >/dev/null 2>&1
    for ((round = 1; round <= runs; round++)); do
        cat_ms+=("$(timed cat "$scratch/wave.raw")")
        wline=$(QT_QPA_PLATFORM=offscreen "$bin/waveform_bench" "$scratch/wave.raw" 0 2>/dev/null)
        overview+=("$(field overview_ms "$wline")")
        drawn+=("$(field redraw_ms "$wline")")
    done
    om=$(median "${overview[@]}")
    cm=$(median "${cat_ms[@]}")
    dm=$(median "${drawn[@]}")
    wpeak=$(field measure_maxrss_kib "$wline")
    rows+=("| Waveform overview of a 256 MiB sample (in process, min/max of every 256 frames) | $(fmt_ms "$om") | $(fmt_ms "$cm") | $(ratio "$om" "$cm") | $(fmt_kib "$wpeak") | ≤ 500 ms: $(awk -v v="$om" 'BEGIN { print (v <= 500) ? "met" : "MISSED" }') |")
    rows+=("| Waveform redraw at a new width, 1600×300 (offscreen) | $(fmt_ms "$dm") | — | — | — | ≤ 16 ms: $(awk -v v="$dm" 'BEGIN { print (v <= 16) ? "met" : "MISSED" }') |")
    notes+=("Waveform: the overview against \`cat\` of the same 256 MiB data file to /dev/null; a redraw at the same width (columns kept): $(fmt_ms "$(field repaint_ms "$wline")").")
    say "    overview ${overview[*]} ms; cat ${cat_ms[*]} ms; redraw ${drawn[*]} ms"
    rm -f "$scratch/wave.raw" "$scratch/wave.sdt"
else
    rows+=("| Waveform of a 256 MiB sample | — | — | — | — | not built (no ui target) |")
fi

# Further commands, for time and memory beyond the rows above: no time
# target, but the memory target holds for every command.
compare "New bank from a 256 MiB WAV" - reset_new \
    ours new "$scratch/new.raw" "$scratch/add.wav" -- \
    copy_and_sync "$scratch/add.wav" "$scratch/cp-new.raw"

compare "New bank from a 100 MiB FLAC (16-bit stereo, 44.1 kHz)" x1.2 reset_flac \
    ours new "$scratch/new.raw" "$scratch/bench.flac" -- \
    flac_decode_and_sync "$scratch/bench.flac" "$scratch/flac-d.wav"

compare "Replace a sample (500000 of 1,000,000) of a 64 MiB bank" - reset_replace \
    ours replace "$scratch/million.raw" 500000 "$scratch/64-bytes.wav" -- \
    copy_bank_and_sync "$scratch/million.raw" "$scratch/cp.raw"

compare "Play a 256 MiB sample (read in blocks as played, no sound)" - no_reset \
    ours play "$scratch/extract.raw" 2 -- \
    dd_to_null "$scratch/extract.raw" "$sample" "$sample"

# ---- report ------------------------------------------------------------------
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
fs=$(df -T "$scratch" | awk 'NR == 2 { print $2 " on " $1 }')
echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs, $cpu; $(awk '/MemTotal/ { printf "%.0f GiB RAM", $2 / 1048576 }' /proc/meminfo); $fs; kernel $(uname -r)."
echo "Medians of $runs warm-cache runs, alternating ours and the tool; wall time of the whole process."
echo
echo "| Operation | Ours (median) | Tool (median) | Ratio | Our peak memory | Target |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo
echo "Tools: Replace and New against \`cp SRC DST && sync DST\` (for the million-record bank both files; the second"
echo "Replace row also \`mv DST SRC\`, which frees the old data file as our Replace does); Add against \`cat WAV >> DATA && sync DATA\`;"
echo "Extract against \`dd bs=1M iflag=skip_bytes,count_bytes skip=… count=…\` then \`sync\` of its output;"
echo "Load against \`cat INDEX > /dev/null\`; Play against \`dd … of=/dev/null\` of the same bytes; New from FLAC"
echo "against \`flac -d -o WAV FLAC && sync WAV\` (ours decodes to a scratch file beside the bank, then commits)."
echo
for n in "${notes[@]}"; do echo "- $n"; done
if [ -n "$pieces" ]; then
    echo
    echo "In-process pieces (pieces_bench):"
    echo
    echo '```'
    echo "$pieces" | sed -n '/^Benchmark/,$p' | grep -v '^---'
    echo '```'
fi
