#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build folder into a temporary
# folder of its own, unpacks it and checks what a player gets: both programs,
# valid menu entries whose command and icon are in the package, the icons,
# the guide, the AppStream description, the control fields and, where
# lintian is installed, no errors.
# Exit 77 tells ctest the check was skipped.
set -u

build=${1:?build folder}
cmake=${2:-cmake}
cpack=${3:-cpack}
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "dpkg-deb or dpkg-shlibdeps missing (apt-get install dpkg-dev): check skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

# The install rules of the finished build go into a staging folder, and cpack
# packs that folder with the project's own package settings. Unlike a plain
# cpack run this builds nothing, so it never races with a build in progress.
stage="$work/stage"
if ! DESTDIR="$stage" "$cmake" --install "$build" --prefix /usr --strip >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAULT: cmake --install failed"
  exit 1
fi
cat >"$work/CPackConfig.cmake" <<CONFIG
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "$stage;.")
CONFIG
if ! "$cpack" -G DEB --config "$work/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAULT: cpack failed"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAULT: expected one .deb, found: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "FAULT: dpkg-deb -x failed"; exit 1; }

for prog in trelivo random; do
  [ -x "$root/usr/bin/$prog" ] || fault "usr/bin/$prog missing or not executable"
done

apps="$root/usr/share/applications"
icons="$root/usr/share/icons/hicolor/scalable/apps"
for entry in trelivo trelivo-random; do
  file="$apps/$entry.desktop"
  if [ ! -f "$file" ]; then
    fault "menu entry $entry.desktop missing"
    continue
  fi
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$file" 2>&1) || fault "$entry.desktop not valid: $out"
  else
    fault "desktop-file-validate missing (apt-get install desktop-file-utils)"
  fi
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
  [ -n "$exec_cmd" ] && [ -x "$root/usr/bin/$exec_cmd" ] ||
    fault "$entry.desktop starts '$exec_cmd', which the package does not hold"
  icon=$(sed -n 's/^Icon=//p' "$file")
  [ -n "$icon" ] && [ -s "$icons/$icon.svg" ] ||
    fault "$entry.desktop shows icon '$icon', which the package does not hold"
  grep -q '^Categories=.*\(Game\|Utility\);' "$file" || fault "$entry.desktop not under Game or Utility"
  grep -q '^Name=.' "$file" && grep -q '^Comment=.' "$file" || fault "$entry.desktop lacks Name or Comment"
done
grep -q '^StartupWMClass=random$' "$apps/trelivo-random.desktop" ||
  fault "trelivo-random.desktop lacks StartupWMClass=random: the desktop cannot tie the window to it"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
  fault "expected one AppStream file in usr/share/metainfo, found: ${metainfo[*]}"
elif command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1) || fault "AppStream file not valid: $out"
  for lang in it en; do
    case $lang in
      it) grep -q '<summary xml:lang="it">' "${metainfo[0]}" ;;
      en) grep -q '<summary>' "${metainfo[0]}" ;;
    esac || fault "AppStream file has no summary in $lang"
  done
  for d in trelivo.desktop trelivo-random.desktop; do
    grep -q "<launchable type=\"desktop-id\">$d</launchable>" "${metainfo[0]}" ||
      fault "AppStream file does not name $d"
    [ -f "$apps/$d" ] || fault "AppStream file names $d, which the package does not hold"
  done
else
  fault "appstreamcli missing (apt-get install appstream)"
fi

for svg in "$icons"/*.svg; do
  head -c 400 "$svg" | grep -q '<svg' || fault "$(basename "$svg") is not an SVG drawing"
done

doc="$root/usr/share/doc/trelivo"
for f in GUIDA.md copyright changelog.Debian.gz; do
  [ -s "$doc/$f" ] || fault "usr/share/doc/trelivo/$f missing"
done
for m in trelivo random; do
  [ -s "$root/usr/share/man/man6/$m.6.gz" ] || fault "manual page $m.6.gz missing"
done
# A plain `man random` opens another page of that name (random(3) or
# random(4)): the player is told to ask for section 6.
zcat "$root/usr/share/man/man6/trelivo.6.gz" 2>/dev/null | grep -q 'man 6 random' ||
  fault "trelivo(6) does not tell the player to type man 6 random"
grep -q 'man 6 random' "$doc/GUIDA.md" || fault "the guide does not tell the player to type man 6 random"
# Laid out narrow, as on a small terminal: no word is hyphenated at a line's
# end and every path stays on one line.
if command -v groff >/dev/null && command -v col >/dev/null; then
  for m in trelivo random; do
    shown=$(zcat "$root/usr/share/man/man6/$m.6.gz" | groff -k -man -Tutf8 -rLL=40n 2>/dev/null | col -b)
    broken=$(echo "$shown" | grep '[[:alpha:]][‐-]$')
    [ -z "$broken" ] || fault "$m(6) breaks words at the end of a line: $broken"
    if [ "$m" = trelivo ]; then
      for path in '~/.local/share/MIRALTO/ARCHIVIO' '/usr/share/doc/trelivo/GUIDA.md'; do
        echo "$shown" | grep -qF "$path" || fault "trelivo(6) breaks the path $path"
      done
    fi
  done
else
  echo "groff missing: the manual pages' layout is not checked"
fi

# No file of the build tree (tests, benchmarks, static libraries) may slip in.
extra=$(cd "$root" && find . -type f ! -path './usr/bin/trelivo' ! -path './usr/bin/random' \
          ! -path './usr/share/applications/*' ! -path './usr/share/icons/*' \
          ! -path './usr/share/metainfo/*' \
          ! -path './usr/share/doc/trelivo/*' ! -path './usr/share/man/man6/*')
[ -z "$extra" ] || fault "files that do not belong in the package: $extra"

field() { dpkg-deb -f "$deb" "$1"; }
# Every Qt library a program links (libQt6PrintSupport.so.6 comes from
# libqt6printsupport6), the platform plugins and the C library must be
# package dependencies.
depends=$(field Depends)
needed=$(for prog in trelivo random; do objdump -p "$root/usr/bin/$prog" 2>/dev/null; done |
           sed -n 's/^ *NEEDED *libQt6\([A-Za-z]*\)\.so\.6$/libqt6\L\16/p' | sort -u)
[ -n "$needed" ] || fault "no Qt library found among what the programs link"
# libqt6svg6 draws the SVG icons; Qt loads it as a plugin, so no program
# names it among what it links.
for lib in $needed qt6-qpa-plugins libqt6svg6 qt6-translations-l10n libc6; do
  echo "$depends" | grep -q "\(^\|, \)$lib\( \|,\|$\)" || fault "Depends lacks $lib: $depends"
done
[ "$(field Package)" = trelivo ] || fault "Package is '$(field Package)'"
echo "$(field Maintainer)" | grep -q '<.*@.*>' || fault "Maintainer '$(field Maintainer)' has no address"
[ -n "$(field Version)" ] || fault "no Version"
# No made-up address or site: only what the distributor gave, or the test's
# own address under .invalid, the name set aside for addresses that are none.
for f in Maintainer Homepage; do
  case "$(field "$f")" in *example.org* | *example.com*) fault "$f names a made-up address: $(field "$f")" ;; esac
done
if grep -rl 'example\.\(org\|com\)/' "$root/usr/share/metainfo" >/dev/null 2>&1; then
  fault "the AppStream file names a made-up site"
fi
[ -n "$(field Description)" ] || fault "no Description"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
  cat "$work/lintian.log"
  if grep -q '^E:' "$work/lintian.log"; then
    fault "lintian reports errors"
  fi
else
  echo "lintian not installed: its check left out"
fi

if [ "$faults" -ne 0 ]; then
  echo "$faults fault(s) in $(basename "$deb")"
  exit 1
fi
echo "package checked: $(basename "$deb")"
