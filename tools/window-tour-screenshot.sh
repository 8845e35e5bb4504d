#!/bin/sh
# window-tour-screenshot.sh BUILD_DIR OUT_DIR: three pictures of the real
# window under Xvfb, with the demo bank loaded and its second row selected:
#   main-window-maximised.png      the window filling a 1280x800 screen;
#   replace-from-folder-progress.png  Replace from folder on four long FLAC
#                                  files named "Sound N.wav", while they are decoded;
#   help.png                       the keyboard shortcuts over the window (F1).
# Needs xvfb (xvfb-run), imagemagick (import, convert) and sox.
set -eu
build=$(realpath "$1")
out=$(realpath -m "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
# The window opens as it would the first time, whatever settings the user has.
export XDG_CONFIG_HOME="$work/config"

"$build/tools/make_demo_bank" "$work/bank" >/dev/null
mkdir "$work/edits"
for n in 1 2 3 4; do
    sox -n -r 44100 -b 16 -c 1 -t flac "$work/edits/Sound $n.wav" synth 900 pinknoise vol 0.3 2>/dev/null
done

# shoot NAME SECONDS ARGS...: the screen SECONDS after show_main_window ARGS starts.
shoot() {
    name=$1 wait=$2
    shift 2
    cat >"$work/shoot.sh" <<SHOOT
#!/bin/sh
"$build/tools/show_main_window" "$work/bank/demo.raw" 1 $* &
window=\$!
sleep $wait
import -window root "$work/$name"
kill \$window
SHOOT
    chmod +x "$work/shoot.sh"
    xvfb-run -a -s "-screen 0 1280x800x24" "$work/shoot.sh"
}

shoot max.png 2 max
convert "$work/max.png" -strip "$out/main-window-maximised.png"
shoot progress.png 2.5 replace-from "'$work/edits'"
# No window manager: the window stands without a frame at its designed place,
# its progress dialog centred over it.
convert "$work/progress.png" -crop 447x251+206+225 +repage -strip "$out/replace-from-folder-progress.png"
shoot help.png 2 help
# The help stands centred over the window.
convert "$work/help.png" -crop 560x520+139+50 +repage -strip "$out/help.png"
