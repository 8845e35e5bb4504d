#!/bin/sh
# waveform-screenshot.sh BUILD_DIR OUT.png: a picture of the real window under
# Xvfb, enlarged so that the sound panel shows, with a sample playing: the demo
# bank and a plucked phrase driven into clipping (made with sox), through a
# private audio server (tools/with-pulseaudio.sh).
# Needs xvfb (xvfb-run), imagemagick (import, convert), sox and pulseaudio.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
out=$(realpath -m "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=900x680
# The window opens as it would the first time, whatever settings the user has.
export XDG_CONFIG_HOME="$work/config"

"$build/tools/make_demo_bank" "$work/bank" >/dev/null
sox -n -r 22050 -b 16 -c 1 "$work/a.wav" synth 0.6 pluck A2 gain 6 2>/dev/null
sox -n -r 22050 -b 16 -c 1 "$work/b.wav" synth 0.6 pluck C3 tremolo 9 40 2>/dev/null
sox -n -r 22050 -b 16 -c 1 "$work/c.wav" synth 1.2 pluck E3 fade q 0 1.2 0.6 2>/dev/null
sox "$work/a.wav" "$work/b.wav" "$work/c.wav" "$work/phrase.wav" 2>/dev/null
"$build/cli/soundbank" add "$work/bank/demo.raw" "$work/phrase.wav" >/dev/null
cat >"$work/shoot.sh" <<SHOOT
#!/bin/sh
"$build/tools/show_main_window" "$work/bank/demo.raw" 4 $size 1000 &
window=\$!
sleep 3.4
import -window root "$work/screen.png"
kill \$window
SHOOT
chmod +x "$work/shoot.sh"
"$root/tools/with-pulseaudio.sh" xvfb-run -a -s "-screen 0 1280x1024x24" "$work/shoot.sh"
# No window manager: the window stands without a frame at its designed place.
convert "$work/screen.png" -crop "$size+206+225" +repage -strip "$out"
