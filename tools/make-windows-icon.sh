#!/usr/bin/env bash
# Makes app/icons/talvo-sound-editor.ico, the Windows program's icon (its .exe, the Start menu entry, the
# associated bank files), from the SVG the Linux desktop shows: each size Windows asks for rendered by
# rsvg-convert (librsvg2-bin) and kept as PNG inside the icon, which Windows reads since Vista. Run again
# after the SVG changes.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 256)
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" app/icons/talvo-sound-editor.svg -o "$work/$size.png"
done
/usr/bin/python3 - app/icons/talvo-sound-editor.ico "${sizes[@]/#/$work/}" <<'PYTHON'
import struct, sys
out, pngs = sys.argv[1], [open(f + '.png', 'rb').read() for f in sys.argv[2:]]
sizes = [struct.unpack('>II', png[16:24])[0] for png in pngs]
# ICONDIR, then one ICONDIRENTRY per image (a size of 256 is written as 0), then the images.
icon = struct.pack('<HHH', 0, 1, len(pngs))
offset = 6 + 16 * len(pngs)
for size, png in zip(sizes, pngs):
    icon += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open(out, 'wb').write(icon + b''.join(pngs))
PYTHON
