#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command in a session of KDE's compositor and window manager, KWin, with a session bus of
# its own, all stopped again when the command ends, whatever its outcome:
#   wayland: kwin_wayland on a virtual output of 1280x800 (no display of the caller's is needed);
#   x11:     kwin_x11 as the window manager of the caller's X display (tools/with-display.sh with
#            NO_WM=1).
# KWin's own configuration starts afresh in a private folder; KDE's power manager (PowerDevil)
# runs in the session too. The command finds KWIN_PID (the compositor's process, to stall it),
# KWIN_LOG (what KWin prints, its scripts' print() among it), the session's XDG_* folders, and on
# Wayland WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland.
# Usage: tools/with-kwin.sh wayland|x11 COMMAND [ARGS...]
set -uo pipefail

mode=${1:-}
if [[ $mode != wayland && $mode != x11 ]]; then
    echo "usage: with-kwin.sh wayland|x11 COMMAND" >&2
    exit 1
fi
# A session bus of its own, which KWin serves and which ends with the command, and a folder of the
# session's own (its runtime, configuration and data), removed once the bus has gone: what the bus
# started on demand (the desktop portal, its document store with a mount in the folder) ends then.
if [[ -z ${WITH_KWIN_RUNTIME:-} ]]; then
    runtime=$(mktemp -d)
    chmod 0700 "$runtime"
    WITH_KWIN_RUNTIME=$runtime dbus-run-session -- "$0" "$@" &
    session=$!
    trap 'kill "$session" 2>/dev/null' INT TERM
    wait "$session"
    status=$?
    while kill -0 "$session" 2>/dev/null; do
        wait "$session"
        status=$?
    done
    for _ in $(seq 100); do
        rm -rf "$runtime" 2>/dev/null && break
        sleep 0.1
    done
    exit $status
fi
runtime=$WITH_KWIN_RUNTIME
unset WITH_KWIN_RUNTIME
shift
if [[ $mode == x11 && -z ${DISPLAY:-} ]]; then
    echo "with-kwin: no X display for kwin_x11" >&2
    exit 1
fi

kwin_pid=""
powerdevil_pid=""
status=1
cleanup() {
    if [[ $status != 0 && -s $runtime/kwin.log ]]; then
        echo "with-kwin: KWin's log:" >&2
        tail -n 40 "$runtime/kwin.log" >&2
    fi
    if [[ -n $powerdevil_pid ]]; then
        kill "$powerdevil_pid" 2>/dev/null
        wait "$powerdevil_pid" 2>/dev/null
    fi
    if [[ -n $kwin_pid ]]; then
        kill "$kwin_pid" 2>/dev/null
        wait "$kwin_pid" 2>/dev/null
    fi
}
trap cleanup EXIT INT TERM

mkdir -p "$runtime/config" "$runtime/data" "$runtime/bin"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config XDG_DATA_HOME=$runtime/data \
    XDG_CACHE_HOME=$runtime/cache
export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_SESSION_TYPE=$mode
# Input from the tests' own fake-input client and screenshots through D-Bus, which a desktop
# grants only to programs it knows.
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
# Wait until KWin's D-Bus interface (its scripting and screenshots) answers.
kwin_answers() {
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
}
if [[ $mode == wayland ]]; then
    # The installed binary carries a file capability that exec refuses in a container; a copy
    # without it runs, and must keep its name: KWin loads its platform plugin only into a
    # kwin_wayland.
    cp /usr/bin/kwin_wayland "$runtime/bin/kwin_wayland"
    QT_QPA_PLATFORM="" env -u DISPLAY -u WAYLAND_DISPLAY \
        "$runtime/bin/kwin_wayland" --virtual --width 1280 --height 800 --socket wayland-kwin \
        >"$runtime/kwin.log" 2>&1 &
    kwin_pid=$!
    ready() { [[ -S $runtime/wayland-kwin ]] && kwin_answers; }
else
    QT_QPA_PLATFORM=xcb kwin_x11 --replace >"$runtime/kwin.log" 2>&1 &
    kwin_pid=$!
    ready() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && kwin_answers
    }
fi
started=0
for _ in $(seq 300); do
    if ready; then
        started=1
        break
    fi
    kill -0 "$kwin_pid" 2>/dev/null || break
    sleep 0.1
done
if [[ $started != 1 ]]; then
    echo "with-kwin: KWin did not start ($mode)" >&2
    exit 1
fi

export KWIN_PID=$kwin_pid KWIN_LOG=$runtime/kwin.log
if [[ $mode == wayland ]]; then
    unset DISPLAY
    export WAYLAND_DISPLAY=wayland-kwin QT_QPA_PLATFORM=wayland
else
    export QT_QPA_PLATFORM=xcb
fi
# What the bus starts on demand (the desktop portal and KDE's backend of it) belongs to this
# session too.
dbus-update-activation-environment XDG_CURRENT_DESKTOP KDE_SESSION_VERSION XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME QT_QPA_PLATFORM \
    ${DISPLAY:+DISPLAY} ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY} || exit 1
# KDE's power manager, which dims and blanks the screen unless a program holds it off: what the
# desktop portal hands a program's request to on KDE.
/usr/lib/x86_64-linux-gnu/libexec/org_kde_powerdevil >"$runtime/powerdevil.log" 2>&1 &
powerdevil_pid=$!
policy_agent_answers() {
    dbus-send --session --print-reply --dest=org.kde.Solid.PowerManagement \
        /org/kde/Solid/PowerManagement/PolicyAgent \
        org.kde.Solid.PowerManagement.PolicyAgent.ListInhibitions >/dev/null 2>&1
}
for _ in $(seq 300); do
    policy_agent_answers && break
    kill -0 "$powerdevil_pid" 2>/dev/null || break
    sleep 0.1
done
if ! policy_agent_answers; then
    echo "with-kwin: KDE's power manager did not start" >&2
    tail -n 20 "$runtime/powerdevil.log" >&2
    exit 1
fi
"$@"
status=$?
exit $status
