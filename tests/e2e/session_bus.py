# SPDX-License-Identifier: MIT
"""End-to-end: the program and the session bus. A bus that takes the connection and never answers
(a stopped dbus-daemon, or a socket listened on and never read) costs the window, and the fire drawn
on the root window, a few seconds and one line, and SIGTERM ends either as ever; a SIGTERM while
the program still waits on such a bus ends it at once, saving nothing; with too little memory
for Qt's D-Bus thread it does not hang either. With no bus named it launches none (libdbus would, through dbus-launch, where dbus-x11 is installed), neither for its
window nor as a screen saver's hack.
Usage: session_bus.py CINDROVA [--sanitized]"""

import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

from desktop import Checks, region_mean, run, screenshot, top_level_window, wait_for

exe = sys.argv[1]
# How soon a signal must end the program; a sanitizer build's own teardown takes seconds.
PROMPT = 10.0 if "--sanitized" in sys.argv[2:] else 1.0
# The program gives a bus 3 s to answer; the rest is the start of a window on a loaded machine.
SHOWN_WITHIN = 20.0
checks = Checks()
tmp = tempfile.mkdtemp(prefix="cindrova-bus-")
# A folder for the session's runtime files with no bus in it: Qt says nothing of a missing one.
runtime_dir = tempfile.mkdtemp(prefix="cindrova-xdg-")


@contextlib.contextmanager
def stopped_daemon():
    """A session bus daemon stopped with SIGSTOP: connections queue up, nothing answers."""
    out = run("dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1")
    address, pid = out.split()
    os.kill(int(pid), signal.SIGSTOP)
    try:
        yield address
    finally:
        os.kill(int(pid), signal.SIGCONT)
        os.kill(int(pid), signal.SIGTERM)


@contextlib.contextmanager
def deaf_socket():
    """A socket that is listened on, so connections succeed, and never read."""
    path = os.path.join(tempfile.mkdtemp(dir=tmp), "bus")
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as listener:
        listener.bind(path)
        listener.listen(16)
        yield f"unix:path={path}"


def start(args, address):
    """The program with its own HOME and the given bus address (None: no bus named)."""
    home = tempfile.mkdtemp(dir=tmp)
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime_dir)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("XSCREENSAVER_WINDOW", None)
    if address is not None:
        env["DBUS_SESSION_BUS_ADDRESS"] = address
    stderr = open(os.path.join(home, "stderr.txt"), "w+")
    proc = subprocess.Popen([exe, *args], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
    proc.home, proc.stderr_file = home, stderr
    return proc


def shown(proc, args):
    """Whether the program's window is up: its main window, or as a hack any window of its."""
    if "--root" in args:
        return run("xdotool", "search", "--pid", str(proc.pid), check=False) != ""
    return top_level_window(proc.pid) != ""


def burning(proc, args):
    """Whether the program is up and runs its event loop: shown, and its fire drawn (the first
    frame comes from the loop, which is also what hands a signal to the program's own ending). The
    window opens maximized, the hack fills the root: either way the screen's bottom strip burns."""
    if not shown(proc, args):
        return False
    width, height = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    shot = os.path.join(proc.home, "screen.png")
    screenshot(shot)
    red, _, blue = region_mean(shot, 0, height * 7 // 8, width, height // 8)
    # Fire, not a grey window or the root's weave before it: red well above blue.
    return red > 0.2 and red > blue + 0.15


def end(proc, sig=signal.SIGTERM):
    """Sends the signal: the seconds until the program ended and its status (None, None if not
    within 10 s, when it is killed)."""
    begun = time.monotonic()
    proc.send_signal(sig)
    try:
        status = proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None, None
    return time.monotonic() - begun, status


def stderr_of(proc):
    proc.stderr_file.seek(0)
    return proc.stderr_file.read()


def saved(proc):
    return os.path.exists(os.path.join(proc.home, "." + os.path.basename(exe)))


def bus_processes():
    """dbus-launch and dbus-daemon processes on this display, by process id."""
    found = set()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if name in ("dbus-launch", "dbus-daemon") and \
                b"DISPLAY=" + os.environ["DISPLAY"].encode() in env:
            found.add(f"{pid} {name}")
    return found


def left_of(proc):
    """The processes of the program's run, or of children it forked: they run its executable
    with the HOME the run was given."""
    found = []
    home = b"HOME=" + proc.home.encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if home in f.read().split(b"\0") and os.path.samefile(f"/proc/{pid}/exe", exe):
                    found.append(int(pid))
        except OSError:
            continue
    return found


ROOT = ["--root"]
for bus_name, bus in [("a stopped bus", stopped_daemon), ("a socket never read", deaf_socket)]:
    for mode, args in [("window", []), ("--root", ROOT)]:
        with bus() as address:
            proc = start(args, address)
            try:
                up = wait_for(lambda: burning(proc, args), SHOWN_WITHIN)
                checks.check(f"{bus_name}, {mode}: burning within {SHOWN_WITHIN:.0f} s", up)
                seconds, status = end(proc)
                checks.check(f"{bus_name}, {mode}: SIGTERM ends it cleanly within {PROMPT} s",
                             status == 0 and seconds < PROMPT, f"status {status}, {seconds} s")
                lines = stderr_of(proc).splitlines()
                checks.check(f"{bus_name}, {mode}: one line says so",
                             len(lines) == 1 and "session bus did not answer" in lines[0], lines)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.wait()

# A signal while the program still waits on a silent bus: it ends at once, and writes no settings.
with stopped_daemon() as address:
    proc = start([], address)
    time.sleep(1.0)
    waiting = proc.poll() is None and not shown(proc, [])
    seconds, status = end(proc)
    checks.check(f"SIGTERM while waiting on the bus ends it within {PROMPT} s",
                 waiting and seconds is not None and seconds < PROMPT,
                 f"waiting {waiting}, status {status}, {seconds} s")
    checks.check("and no settings file is written", not saved(proc))
    checks.check("and nothing of it stays behind", wait_for(lambda: left_of(proc) == [], 5),
                 left_of(proc))

# With too little memory for Qt's D-Bus thread (here under 100 MB of address space) every call on
# the bus would wait for it for ever: the program must end by itself, or at SIGTERM, never hang.
# A sanitizer build cannot run under such a limit at all.
if "--sanitized" not in sys.argv[2:]:
    home = tempfile.mkdtemp(dir=tmp)
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime_dir)
    limited = subprocess.Popen(["sh", "-c", 'ulimit -v 100000 && exec "$0"', exe], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    ended_alone = wait_for(lambda: limited.poll() is not None, 5)
    seconds, status = (0.0, limited.returncode) if ended_alone else end(limited)
    checks.check(f"100 MB of address space: it ends by itself or at SIGTERM within {PROMPT} s",
                 status is not None and seconds < PROMPT,
                 f"status {status}, {seconds} s: {limited.stderr.read().strip()!r}")

# No bus named: nothing is launched, and nothing is said.
for mode, args in [("--root", ROOT), ("window", [])]:
    before = bus_processes()
    launched = set()
    proc = start(args, None)
    try:
        checks.check(f"no bus, {mode}: burning",
                     wait_for(lambda: burning(proc, args), SHOWN_WITHIN))
        _, status = end(proc)
        checks.check(f"no bus, {mode}: SIGTERM ends it with status 0", status == 0,
                     f"status {status}")
        launched = bus_processes() - before
        checks.check(f"no bus, {mode}: no bus launched, none left behind", launched == set(),
                     sorted(launched))
        checks.check(f"no bus, {mode}: nothing said", stderr_of(proc) == "", stderr_of(proc))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        # What the program left behind goes with the test, before the next run could find it.
        for leftover in launched:
            os.kill(int(leftover.split()[0]), signal.SIGTERM)
        wait_for(lambda: not bus_processes() & launched, 10)

sys.exit(checks.finish())
