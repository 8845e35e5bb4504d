# Shared by the scripts that time soundbank as a whole process against the
# system tool that does the same work (source it; plain bash and awk).
#
# Ours and the tool run alternately in one run, who goes first changing every
# round, each after its RESET (untimed) and a `sync` (untimed) so that neither
# pays for the other's dirty pages. Wall times come from $EPOCHREALTIME around
# the command as bash runs it, ours as the tool; our peak memory from one more
# run of ours, untimed, through bench/peak_memory (timed through it, ours paid
# for a second fork and exec the tool did not: 2.4 ms against `cat`'s 2.2).
# With BENCH_BEFORE (a build folder of the code before a change), the same
# command of that build is timed in the same rounds too. The caller sets
# bench_bin (the built bench folder) and bench_scratch (a folder of its own).

# bench_build [--window] TARGET...: builds TARGETs in BENCH_BUILD (a build
# folder with SOUNDBANK_BENCH=ON, used as it is) or in build-bench, configured
# in Release; sets build, bench_bin and soundbank. With --window it also tries
# window_bench and says in have_window whether there is one. Needs root and say.
bench_build() {
    local window=0
    [ "${1:-}" = --window ] && window=1 && shift
    if [ -n "${BENCH_BUILD:-}" ]; then
        build=$BENCH_BUILD
    else
        build=$root/build-bench
        say "Building (Release) in $build"
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOUNDBANK_BENCH=ON >/dev/null
    fi
    cmake --build "$build" --target "$@" >/dev/null
    have_window=0
    if [ "$window" = 1 ] && cmake --build "$build" --target window_bench >/dev/null 2>&1; then
        have_window=1
    fi
    bench_bin=$build/bench
    soundbank=$build/cli/soundbank
    before_build=${BENCH_BEFORE:-}
    before_soundbank=${before_build:+$before_build/cli/soundbank}
    if [ -n "$before_build" ] && [ ! -x "$before_soundbank" ]; then
        say "BENCH_BEFORE=$before_build has no cli/soundbank"
        exit 1
    fi
}

# Microseconds since the epoch, without a fork.
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# Milliseconds the command takes, its standard output and errors discarded;
# a failure stops the script, naming the command.
wall_ms() {
    local start end
    start=$(now_us)
    if ! "$@" >/dev/null 2>"$bench_scratch/last.err"; then
        echo "bench: failed: $* ($(head -c 400 "$bench_scratch/last.err"))" >&2
        exit 1
    fi
    end=$(now_us)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", (b - a) / 1000 }'
}

# "min median max" of the numbers given.
min_median_max() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s %s\n", v[1], m, v[NR] }'
}

# Milliseconds as people read them: 1234 ms, 12.3 ms.
fmt_ms() { awk -v v="$1" 'BEGIN { if (v >= 100) printf "%.0f", v; else printf "%.1f", v }'; }
fmt_mmm() { echo "$(fmt_ms "$1") / $(fmt_ms "$2") / $(fmt_ms "$3") ms"; }

# alternate RUNS RESET OURS... -- TOOL...
# Times both RUNS times, alternating; leaves the times (ms) in the arrays
# bench_ours and bench_tool and our peak memory in bench_peak_kib. An empty
# TOOL times ours alone. Each is run once, untimed, first: ours through
# peak_memory, so that both start warm. With BENCH_BEFORE, OURS with the build
# before's programs in place of this build's (soundbank, window_bench) is timed
# in the same rounds, into bench_before.
alternate() {
    local runs=$1 reset=$2
    shift 2
    local ours=() tool=() before=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do ours+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    tool=("$@")
    if [ -n "${before_build:-}" ]; then
        local word changed=0
        for word in "${ours[@]}"; do
            if [[ $word == "$build"/* ]]; then
                before+=("$before_build/${word#"$build"/}")
                changed=1
            else
                before+=("$word")
            fi
        done
        [ "$changed" = 1 ] || before=()
    fi
    bench_ours=() bench_tool=() bench_before=() bench_peak_kib=0
    $reset
    sync
    wall_ms "$bench_bin/peak_memory" "$bench_scratch/peak" "${ours[@]}" >/dev/null
    bench_peak_kib=$(sed -n 's/.*maxrss_kib=\([0-9]*\).*/\1/p' "$bench_scratch/peak")
    if [ ${#tool[@]} -gt 0 ]; then
        $reset
        sync
        wall_ms "${tool[@]}" >/dev/null
    fi
    local round who order
    for ((round = 1; round <= runs; round++)); do
        case $((round % 3)) in
        1) order="ours tool before" ;;
        2) order="tool before ours" ;;
        0) order="before ours tool" ;;
        esac
        for who in $order; do
            [ "$who" = tool ] && [ ${#tool[@]} -eq 0 ] && continue
            [ "$who" = before ] && [ ${#before[@]} -eq 0 ] && continue
            $reset
            sync
            case $who in
            ours) bench_ours+=("$(wall_ms "${ours[@]}")") ;;
            tool) bench_tool+=("$(wall_ms "${tool[@]}")") ;;
            before) bench_before+=("$(wall_ms "${before[@]}")") ;;
            esac
        done
    done
}
