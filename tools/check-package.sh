#!/usr/bin/env bash
# Makes the two Debian packages from a built tree and checks them as Debian and a desktop would:
# lintian (pedantic tags included) reports nothing, each manual renders within 80 columns without a
# warning, the binaries are hardened and carry no compiler
# notes, the dependencies are right (soundbank needs no Qt), the desktop entry and the AppStream
# metadata validate, a bank's files get our MIME types and open in the editor, every file is where it
# belongs, and the binaries run from an unpacked copy rather than from the build tree.
# Usage: tools/check-package.sh [BUILD_DIR]   (default: build)
# Exit status: 0 passed, 77 skipped (a tool is missing, the reason printed), 1 failed.
set -euo pipefail
build=${1:-build}

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian man desktop-file-validate appstreamcli readelf \
            update-mime-database update-desktop-database xdg-mime gio; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the package check needs ${missing[*]} (Debian: dpkg-dev file lintian man-db" \
       "desktop-file-utils appstream binutils shared-mime-info xdg-utils libglib2.0-bin)"
  exit 77
fi

fail() { echo "FAILED: $*"; exit 1; }

rm -f "$build"/talvo-sound-editor_*.deb "$build"/soundbank_*.deb
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB"
cli_debs=("$build"/soundbank_*.deb)
editor_debs=("$build"/talvo-sound-editor_*.deb)
cli_deb=${cli_debs[0]}
editor_deb=${editor_debs[0]}
[ -f "$cli_deb" ] || fail "cpack made no soundbank package"
[ -f "$editor_deb" ] || fail "cpack made no talvo-sound-editor package"
for deb in "$cli_deb" "$editor_deb"; do
  echo "package: $deb ($(stat -c %s "$deb") bytes; installed $(dpkg-deb --field "$deb" Installed-Size) KiB)"
  dpkg-deb --field "$deb" Package Version Depends Recommends Homepage
done

# Nothing at all, pedantic and informational tags included.
lintian_output=$(lintian --pedantic --info --display-experimental "$cli_deb" "$editor_deb" 2>&1 |
                 grep -v "running with root privileges" || true)
if [ -n "$lintian_output" ]; then
  echo "$lintian_output"
  fail "lintian reports tags"
fi
echo "lintian --pedantic: nothing to report"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
for deb in "$cli_deb" "$editor_deb"; do dpkg-deb -x "$deb" "$root"; done
has_file() { dpkg-deb --contents "$1" | awk '{print $6}' | grep -qx "./$2" || fail "$(basename "$1") has no $2"; }
for file in usr/bin/soundbank usr/share/man/man1/soundbank.1.gz \
            usr/share/bash-completion/completions/soundbank usr/share/zsh/vendor-completions/_soundbank \
            usr/share/fish/vendor_completions.d/soundbank.fish \
            usr/share/doc/soundbank/copyright usr/share/doc/soundbank/changelog.gz; do
  has_file "$cli_deb" "$file"
done
for file in usr/bin/vevavodadudiva usr/share/man/man1/vevavodadudiva.1.gz \
            usr/share/applications/example.talvo.SoundEditor.desktop \
            usr/share/icons/hicolor/scalable/apps/talvo-sound-editor.svg \
            usr/share/metainfo/example.talvo.SoundEditor.metainfo.xml \
            usr/share/mime/packages/example.talvo.SoundEditor.xml \
            usr/share/doc/talvo-sound-editor/copyright usr/share/doc/talvo-sound-editor/changelog.gz; do
  has_file "$editor_deb" "$file"
done

# Each manual as man shows it in an 80-column terminal: no warning (a table too wide), no line past the edge.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/page.txt") || fail "man $(basename "$page")"
  [ -z "$warnings" ] || fail "man $(basename "$page") at 80 columns warns: $warnings"
  widest=$(LC_ALL=C.UTF-8 wc -L <"$scratch/page.txt")
  [ "$widest" -le 80 ] || fail "man $(basename "$page") renders $widest columns wide at 80"
done
echo "manuals: within 80 columns, no warning"

desktop-file-validate "$root/usr/share/applications/example.talvo.SoundEditor.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/example.talvo.SoundEditor.metainfo.xml" ||
  fail "appstreamcli validate"

# dpkg-shlibdeps found the libraries the binaries link; soundbank stands without Qt; the sound libraries,
# loaded at run time, are named by hand, libsndfile new enough to write MP3.
cli_depends=$(dpkg-deb --field "$cli_deb" Depends)
editor_depends=$(dpkg-deb --field "$editor_deb" Depends)
version=$(dpkg-deb --field "$cli_deb" Version)
for library in libc6 libpulse0 "libsndfile1 (>= 1.1.0)" libsoxr0 libmpg123-0 libopusenc0; do
  [[ $cli_depends == *"$library"* ]] || fail "soundbank's Depends lacks $library: $cli_depends"
done
[[ $cli_depends != *qt* ]] || fail "soundbank depends on Qt: $cli_depends"
# soundbank starts on the C library alone: the sound libraries are loaded when first used, and the C++
# runtime is linked in (SOUNDBANK_STATIC_CXX_RUNTIME); bound at start, each cost every command time.
# (The dynamic loader, which every program has, may be named too.)
cli_needed=$(readelf --dynamic --wide "$root/usr/bin/soundbank" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
             grep -v '^ld-linux' | sort | xargs)
[ "$cli_needed" = "libc.so.6 libm.so.6" ] || fail "soundbank links more than libc and libm: $cli_needed"
for library in libqt6widgets6 libqt6svg6 libstdc++6 "soundbank (= $version)"; do
  [[ $editor_depends == *"$library"* ]] || fail "talvo-sound-editor's Depends lacks $library: $editor_depends"
done
# Each library once, the version bound given where dpkg-shlibdeps is told it (libsndfile).
for depends in "$cli_depends" "$editor_depends"; do
  doubled=$(tr ',' '\n' <<<"$depends" | awk '{print $1}' | sort | uniq -d)
  [ -z "$doubled" ] || fail "Depends names $doubled more than once: $depends"
  [[ $depends == *"libsndfile1 (>= 1.1.0)"* ]] || fail "Depends lacks libsndfile1 (>= 1.1.0): $depends"
done

# Hardened as dpkg-buildflags asks: position-independent, full RELRO with bind-now, stack protector,
# fortified functions; and no compiler notes.
for binary in usr/bin/soundbank usr/bin/vevavodadudiva; do
  elf=$root/$binary
  header=$(readelf --file-header --wide "$elf")
  dynamic=$(readelf --dynamic --wide "$elf")
  symbols=$(readelf --dyn-syms --wide "$elf")
  [[ $header == *"DYN (Position-Independent Executable file)"* ]] || fail "$binary is not PIE"
  readelf --program-headers --wide "$elf" | grep -q GNU_RELRO || fail "$binary has no RELRO"
  grep -Eq "\(BIND_NOW\)|\(FLAGS_1\).*NOW" <<<"$dynamic" || fail "$binary is not linked with bind-now"
  grep -q "__stack_chk_fail" <<<"$symbols" || fail "$binary has no stack protector"
  grep -Eq "__[a-z0-9_]+_chk@" <<<"$symbols" || fail "$binary calls no fortified function"
  ! readelf --section-headers --wide "$elf" | grep -q "\.comment" || fail "$binary keeps its .comment section"
done
echo "hardening: PIE, RELRO, bind-now, stack protector, fortify; no .comment"

# A bank's two files have our types, and the editor opens both, in a scratch XDG home as a desktop sees it.
data_home=$scratch/data
mkdir -p "$data_home/mime/packages" "$data_home/applications" "$scratch/config" "$scratch/bank"
cp "$root/usr/share/mime/packages/example.talvo.SoundEditor.xml" "$data_home/mime/packages/"
cp /usr/share/mime/packages/*.xml "$data_home/mime/packages/"
desktop=(env XDG_DATA_HOME="$data_home" XDG_DATA_DIRS="$data_home" XDG_CONFIG_HOME="$scratch/config"
         XDG_CURRENT_DESKTOP=GNOME)
"${desktop[@]}" update-mime-database "$data_home/mime"
cp "$root/usr/share/applications/example.talvo.SoundEditor.desktop" "$data_home/applications/"
update-desktop-database "$data_home/applications"
head -c 4000 /dev/urandom > "$scratch/bank/sfx.raw"
printf '\0\0\0\0\240\17\0\0\42\126\0\0\0\0\0\0\1\0\0\0' > "$scratch/bank/sfx.sdt"
printf 'IIU\0\10\0\0\0camera photo' > "$scratch/bank/photo.raw"
for case in "sfx.raw application/x-talvo-sound-bank" "sfx.sdt application/x-talvo-sound-bank-index" \
            "photo.raw image/x-panasonic-rw"; do
  read -r name expected <<<"$case"
  type=$("${desktop[@]}" xdg-mime query filetype "$scratch/bank/$name")
  [ "$type" = "$expected" ] || fail "xdg-mime takes $name for $type, not $expected"
  if [[ $expected == application/x-talvo-* ]]; then
    opener=$("${desktop[@]}" xdg-mime query default "$expected")
    [ "$opener" = example.talvo.SoundEditor.desktop ] || fail "$expected opens with '$opener', not the editor"
  fi
done
echo "MIME: sfx.raw and sfx.sdt are banks and open in the editor; a camera's .raw stays a photo"

shown=$("$root/usr/bin/soundbank" --version) || fail "soundbank --version from the package"
[ "$shown" = "soundbank $version" ] || fail "soundbank --version says '$shown', the package is $version"
# The editor counts as started when it is still running after two seconds, on either file of a bank.
for given in sfx.raw sfx.sdt; do
  status=0
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config \
    timeout 2 "$root/usr/bin/vevavodadudiva" "$scratch/bank/$given" >/dev/null 2>&1 || status=$?
  [ "$status" -eq 124 ] || fail "the editor from the package, given $given, ended with status $status"
done
# The desktop ties the running window to its entry by StartupWMClass: it must be the window's class.
if command -v xvfb-run >/dev/null && command -v xprop >/dev/null && command -v xwininfo >/dev/null; then
  wm_class=$(grep '^StartupWMClass=' "$root/usr/share/applications/example.talvo.SoundEditor.desktop" | cut -d= -f2)
  shown=$(XDG_RUNTIME_DIR=$scratch XDG_CONFIG_HOME=$scratch/config xvfb-run -a sh -c '
    "$1" >/dev/null 2>&1 & editor=$!
    for _ in $(seq 50); do
      window=$(xwininfo -root -tree | awk "/\"Talvo Sound Editor\"/ {print \$1; exit}")
      [ -n "$window" ] && break
      sleep 0.1
    done
    [ -n "$window" ] && xprop -id "$window" WM_CLASS
    kill $editor' _ "$root/usr/bin/vevavodadudiva")
  [[ $shown == *", \"$wm_class\""* ]] || fail "the window's class ($shown) is not StartupWMClass=$wm_class"
  echo "StartupWMClass $wm_class is the window's class"
fi
bash -c 'source "$1" && complete -p soundbank' _ "$root/usr/share/bash-completion/completions/soundbank" \
  >/dev/null 2>&1 || fail "the packaged bash completion does not register for soundbank"
if command -v zsh >/dev/null; then
  zsh -fc 'fpath=("$1" $fpath); autoload -Uz compinit && compinit -u -D && [[ $_comps[soundbank] == _soundbank ]]' \
    _ "$root/usr/share/zsh/vendor-completions" || fail "the packaged zsh completion does not register"
fi
if command -v fish >/dev/null; then
  offered=$(fish --no-config -c 'source $argv[1]; complete -C "soundbank "' \
            "$root/usr/share/fish/vendor_completions.d/soundbank.fish")
  grep -q '^extract' <<<"$offered" || fail "the packaged fish completion does not complete commands"
fi
echo "package check passed"
