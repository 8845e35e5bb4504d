#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6svg6 libpulse-dev libgtest-dev libbenchmark-dev libcli11-dev
  libsndfile1-dev libsoxr-dev libmpg123-dev libopusenc-dev
  pulseaudio pulseaudio-utils sox libsox-fmt-all lame opus-tools flac xvfb xauth imagemagick
  clang libclang-rt-14-dev time strace exfatprogs exfat-fuse libfuse3-dev fuse3
  bash-completion zsh fish dpkg-dev file lintian desktop-file-utils appstream go-md2man
  shared-mime-info xdg-utils libglib2.0-bin binutils x11-utils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n locales libc-l10n
  g++-mingw-w64-x86-64-posix wine wine64 googletest
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The German window's test runs under de_DE.UTF-8, which a fresh machine has not generated.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
