#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks what lands there: the program, its
# desktop entry, its icon in the hicolor theme and its AppStream metainfo, each valid; its manual
# page; and the screen saver's description and link where xscreensaver looks for them.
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

# The licence the metainfo declares is the LICENSE file's; this version has its release, dated,
# and its entry in NEWS.md.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(DISPLAY= "$prefix/bin/cindrova" --version | cut -d' ' -f2)
check "metainfo declares the licence of LICENSE" \
    test "$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1 License:p' "$metainfo")" \
    = "$(head -n 1 "$source_dir/LICENSE")"
check "metainfo's release is this version with a date" \
    grep -Eq "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"/>" "$metainfo"
check "NEWS.md has this version's entry" grep -qx "## $version" "$source_dir/NEWS.md"

# The program reads its options before it connects to a display, so these run without one.
program=$prefix/bin/cindrova
man=$prefix/share/man/man6/cindrova.6
xml=$prefix/share/xscreensaver/config/cindrova.xml
hack=$prefix/libexec/xscreensaver/cindrova
options=$(DISPLAY= "$program" --help | grep -o -- '--[a-z-]*' | sort -u)
manual=$(groff -man -Tascii -P-cbou "$man" 2>/dev/null)

check "manual page renders without warnings" \
    test -z "$(groff -man -Tascii -ww -z "$man" 2>&1)"
check "manual page names the version" grep -q "Cindrova $(DISPLAY= "$program" --version | cut -d' ' -f2)" <<<"$manual"
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$manual")
for option in $options; do
    check "manual page documents $option" grep -q -- "$option" <<<"$manual"
    check "manual page's synopsis has $option" grep -q -- "$option" <<<"$synopsis"
done
check "screen saver description is well-formed XML" \
    python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' "$xml"
# Every option the description hands to the program is one the program takes. Each slider's far
# left is its default, "as in the window", which the settings app leaves off the command line; the
# positions right of it are exactly the range the program takes: just past each end is refused
# with that range named. So every value the program takes can be chosen, its default included.
xml_options=$(grep -o 'arg[a-z-]*="--[a-z-]*' "$xml" | sed 's/.*"//' | sort -u)
for option in $xml_options; do
    check "screen saver option $option is a program option" grep -qx -- "$option" <<<"$options"
done
while read -r option low high default; do
    check "screen saver slider $option starts at its default, as in the window" test "$default" = "$low"
    low=$((low + 1))
    below=$(DISPLAY= "$program" "$option" $((low - 1)) 2>&1)
    above=$(DISPLAY= "$program" "$option" $((high + 1)) 2>&1)
    check "screen saver range of $option is the program's ($low to $high)" \
        grep -q "from $low to $high" <<<"$below$above"
done < <(python3 -c '
import sys, xml.etree.ElementTree as t
for n in t.parse(sys.argv[1]).iter("number"):
    print(n.get("arg").split()[0], n.get("low"), n.get("high"), n.get("default"))' "$xml")
# The colours and the sliders come from the program's one table of settings, which --help shows:
# the description offers each of them with the program's range (a slider one step lower, for "as
# in the window"), and the manual page names them.
help=$(DISPLAY= "$program" --help)
colours=$(sed -nE 's/.*Flame colour: (.*)\.$/\1/p' <<<"$help" | sed 's/,//g; s/ or / /')
check "--help names the colours" test -n "$colours"
for colour in $colours; do
    check "screen saver offers the $colour flame" grep -q -- "arg-set=\"--color $colour\"" "$xml"
    check "manual page names the $colour flame" grep -qw -- "$colour" <<<"$manual"
done
sliders=$(sed -nE 's/^ *(--[a-z-]+) <n> +.*, ([0-9]+) to ([0-9]+)\.$/\1 \2 \3/p' <<<"$help")
check "--help names the sliders" test -n "$sliders"
while read -r option low high; do
    check "screen saver has the slider $option from $low to $high" python3 -c '
import sys, xml.etree.ElementTree as t
option, low, high = sys.argv[2:]
sys.exit(not any(n.get("arg", "").split()[0] == option and int(n.get("low")) + 1 == int(low)
                 and n.get("high") == high for n in t.parse(sys.argv[1]).iter("number")))' \
        "$xml" "$option" "$low" "$high"
    check "manual page gives $option from $low to $high" \
        grep -q -- "${option#--}, $low to $high" <<<"$(tr -s ' \n' '  ' <<<"$manual")"
done <<<"$sliders"
check "hack link where xscreensaver looks" test -L "$hack"
check "hack link starts the installed program" \
    test "$(readlink -f "$hack")" = "$(readlink -f "$program")"
check "hack link's link is relative" test "$(readlink "$hack")" = ../../bin/cindrova

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
