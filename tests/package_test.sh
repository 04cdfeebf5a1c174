#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from a build with tools/package.sh and checks it as Debian's tools and
# the desktops read it: its name and fields, that its dependencies name the package of every
# library the program links, its files (all under /usr, owned by root), the desktop entry and
# metainfo it carries, and lintian's verdict.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
passed=0
check() {
    local name=$1
    shift
    if "$@"; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
}

deb=$("$source_dir/tools/package.sh" "$build" "$work" | tail -n1)
version=$(DISPLAY= "$build/app/cindrova" --version | cut -d' ' -f2)
arch=$(dpkg --print-architecture)
check "package built as cindrova_${version}_${arch}.deb" \
    test "$deb" = "$work/cindrova_${version}_${arch}.deb" -a -s "$deb"
[[ -s $deb ]] || { echo "$passed passed, $failed failed"; exit 1; }

field() { dpkg-deb --field "$deb" "$1"; }
check "Package is cindrova" test "$(field Package)" = cindrova
check "Version is the program's ($version)" test "$(field Version)" = "$version"
check "Architecture is $arch" test "$(field Architecture)" = "$arch"
check "Installed-Size is given" grep -qx '[0-9]\+' <<<"$(field Installed-Size)"

# Every library the program links comes from a package that Depends names, with a version.
depends=$(field Depends)
echo "Depends: $depends"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ :(].*//' | sort -u)
depends_on() { [[ -n $1 ]] && grep -qx -- "$1" <<<"$depends_names"; }
# With merged /usr, dpkg may know a library under /lib or under /usr/lib.
owner_of() {
    local found
    for path in "$1" "/usr${1#/usr}" "${1#/usr}"; do
        found=$(dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1)
        [[ -n $found ]] && break
    done
    echo "$found"
}
linked=$(ldd "$build/app/cindrova")
while read -r soname; do
    owner=$(owner_of "$(awk -v s="$soname" '$1 == s {print $3; exit}' <<<"$linked")")
    check "Depends names ${owner:-a package} for $soname" depends_on "$owner"
done < <(objdump -p "$build/app/cindrova" | awk '$1 == "NEEDED" {print $2}')
check "Depends asks for a C library version" grep -q 'libc6 (>= ' <<<"$depends"
# Loaded at run time, so no link names them.
for runtime in qt6-qpa-plugins libgl1-mesa-dri; do
    check "Depends names $runtime, loaded at run time" depends_on "$runtime"
done
check "Recommends a sound backend for OpenAL" grep -q 'libpulse0 | libasound2' <<<"$(field Recommends)"

contents=$(dpkg-deb --contents "$deb")
files=$(awk '{print $6}' <<<"$contents" | sed 's|^\./||; /\/$/d; /^$/d' | sort)
expected=$(sort <<'EOF'
usr/bin/cindrova
usr/libexec/xscreensaver/cindrova
usr/share/applications/example.cindrova.Cindrova.desktop
usr/share/doc/cindrova/changelog.gz
usr/share/doc/cindrova/copyright
usr/share/icons/hicolor/128x128/apps/cindrova.png
usr/share/man/man6/cindrova.6.gz
usr/share/metainfo/example.cindrova.Cindrova.metainfo.xml
usr/share/xscreensaver/config/cindrova.xml
EOF
)
check "the package holds exactly the program's files" test "$files" = "$expected"
[[ $files == "$expected" ]] || diff <(echo "$expected") <(echo "$files")
check "every file is root's" test -z "$(awk '$2 != "root/root"' <<<"$contents")"
check "the hack link points at the program, relatively" \
    grep -q '\./usr/libexec/xscreensaver/cindrova -> \.\./\.\./bin/cindrova$' <<<"$contents"
check "the program is executable by all" \
    grep -q '^-rwxr-xr-x .* \./usr/bin/cindrova$' <<<"$contents"

tree=$work/tree
dpkg-deb --extract "$deb" "$tree"
check "the program is stripped" \
    test -z "$(objdump -h "$tree/usr/bin/cindrova" | grep -w '\.symtab\|\.debug_info')"
check "the packaged program runs" \
    test "$(DISPLAY= "$tree/usr/bin/cindrova" --version)" = "Cindrova $version"
# The translations travel inside the program, chosen from the user's locale.
for said in "de_DE.UTF-8:Im Vollbild starten." "fr_FR.UTF-8:Démarrer en plein écran." \
    "es_ES.UTF-8:Iniciar en pantalla completa."; do
    check "the packaged program speaks ${said%%:*}" grep -qF -- "${said#*:}" \
        <(env -u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG="${said%%:*}" "$tree/usr/bin/cindrova" --help)
done
check "Recommends Qt's own translations" grep -q 'qt6-translations-l10n' <<<"$(field Recommends)"
check "desktop entry valid" \
    desktop-file-validate "$tree/usr/share/applications/example.cindrova.Cindrova.desktop"
check "metainfo valid" \
    appstreamcli validate --no-net "$tree/usr/share/metainfo/example.cindrova.Cindrova.metainfo.xml"
check "manual page renders from its compressed file" \
    test -n "$(zcat "$tree/usr/share/man/man6/cindrova.6.gz" | groff -man -Tascii 2>/dev/null)"
check "changelog names this version" \
    grep -q "^cindrova ($version) " <(zcat "$tree/usr/share/doc/cindrova/changelog.gz")

lintian_out=$(lintian --fail-on error --display-info "$deb" 2>&1)
lintian_status=$?
[[ -n $lintian_out ]] && echo "$lintian_out"
check "lintian finds no errors" test "$lintian_status" -eq 0

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
