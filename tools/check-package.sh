#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as Debian would:
# lintian finds no error, the desktop entry and the AppStream metadata
# validate, every file is where it belongs, and the binaries run from an
# unpacked copy of the package rather than from the build tree.
# Usage: tools/check-package.sh [BUILD_DIR]   (default: build)
# Exit status: 0 passed, 77 skipped (a tool is missing, the reason printed), 1 failed.
set -euo pipefail
build=${1:-build}

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the package check needs ${missing[*]} (Debian: dpkg-dev file lintian desktop-file-utils appstream)"
  exit 77
fi

fail() { echo "FAILED: $*"; exit 1; }

rm -f "$build"/talvo-sound-editor_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB"
debs=("$build"/talvo-sound-editor_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no package"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

# Warnings are shown but pass; errors fail.
lintian_status=0
lintian_output=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
grep -v "running with root privileges" <<<"$lintian_output" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for file in usr/bin/soundbank usr/bin/vevavodadudiva \
            usr/share/man/man1/soundbank.1.gz usr/share/man/man1/vevavodadudiva.1.gz \
            usr/share/applications/talvo-sound-editor.desktop \
            usr/share/icons/hicolor/scalable/apps/talvo-sound-editor.svg \
            usr/share/metainfo/example.talvo.SoundEditor.metainfo.xml \
            usr/share/bash-completion/completions/soundbank \
            usr/share/doc/talvo-sound-editor/copyright usr/share/doc/talvo-sound-editor/changelog.gz; do
  [ -f "$unpacked/$file" ] || fail "the package has no $file"
done

desktop-file-validate "$unpacked/usr/share/applications/talvo-sound-editor.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/example.talvo.SoundEditor.metainfo.xml" ||
  fail "appstreamcli validate"

# dpkg-shlibdeps found the libraries the binaries link.
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libpulse0; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

version=$(dpkg-deb --field "$deb" Version)
shown=$("$unpacked/usr/bin/soundbank" --version) || fail "soundbank --version from the package"
[ "$shown" = "soundbank $version" ] || fail "soundbank --version says '$shown', the package is $version"
# The editor has no arguments: it counts as started when it is still running after two seconds.
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$unpacked timeout 2 "$unpacked/usr/bin/vevavodadudiva" >/dev/null 2>&1 ||
  status=$?
[ "$status" -eq 124 ] || fail "the editor from the package ended with status $status instead of running"
bash -c 'source "$1" && complete -p soundbank' _ "$unpacked/usr/share/bash-completion/completions/soundbank" \
  >/dev/null 2>&1 || fail "the packaged completion does not register for soundbank"
echo "package check passed"
