#!/bin/sh
# main-window-screenshot.sh BUILD_DIR OUT.png [menu]: a picture of the real
# window under Xvfb, with the demo bank loaded and its second row selected;
# with "menu", the list's context menu open on that row as well, the picture
# as large as window and menu together.
# The window speaks the locale's language, as the program does: the pictures
# in docs/ are English (LC_ALL=C.UTF-8) but for main-window-de.png
# (LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8).
# Needs xvfb (xvfb-run) and imagemagick (import, convert).
set -eu
build=$(realpath "$1")
out=$(realpath -m "$2")
menu=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/make_demo_bank" "$work/bank" >/dev/null
cat >"$work/shoot.sh" <<SHOOT
#!/bin/sh
"$build/tools/show_main_window" "$work/bank/demo.raw" 1 $menu &
window=\$!
sleep 2
import -window root "$work/screen.png"
kill \$window
SHOOT
chmod +x "$work/shoot.sh"
# A settings folder of its own: the window opens at its designed size.
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 800x600x24" "$work/shoot.sh"
# No window manager: the window stands without a frame at its designed place.
if [ "$menu" = menu ]; then
  # The menu is taller than the window: both, the empty screen around them grey.
  convert "$work/screen.png" -trim +repage "$work/both.png"
  bottom=$(($(identify -format %h "$work/both.png") - 1))
  convert "$work/both.png" -fill '#c8c8c8' -fuzz 0 -floodfill +0+0 black -floodfill "+0+$bottom" black -strip "$out"
else
  convert "$work/screen.png" -crop 447x251+206+225 +repage -strip "$out"
fi
