#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) with a window manager (openbox), both stopped
# again when the command ends, whatever its outcome. Mesa's llvmpipe gives it real OpenGL.
# Usage: tools/with-display.sh COMMAND [ARGS...]
#   SCREEN_SIZE=WxH overrides 1280x800; NO_WM=1 leaves out the window manager.
set -uo pipefail

size=${SCREEN_SIZE:-1280x800}
fdfile=$(mktemp)
# Xvfb picks a free display number itself and writes it to the file: no race between
# several of these scripts starting at once.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp +extension GLX 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -f "$fdfile"
}
trap cleanup EXIT INT TERM

number=""
for _ in $(seq 200); do
    number=$(tr -dc '0-9' <"$fdfile")
    [[ -n $number ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
[[ -n $number ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

# The window manager is ready once it has claimed the screen's manager selection. On a loaded
# machine that can take a while; one that died on the way is started again.
start_wm() {
    openbox --sm-disable >"$wmlog" 2>&1 &
    wm_pid=$!
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
if [[ ${NO_WM:-0} != 1 ]]; then
    wmlog=$(mktemp)
    if ! start_wm && { kill -0 "$wm_pid" 2>/dev/null || ! start_wm; }; then
        echo "with-display: the window manager did not start on $DISPLAY:" >&2
        cat "$wmlog" >&2
    fi
    rm -f "$wmlog"
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
