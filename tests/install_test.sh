#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the program, its
# desktop entry, its icon in the hicolor theme and its AppStream metainfo, each valid.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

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

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop=$prefix/share/applications/example.cindrova.Cindrova.desktop
metainfo=$prefix/share/metainfo/example.cindrova.Cindrova.metainfo.xml
icon=$prefix/share/icons/hicolor/128x128/apps/cindrova.png

check "program installed and executable" test -x "$prefix/bin/cindrova"
check "desktop entry valid" desktop-file-validate "$desktop"
check "desktop entry starts the program" grep -qx 'Exec=cindrova' "$desktop"
check "desktop entry names the icon" grep -qx 'Icon=cindrova' "$desktop"
check "icon is a 128 x 128 picture with alpha" \
    test "$(identify -format '%w %h %A' "$icon" 2>/dev/null)" = "128 128 True"
check "metainfo valid" appstreamcli validate --no-net "$metainfo"
check "metainfo launches the desktop entry" \
    grep -q '<launchable type="desktop-id">example.cindrova.Cindrova.desktop</launchable>' \
    "$metainfo"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
