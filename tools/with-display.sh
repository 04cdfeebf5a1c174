#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) with a window manager (openbox), both stopped
# again when the command ends, whatever its outcome. Mesa's llvmpipe gives it real OpenGL.
# Usage: tools/with-display.sh COMMAND [ARGS...]   (SCREEN_SIZE=WxH overrides 1280x800)
set -uo pipefail

size=${SCREEN_SIZE:-1280x800}
display=""
for n in $(seq 90 199); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then
        display=":$n"
        break
    fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }

Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp +extension GLX >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT INT TERM

export DISPLAY=$display
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
if [[ ${NO_WM:-0} != 1 ]]; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    sleep 0.5
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
