#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command where a GNOME session of its own can come up: in its own process and mount
# namespaces, with a private system bus (empty, so GNOME Shell takes its built-in login manager
# rather than the machine's), a private session bus and a private runtime folder. The command starts
# the session itself (tests/e2e/gnome_session.py). Whatever the command leaves running ends with it:
# the namespace's first process is this script, and the kernel stops every process in the namespace
# once it has gone, also when the test is killed.
# Usage: tools/with-gnome.sh COMMAND [ARGS...]
set -uo pipefail

if [[ ${CINDROVA_IN_GNOME_NAMESPACE:-} != 1 ]]; then
    # Namespaces of one's own need root (as CI runs); elsewhere the lane is skipped, and says so.
    if ! unshare --pid --fork --mount --propagation private true 2>/dev/null; then
        echo "with-gnome: no namespaces of its own can be made here (not root?): skipped" >&2
        exit 77
    fi
    exec env CINDROVA_IN_GNOME_NAMESPACE=1 unshare --pid --fork --kill-child --mount \
        --propagation private --mount-proc "$0" "$@"
fi
unset CINDROVA_IN_GNOME_NAMESPACE

# Everything the session writes lives in memory of the namespace's own, gone with it even when
# the test is killed.
runtime=$(mktemp -d)
mount -t tmpfs -o mode=0700 tmpfs "$runtime" || exit 1
mkdir "$runtime/tmp"
export TMPDIR=$runtime/tmp
cleanup() {
    umount --lazy "$runtime" 2>/dev/null
    rmdir "$runtime"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# GNOME Shell reads /run/systemd to tell whether systemd-logind runs; a bus without it then fails
# its scripts. Empty folders there and a system bus that offers nothing give a session of its own.
mount -t tmpfs tmpfs /run/systemd || exit 1
mount -t tmpfs tmpfs /run/dbus || exit 1
dbus-daemon --system --fork --nopidfile || exit 1

export XDG_RUNTIME_DIR=$runtime HOME=$runtime/home XDG_CONFIG_HOME=$runtime/home/.config
mkdir -p "$HOME"
dbus-run-session -- "$@"
