#!/bin/sh
# main-window-screenshot.sh BUILD_DIR OUT.png: a picture of the real window
# under Xvfb, with the demo bank loaded and its second row selected.
# Needs xvfb (xvfb-run) and imagemagick (import, convert).
set -eu
build=$(realpath "$1")
out=$(realpath -m "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/make_demo_bank" "$work/bank" >/dev/null
cat >"$work/shoot.sh" <<SHOOT
#!/bin/sh
"$build/tools/show_main_window" "$work/bank/demo.raw" 1 &
window=\$!
sleep 2
import -window root "$work/screen.png"
kill \$window
SHOOT
chmod +x "$work/shoot.sh"
xvfb-run -a -s "-screen 0 800x600x24" "$work/shoot.sh"
# No window manager: the window stands without a frame at its designed place.
convert "$work/screen.png" -crop 447x251+206+225 +repage -strip "$out"
