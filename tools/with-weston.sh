#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a client of a private Wayland compositor (weston), itself a window on the X
# display of the caller, so that xdotool's key and mouse events on that display reach the Wayland
# client as a user's would, and screenshots of the display show what the compositor shows. Weston
# fills the display, draws no panel and a plain green background (0x00c000), so that whatever is not
# green is a client's. Weston is stopped again when the command ends, whatever its outcome.
# Usage: NO_WM=1 tools/with-display.sh tools/with-weston.sh COMMAND [ARGS...]
set -uo pipefail

[[ -n ${DISPLAY:-} ]] || { echo "with-weston: no X display to run weston on" >&2; exit 1; }
runtime=$(mktemp -d)
chmod 0700 "$runtime"
weston_pid=""
status=1
cleanup() {
    # What weston said helps tell a failed command's input lost on its way through the compositor.
    if [[ $status != 0 && -s $runtime/weston.log ]]; then
        echo "with-weston: weston's log:" >&2
        tail -n 40 "$runtime/weston.log" >&2
    fi
    if [[ -n $weston_pid ]]; then
        kill "$weston_pid" 2>/dev/null
        wait "$weston_pid" 2>/dev/null
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

cat >"$runtime/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff00c000
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
EOF
read -r width height < <(xdotool getdisplaygeometry)
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --config="$runtime/weston.ini" \
    --socket=wayland-test --width="$width" --height="$height" --log="$runtime/weston.log" \
    >/dev/null 2>&1 &
weston_pid=$!
ready=0
for _ in $(seq 300); do
    if [[ -S $runtime/wayland-test ]] && xdotool search --class '^Weston Compositor$' >/dev/null 2>&1; then
        ready=1
        break
    fi
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ $ready != 1 ]]; then
    echo "with-weston: weston did not start" >&2
    exit 1
fi

export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
"$@"
status=$?
exit $status
