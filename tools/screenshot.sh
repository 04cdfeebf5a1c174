#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's screenshot: the release build of the program burning for a few seconds in a
# 960 x 600 window on a private X server, captured with ImageMagick.
# Usage: tools/screenshot.sh [OUTPUT.png]   (default docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshot.png}")
mkdir -p "$(dirname "$out")"

tools/deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target cindrova

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
SCREEN_SIZE=960x600 HOME="$home" ALSOFT_DRIVERS=null tools/with-display.sh bash -c '
    build/default/app/cindrova & pid=$!
    win=$(xdotool search --sync --onlyvisible --pid "$pid" --name "^Cindrova$" | head -n 1)
    xdotool windowactivate --sync "$win"
    sleep 4
    import -window "$win" "$1"
    xdotool key --clearmodifiers ctrl+q
    wait "$pid"
' _ "$out"
echo "wrote $out"
