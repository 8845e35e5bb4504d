#!/usr/bin/env bash
# Installs what is missing on Debian 12, skipping what is there:
#   install-deps.sh --run   what building and running the editor need (tools/run.sh);
#   install-deps.sh         that and what building and running every test needs (tools/test.sh, CI).
set -euo pipefail

# The compiler, the build tools and the libraries the editor and soundbank are built on.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libpulse-dev libcli11-dev libsndfile1-dev libsoxr-dev libmpg123-dev libopusenc-dev
)
# The tests, the package check, the Windows stage, the sanitizers and the fuzzers.
test_packages=(
  libgtest-dev libbenchmark-dev
  pulseaudio pulseaudio-utils sox libsox-fmt-all lame opus-tools flac xvfb xauth imagemagick
  clang libclang-rt-14-dev time strace exfatprogs exfat-fuse libfuse3-dev fuse3
  bash-completion zsh fish dpkg-dev file lintian man-db desktop-file-utils appstream go-md2man
  shared-mime-info xdg-utils libglib2.0-bin binutils x11-utils
  locales libc-l10n
  g++-mingw-w64-x86-64-posix wine wine64 googletest nsis fonts-wine librsvg2-bin
)

packages=("${run_packages[@]}")
[ "${1:-}" = "--run" ] || packages+=("${test_packages[@]}")

# One query for every name (a query per name took seconds); a name dpkg does not know is missing.
declare -A installed=()
while read -r name; do
  installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | sed -n 's/ install ok installed$//p')
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

[ "${1:-}" = "--run" ] && exit 0
# The German window's test runs under de_DE.UTF-8, which a fresh machine has not generated.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
