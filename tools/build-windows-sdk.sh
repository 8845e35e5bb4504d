#!/usr/bin/env bash
# Builds the Windows SDK the Windows build needs (docs/windows.md) for anyone without the prebuilt archive
# (../shared/windows-sdk/talvo-windows-sdk.tar.xz): Debian 12's own source packages (apt-get source, with
# Debian's patches), cross-built with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix) as shared libraries,
# Release, as the archive's were:
#   - Qt 6.4.2 (qt6-base): Core, Gui, Widgets, Test; the windows, offscreen and minimal platform plugins;
#     the windowsvista style; no SQL, Network, D-Bus, OpenGL, Vulkan, PrintSupport, Xml or Concurrent. Its
#     host tools (moc, rcc, uic) are Debian's own 6.4.2 (QT_HOST_PATH=/usr);
#   - the sound libraries as DLLs: libogg, libvorbis, FLAC, Opus, mpg123, LAME, libsndfile (with all of
#     them), libsoxr, libopusenc.
#
#   tools/build-windows-sdk.sh PREFIX [PART...]
#
# PREFIX/qt6 gets Qt, PREFIX/{bin,include,lib,share} the sound libraries, PREFIX/mingw-w64.cmake a toolchain
# file that searches them. PARTs (default all, in this order): qtbase ogg vorbis flac opus mpg123 lame
# sndfile soxr opusenc. A part built once is not built again (PREFIX/.built/PART; remove it to rebuild).
# Sources, build trees and logs go to WINDOWS_SDK_WORK (default PREFIX.work); JOBS (default 8) is the
# parallelism: at -j8, 3 to 35 minutes for Qt and 1 to 6 for the rest. Needs a deb-src line for Debian's archive
# (apt-get source), and: g++-mingw-w64-x86-64-posix cmake ninja-build pkg-config perl dpkg-dev make
# autoconf automake libtool qt6-base-dev qt6-base-dev-tools. At the end PREFIX is checked against the
# archive's own list of files (tools/windows-sdk.files).
#
# Use it as the archive is used: SOUNDBANK_WINDOWS_SDK=PREFIX bash tools/test-windows.sh, or
# cmake ... -DSOUNDBANK_WINDOWS_SDK=PREFIX (tools/mingw-w64.cmake).
set -euo pipefail
here=$(realpath "$(dirname "$0")")
prefix=${1:?usage: build-windows-sdk.sh PREFIX [PART...]}
shift
mkdir -p "$prefix"
prefix=$(realpath "$prefix")
work=${WINDOWS_SDK_WORK:-$prefix.work}
mkdir -p "$work"/{sources,builds,logs} "$prefix/.built"
work=$(realpath "$work")
jobs=${JOBS:-8}
host=x86_64-w64-mingw32
parts_in_order=(qtbase ogg vorbis flac opus mpg123 lame sndfile soxr opusenc)
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=("${parts_in_order[@]}")

say() { echo "build-windows-sdk: $*"; }
fail() {
  echo "build-windows-sdk: $*" >&2
  exit 1
}

needed=(g++-mingw-w64-x86-64-posix cmake ninja-build pkg-config perl dpkg-dev make autoconf automake libtool
  qt6-base-dev qt6-base-dev-tools)
missing=$(dpkg-query -W -f='${Package} ${Status}\n' "${needed[@]}" 2>&1 | grep -v ' install ok installed$' |
  cut -d' ' -f1 | tr '\n' ' ' || true)
[ -z "$missing" ] || fail "missing Debian packages: $missing"
# Qt's host tools write code for their own version only.
case $(dpkg-query -W -f='${Version}' qt6-base-dev) in
  6.4.2*) ;;
  *) fail "the host's Qt is not 6.4.2, the version built here" ;;
esac

# The toolchain file beside the SDK: MinGW's root and the SDK's folders searched, the GCC runtime shared
# (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll), as Qt's DLLs and a program using them must
# share one C++ runtime.
toolchain=$prefix/mingw-w64.cmake
cat >"$toolchain" <<EOF
# CMake toolchain file for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix), searching
# the SDK this file is in. Made by build-windows-sdk.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $host-gcc-posix)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_AR $host-ar)
set(CMAKE_RANLIB $host-ranlib)
set(WINSDK_PREFIX \${CMAKE_CURRENT_LIST_DIR})
set(CMAKE_FIND_ROOT_PATH /usr/$host \${WINSDK_PREFIX} \${WINSDK_PREFIX}/qt6)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
# The libraries see one another through the SDK's pkg-config files only, never the host's.
export PKG_CONFIG=pkg-config PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=

# source PACKAGE: Debian's source package, patched, in $work/sources (fetched once); sets $source.
source_of() {
  local package=$1 version upstream
  version=$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [ -n "$version" ] || fail "no source package $package: add a deb-src line for Debian's archive, then apt-get update"
  upstream=${version#*:}
  upstream=${upstream%-*}
  source=$work/sources/$package-$upstream
  if [ ! -d "$source" ]; then
    say "fetching $package $version"
    (cd "$work/sources" && apt-get source -q "$package=$version") >"$work/logs/$package-source.log" 2>&1 ||
      fail "apt-get source $package failed ($work/logs/$package-source.log)"
  fi
  [ -d "$source" ] || fail "apt-get source $package made no $source"
  built_from="$package $version"
}

# with_cmake PART SOURCE [OPTION...]: configured, built and installed into PREFIX.
with_cmake() {
  local part=$1 source=$2
  shift 2
  local build=$work/builds/$part
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" "$@" \
    >"$work/logs/$part-configure.log" 2>&1 || fail "$part: configuring failed ($work/logs/$part-configure.log)"
  cmake --build "$build" -j"$jobs" >"$work/logs/$part-build.log" 2>&1 ||
    fail "$part: building failed ($work/logs/$part-build.log)"
  cmake --install "$build" >"$work/logs/$part-install.log" 2>&1 || fail "$part: installing failed"
}

# with_autotools PART SOURCE [CONFIGURE OPTION...]: configured for the host in a tree of its own, built and
# installed into PREFIX, DLLs only.
with_autotools() {
  local part=$1 source=$2
  shift 2
  local build=$work/builds/$part
  rm -rf "$build"
  mkdir -p "$build"
  (cd "$build" && "$source/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static \
    CC=$host-gcc-posix CXX=$host-g++-posix CPPFLAGS="-I$prefix/include ${extra_cppflags:-}" \
    LDFLAGS="-L$prefix/lib" "$@") >"$work/logs/$part-configure.log" 2>&1 ||
    fail "$part: configuring failed ($work/logs/$part-configure.log)"
  make -C "$build" -j"$jobs" >"$work/logs/$part-build.log" 2>&1 ||
    fail "$part: building failed ($work/logs/$part-build.log)"
  make -C "$build" install >"$work/logs/$part-install.log" 2>&1 || fail "$part: installing failed"
}

# Where Debian's patches change configure.ac or Makefile.am, configure is made again, as Debian's own
# builds do (dh-autoreconf).
reconfigure() {
  local part=$1 source=$2
  [ -f "$source/.reconfigured" ] && return
  (cd "$source" && autoreconf -fi) >"$work/logs/$part-autoreconf.log" 2>&1 || fail "$part: autoreconf failed"
  touch "$source/.reconfigured"
}

build_qtbase() {
  source_of qt6-base
  # Debian's tarball has no src/3rdparty/wintab (for its licence), so tablet events are off; dynamicgl goes
  # with OpenGL. direct2d must stay on: without it Qt 6.4 compiles no DirectWrite font database and
  # qwindows.dll fails to link; direct2d1_1 off leaves out only the direct2d platform plugin. Qt's own zlib,
  # libpng, libjpeg, PCRE2, HarfBuzz, FreeType (which the offscreen platform draws with) and
  # double-conversion, so that its DLLs need only Windows and the GCC runtime.
  local options=(
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_dynamicgl=OFF -DFEATURE_direct2d1_1=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF -DFEATURE_androiddeployqt=OFF
    -DFEATURE_icu=OFF
  )
  for library in zlib png jpeg pcre2 harfbuzz freetype doubleconversion; do
    options+=(-DFEATURE_system_$library=OFF)
  done
  with_cmake qtbase "$source" -DCMAKE_INSTALL_PREFIX="$prefix/qt6" "${options[@]}"
  # The GCC runtime beside Qt's DLLs, for the programs that run with them.
  local gcc_libraries
  gcc_libraries=$(dirname "$($host-g++-posix -print-libgcc-file-name)")
  cp "$gcc_libraries/libstdc++-6.dll" "$gcc_libraries/libgcc_s_seh-1.dll" "/usr/$host/lib/libwinpthread-1.dll" \
    "$prefix/qt6/bin/"
}

build_ogg() {
  source_of libogg
  # With autotools: libogg's CMake names the import library's DLL "ogg.dll" (win32/ogg.def), which is
  # not the DLL it makes.
  with_autotools ogg "$source"
}

build_vorbis() {
  source_of libvorbis
  # With autotools: 1.3.7's CMake links win32/*.def, whose bare LIBRARY line GNU ld refuses.
  reconfigure vorbis "$source"
  with_autotools vorbis "$source" --disable-docs --disable-examples --disable-oggtest
}

build_flac() {
  source_of flac
  # The stack protector and _FORTIFY_SOURCE would need libssp-0.dll with MinGW.
  with_cmake flac "$source" -DWITH_OGG=ON -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF \
    -DWITH_FORTIFY_SOURCE=OFF
}

build_opus() {
  source_of opus
  # With autotools: the 1.3.1 tarball lacks cmake/opus_buildtype.cmake. No stack protector, and
  # _FORTIFY_SOURCE defined as 0, which configure would otherwise set to 2: both need libssp.
  extra_cppflags=-D_FORTIFY_SOURCE=0 with_autotools opus "$source" --disable-doc --disable-extra-programs \
    --disable-stack-protector
}

build_mpg123() {
  source_of mpg123
  with_autotools mpg123 "$source" --enable-network=no
}

build_lame() {
  source_of lame
  # libmp3lame.sym names lame_init_old, which 3.100 no longer has: ELF's linker lets that pass, a DLL's
  # does not ("cannot export lame_init_old: symbol not defined").
  sed -i '/^lame_init_old$/d' "$source/include/libmp3lame.sym"
  reconfigure lame "$source"
  with_autotools lame "$source" --disable-frontend --disable-gtktest
}

build_sndfile() {
  source_of libsndfile
  with_cmake sndfile "$source" -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DBUILD_PROGRAMS=ON \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF \
    -DENABLE_COMPATIBLE_LIBSNDFILE_NAME=ON
  # Every codec found, or libsndfile would read and write less than the Linux build does.
  local imports
  imports=$($host-objdump -p "$prefix/bin/libsndfile-1.dll" | sed -n 's/.*DLL Name: //p')
  for codec in libFLAC libogg-0 libvorbis-0 libvorbisenc-2 libopus-0 libmpg123-0 libmp3lame-0; do
    grep -qx "$codec.dll" <<<"$imports" || fail "sndfile: built without $codec"
  done
}

build_soxr() {
  source_of libsoxr
  # OpenMP would need libgomp-1.dll.
  with_cmake soxr "$source" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF
  # libsoxr installs no soxr.pc on Windows; pkg-config needs one.
  cat >"$prefix/lib/pkgconfig/soxr.pc" <<'EOF'
prefix=${pcfiledir}/../..
Name: soxr
Description: High quality, one-dimensional sample-rate conversion library
Version: 0.1.3
Libs: -L${prefix}/lib -lsoxr
Cflags: -I${prefix}/include
EOF
}

build_opusenc() {
  source_of libopusenc
  with_autotools opusenc "$source" --disable-examples --disable-doc
}

for part in "${parts[@]}"; do
  declare -F "build_$part" >/dev/null || fail "no part $part (parts: ${parts_in_order[*]})"
  if [ -f "$prefix/.built/$part" ]; then
    say "$part: built before ($(cat "$prefix/.built/$part"))"
    continue
  fi
  say "$part: building with -j$jobs"
  started=$SECONDS
  built_from=
  "build_$part"
  echo "$built_from, in $((SECONDS - started)) s" >"$prefix/.built/$part"
  say "$part: built in $((SECONDS - started)) s"
done

# Whole when every file of the archive is there (the recipe's own extras, the stamps, may be more).
if [ ${#parts[@]} -eq ${#parts_in_order[@]} ] || [ "$(ls "$prefix/.built" | wc -l)" -eq ${#parts_in_order[@]} ]; then
  (cd "$prefix" && while read -r file; do [ -e "$file" ] || echo "$file"; done <"$here/windows-sdk.files") \
    >"$work/missing"
  [ ! -s "$work/missing" ] ||
    fail "PREFIX lacks $(wc -l <"$work/missing") of the archive's files ($work/missing)," \
      "such as $(head -n 1 "$work/missing")"
  say "$prefix holds every file of the archive (tools/windows-sdk.files)"
fi
