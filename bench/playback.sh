#!/usr/bin/env bash
# Playback figures against a private audio server (tools/with-pulseaudio.sh):
# medians of 20 for Play to the first block accepted by the server and to
# sound at the null sink's monitor, and for Stop to silence there; and peak
# memory of `soundbank play` on a 256 MiB sample (stopped by SIGINT after 3 s)
# beside that of building the sample's WAV image in memory, as Play once did.
#
#   bash bench/playback.sh
#
# Builds Release in build-bench (BENCH_BUILD to change), makes a 256 MiB bank
# under ${TMPDIR:-/tmp}/soundbank-playback-bench (removed at the end). Takes
# about a minute.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BENCH_BUILD:-$root/build-bench}

if [ -z "${PLAYBACK_BENCH_SERVER:-}" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOUNDBANK_BENCH=ON >/dev/null
    cmake --build "$build" --target make_bench_bank playback_bench soundbank >/dev/null
    PLAYBACK_BENCH_SERVER=1 exec "$root/tools/with-pulseaudio.sh" bash "${BASH_SOURCE[0]}" "$@"
fi

scratch=${TMPDIR:-/tmp}/soundbank-playback-bench/run-$$
trap 'rm -rf "$scratch"; rmdir "$(dirname "$scratch")" 2>/dev/null || true' EXIT
mkdir -p "$scratch"
bin=$build/bench

field() { sed -n "s/.*\\b$1=\\([0-9.-]*\\).*/\\1/p" <<<"$2"; }
mib() { awk -v v="$1" 'BEGIN { printf "%.1f MiB", v / 1024 }'; }
met() { awk -v v="$1" -v t="$2" 'BEGIN { print (v <= t) ? "met" : "MISSED" }'; }

echo "Making a bank of one 256 MiB sample" >&2
"$bin/make_bench_bank" bank "$scratch/play.raw" 256M 1

echo "Start and stop, 20 rounds" >&2
latency=$("$bin/playback_bench" latency 20)
echo "Peak memory" >&2
streamed=$("$bin/playback_bench" peak 3000 "$build/cli/soundbank" play "$scratch/play.raw" 1)
image=$("$bin/playback_bench" image "$scratch/play.raw" 1)

row() {
    local name=$1 key=$2 target=$3 line
    line=$(grep "^$key " <<<"$latency")
    echo "| $name | $(field median_ms "$line") ms | $(field min_ms "$line")–$(field max_ms "$line") ms |" \
         "$([ "$target" = - ] && echo — || echo "≤ $target ms: $(met "$(field median_ms "$line")" "$target")") |"
}

echo "Date: $(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) CPUs; kernel $(uname -r); private PulseAudio server, null sink."
echo
echo "| Playback, 20 rounds of an 800 Hz tone at 22050 Hz stopped after 300 ms | Median | Range | Target |"
echo "|---|---|---|---|"
row "Play to the first block accepted by the server" play_to_first_block_accepted 50
row "Play to sound at the null sink's monitor (a 5 ms recorder)" play_to_sound_at_monitor -
row "Stop to the Play call's return" stop_to_play_returned -
row "Stop to silence at the null sink's monitor (a 5 ms recorder)" stop_to_silence_at_monitor 50
echo
s_kib=$(field maxrss_kib "$streamed")
i_kib=$(field maxrss_kib "$image")
echo "| Memory, one 256 MiB sample | Peak | Target |"
echo "|---|---|---|"
echo "| \`soundbank play\`, streamed in blocks (SIGINT after 3 s, exit status $(field exit_status "$streamed")) | $(mib "$s_kib") | ≤ 64 MiB: $(met "$s_kib" 65536) |"
echo "| The sample's WAV image built in memory (WaveToStream), for comparison | $(mib "$i_kib") | — |"
