#!/usr/bin/env bash
# Unpacks the prebuilt Windows SDK (Qt 6 and the sound libraries cross-built for MinGW-w64: see
# tools/build-windows-sdk.sh, which makes the same) into a build folder, once its checksum is the one
# kept in tools/windows-sdk.sha256, and prints the unpacked SDK's folder:
#
#   tools/windows-sdk.sh ARCHIVE FOLDER      # prints FOLDER/talvo-windows-sdk
#
# An archive with another checksum is refused (exit 1), whatever its name. Unpacking is skipped when FOLDER
# already holds this archive's unpacking whole (its stamp names the checksum).
set -euo pipefail
archive=$1
folder=$2
here=$(dirname "$0")
wanted=$(cut -d' ' -f1 "$here/windows-sdk.sha256")
actual=$(sha256sum "$archive" | cut -d' ' -f1)
if [ "$actual" != "$wanted" ]; then
  echo "$archive: checksum $actual is not the Windows SDK's ($wanted, tools/windows-sdk.sha256)" >&2
  exit 1
fi
sdk=$folder/talvo-windows-sdk
stamp=$folder/talvo-windows-sdk.unpacked
if [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; then
  rm -rf "$sdk" "$stamp"
  mkdir -p "$folder"
  tar -xJf "$archive" -C "$folder"
  [ -f "$sdk/qt6/bin/Qt6Core.dll" ] || { echo "$archive unpacked to no $sdk/qt6/bin/Qt6Core.dll" >&2; exit 1; }
  echo "$wanted" >"$stamp"
fi
realpath "$sdk"
