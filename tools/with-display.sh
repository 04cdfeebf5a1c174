#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X server (Xvfb) with a window manager (openbox) and a private session
# bus, all stopped again when the command ends, whatever its outcome. Mesa's llvmpipe gives it real
# OpenGL.
# Usage: tools/with-display.sh COMMAND [ARGS...]
#   SCREEN_SIZE=WxH overrides 1280x800; NO_WM=1 leaves out the window manager; X_TCP=1 has the
#   X server listen on TCP too (port 6000 + the display's number), as a remote display does;
#   XVFB_ARGS adds arguments to the X server's (e.g. "-extension MIT-SHM").
set -uo pipefail

size=${SCREEN_SIZE:-1280x800}
fdfile=$(mktemp)
# Xvfb picks a free display number itself and writes it to the file: no race between
# several of these scripts starting at once.
tcp=(-nolisten tcp)
[[ ${X_TCP:-0} == 1 ]] && tcp=(-listen tcp)
# XVFB_ARGS is split into words on purpose.
extra=(${XVFB_ARGS:-})
# -noreset: without a window manager nothing holds a connection between two clients, and an X
# server that resets when its last client leaves can refuse the next one meanwhile (seen: the
# program's "could not connect" right after xdotool had read the screen, beside busy processes).
Xvfb -displayfd 3 -screen 0 "${size}x24" "${tcp[@]}" +extension GLX -noreset "${extra[@]}" 3>"$fdfile" \
    >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
status=1
cleanup() {
    if [[ -n $wm_pid ]]; then
        # A failed command's windows may have gone unmanaged: what the window manager said helps.
        if [[ $status != 0 && -s $wmlog ]]; then
            echo "with-display: the window manager on $DISPLAY printed:" >&2
            cat "$wmlog" >&2
        fi
        local wm_children
        wm_children=$(pgrep -P "$wm_pid")
        kill "$wm_pid" $wm_children 2>/dev/null
        rm -f "$wmlog" "$wmready"
    fi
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

# The window manager runs under a keeper that starts it again should it ever die, so that a test
# never goes on with unmanaged windows; what it printed before dying goes to stderr.
# openbox claims the screen (and names itself on the root window) before it has finished starting:
# a window mapped in between can have its map request read off the connection then and left
# unanswered until some later event wakes openbox (seen: a first dialog never shown for 40 s). Its
# --startup command runs once it manages windows, so the command waits for that.
keep_wm() {
    for _ in 1 2 3 4 5; do
        openbox --sm-disable --startup "touch $wmready" >"$wmlog" 2>&1
        echo "with-display: the window manager on $DISPLAY stopped; starting it again:" >&2
        cat "$wmlog" >&2
        sleep 0.2
    done
}
if [[ ${NO_WM:-0} != 1 ]]; then
    wmlog=$(mktemp)
    wmready=$(mktemp -u)
    keep_wm &
    wm_pid=$!
    for _ in $(seq 600); do
        [[ -e $wmready ]] && break
        sleep 0.05
    done
    if [[ ! -e $wmready ]]; then
        echo "with-display: openbox did not finish starting on $DISPLAY within 30 s" >&2
        exit 1
    fi
fi
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# The command has a session bus of its own, as a desktop session has, which ends with it. Without
# one, what asks for the bus (Qt's accessibility bridge, GTK) would have libdbus launch one through
# dbus-launch wherever dbus-x11 is installed: an unmapped window of its own on the display and
# a daemon that outlives the test. Tests that need another bus name their own.
dbus-run-session -- "$@"
status=$?
exit $status
