#!/usr/bin/env bash
# with-pulseaudio.sh COMMAND [ARG...]
#
# Runs COMMAND against a private PulseAudio daemon whose only device is a null
# sink, "nullsink" (record what it plays from "nullsink.monitor"), and exits
# with COMMAND's exit status. The daemon lives in a fresh runtime folder and
# is stopped on exit, so an audio server the user already runs is never
# reached. Works as root or as a normal user, without a terminal.
#
# Without pulseaudio/pactl installed, COMMAND still runs, with no audio server
# reachable, so that it can report what it could not test.
set -u

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/pulse-private.XXXXXX") || exit 1
chmod 700 "$runtime"
daemon=

stop_daemon() {
    [ -n "$daemon" ] || return 0
    kill -TERM "$daemon" 2>/dev/null
    for _ in $(seq 100); do
        kill -0 "$daemon" 2>/dev/null || break
        sleep 0.02
    done
    kill -KILL "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
    daemon=
}
cleanup() {
    stop_daemon
    rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Clients (COMMAND included) find the private daemon, and only it: an explicit
# server also keeps libpulse from spawning a daemon of its own.
export XDG_RUNTIME_DIR="$runtime"
export PULSE_SERVER="unix:$runtime/pulse/native"
export PULSE_COOKIE="$runtime/.config/pulse/cookie"
unset PULSE_RUNTIME_PATH

if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
    echo "with-pulseaudio: pulseaudio or pactl is not installed; running without an audio server" >&2
    "$@"
    exit $?
fi

# The daemon keeps its cookie and state in the private folder and stays off the
# user's D-Bus session and display. It runs in the foreground as this
# script's child, so that whatever ends the script can end it too.
env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u XDG_CONFIG_HOME -u PULSE_STATE_PATH -u PULSE_CONFIG_PATH \
    HOME="$runtime" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=nullsink rate=44100 channels=2" \
    --log-target=file:"$runtime/pulseaudio.log" \
    </dev/null >"$runtime/pulseaudio.out" 2>&1 &
daemon=$!

# Ready in about 0.1 s; allow far more on a loaded machine.
deadline=$((SECONDS + 15))
until timeout 5 pactl info >/dev/null 2>&1; do
    if ! kill -0 "$daemon" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
        echo "with-pulseaudio: the private audio server did not start; its output:" >&2
        cat "$runtime/pulseaudio.out" "$runtime/pulseaudio.log" >&2 2>/dev/null
        exit 1
    fi
    sleep 0.02
done

"$@"
status=$?
exit "$status"
