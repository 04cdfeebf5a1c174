#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package cindrova_VERSION_ARCH.deb from the release build: what
# `cmake --install` puts under /usr, the program stripped, the manual page compressed, and the
# copyright and changelog Debian asks for. The dependencies come from the libraries the program
# links (dpkg-shlibdeps) and, for what is loaded only at run time, from the list below.
# Usage: tools/package.sh [BUILD_DIR [OUT_DIR]]
#   Without BUILD_DIR the packages it needs are installed (tools/deps.sh package) and the release
#   build (preset default) is made first; with it, dpkg-dev must be there. OUT_DIR defaults to the
#   current directory. The path of the package is the last line printed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
out_dir=$(pwd)
if [[ $# -ge 1 ]]; then
    build=$(cd "$1" && pwd)
else
    build=$source_dir/build/default
    "$source_dir/tools/deps.sh" package
    (cd "$source_dir" && cmake --preset default >/dev/null && cmake --build --preset default -j "$(nproc)")
fi
if [[ $# -ge 2 ]]; then
    out_dir=$(cd "$2" && pwd)
fi

# Loaded with dlopen, so no library link names them: Qt's X11 platform plugin (its Wayland one
# where the desktop is Wayland), the OpenGL driver behind libglvnd, and OpenAL Soft's sound
# backends. Without a sound backend the fire burns in silence, so that is only recommended. The
# program's translations are built into it; Qt's own texts (the command line's usage and errors)
# come translated from qt6-translations-l10n where it is installed.
runtime_depends="qt6-qpa-plugins, libglx-mesa0 | libglx-vendor, libgl1-mesa-dri"
recommends="qt6-wayland, libpulse0 | libasound2, fonts-dejavu-core, qt6-translations-l10n"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

version=$(grep -m1 '^CMAKE_PROJECT_VERSION:' "$build/CMakeCache.txt" | cut -d= -f2)
arch=$(dpkg --print-architecture)
# The date of the last commit, so that the same source gives the same package.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)}
maintainer="The Cindrova developers <developers@cindrova.example>"

strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/cindrova"
gzip -9n "$root/usr/share/man/man6/cindrova.6"

doc=$root/usr/share/doc/cindrova
mkdir -p "$doc"
{
    echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
    echo "Upstream-Name: Cindrova"
    echo "Source: https://cindrova.example/"
    echo
    echo "Files: *"
    echo "Copyright: $(grep -m1 -i '^copyright' "$source_dir/LICENSE" | sed 's/^Copyright *\((c)\)\? *//I')"
    echo "License: MIT"
    sed -e 's/^$/./' -e 's/^/ /' "$source_dir/LICENSE"
} >"$doc/copyright"
{
    echo "cindrova ($version) unstable; urgency=medium"
    echo
    echo "  * Release $version."
    echo
    echo " -- $maintainer  $(date -u -R -d "@$epoch")"
} | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package's name from a source tree's control file.
mkdir -p "$work/src/debian"
printf 'Source: cindrova\n\nPackage: cindrova\nArchitecture: any\n' >"$work/src/debian/control"
shlibs=$(cd "$work/src" && dpkg-shlibdeps -O "$root/usr/bin/cindrova" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
[[ -n $shlibs ]] || { echo "package.sh: dpkg-shlibdeps found no libraries" >&2; exit 1; }

find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/cindrova"
mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<EOF
Package: cindrova
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $size
Depends: $shlibs, $runtime_depends
Recommends: $recommends
Suggests: xscreensaver
Section: x11
Priority: optional
Homepage: https://cindrova.example/
Description: burning fire in a window, full screen or as a screen saver
 Cindrova turns a window, or the whole screen, into a burning fire: a flame
 simulation drawn with OpenGL on a graphics card, or by the processor where
 OpenGL runs in software, and beside it the crackle of burning wood that never
 repeats. The flame's width, decay, burning rate and colour change while
 it burns, and the choices are kept for the next start.
 .
 It also runs as a screen saver hack for xscreensaver.
EOF
chmod 0644 "$root/DEBIAN/control"

deb=$out_dir/cindrova_${version}_${arch}.deb
find "$root" -exec touch -h -d "@$epoch" {} +
dpkg-deb --build -Zxz --root-owner-group "$root" "$deb" >/dev/null
echo "$deb"
