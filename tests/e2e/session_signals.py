# SPDX-License-Identifier: MIT
"""End-to-end: the program started the ways a desktop session starts it, and ended the ways a
session ends it. No display, or one that is gone: one line and status 1. A Wayland-only session
still gets its window, and there drawing into another window is refused with a reason. SIGHUP saves
as SIGTERM does, and so does a SIGPIPE that another process sends; writing into a pipe that nobody
reads does not end it; a SIGINT the program was started with ignored stays ignored; the end after a
signal is prompt even at one frame a second while the window system keeps asking for paints.
Usage: session_signals.py CINDROVA HOST_WINDOW [--sanitized]"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from desktop import Checks, region_mean, run, wait_for

exe, host_exe = sys.argv[1], sys.argv[2]
# How soon a signal must end the program; a sanitizer build's own teardown takes seconds.
PROMPT = 10.0 if "--sanitized" in sys.argv[3:] else 0.5
checks = Checks()
tmp = tempfile.mkdtemp(prefix="cindrova-session-")


def home(name):
    path = os.path.join(tmp, name)
    os.makedirs(path, exist_ok=True)
    return path


# A session has its runtime folder; without it Qt adds a line of its own to stderr.
runtime_dir = tempfile.mkdtemp(prefix="cindrova-xdg-")


def env_for(home_dir, **extra):
    env = dict(os.environ, HOME=home_dir, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime_dir,
               **extra)
    env.pop("XSCREENSAVER_WINDOW", None)
    return env


def settings_of(home_dir):
    return os.path.join(home_dir, "." + os.path.basename(exe))


def window_of(proc, timeout=30):
    found = ""
    deadline = time.monotonic() + timeout
    while not found and time.monotonic() < deadline and proc.poll() is None:
        found = run("xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), "--name",
                    "^Cindrova$", check=False)
        time.sleep(0.2)
    return found


def one_line_exit(name, env, says, args=()):
    try:
        result = subprocess.run([exe, *args], env=env, capture_output=True, text=True, timeout=20)
        status, lines = result.returncode, result.stderr.splitlines()
    except subprocess.TimeoutExpired:
        status, lines = None, []
    checks.check(f"{name}: status 1 and one line", status == 1 and len(lines) == 1
                 and says in lines[0], f"status {status}, {lines}")


# No display at all, and a display whose X server is not there (or went away).
bare = env_for(home("bare"))
for variable in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
    bare.pop(variable, None)
one_line_exit("no DISPLAY", bare, "cannot open a display")
gone = dict(bare, DISPLAY=":4093")
one_line_exit("an X server that is not there", gone, "cannot open a display")


def weston():
    """A Wayland-only session: weston without any X server, its socket, and its runtime folder."""
    if shutil.which("weston") is None:
        return None, None
    runtime = tempfile.mkdtemp(prefix="cindrova-xdg-")
    os.chmod(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)
    server = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=wl-session",
                               "--idle-time=0"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    if not wait_for(lambda: os.path.exists(os.path.join(runtime, "wl-session")), 20):
        server.kill()
        server.wait()
        return None, None
    return server, runtime


# A Wayland-only session (Qt's Wayland platform needed): the window opens, a signal saves; drawing
# into another window is refused with the reason.
have_wayland = any(os.path.exists(os.path.join(d, "libqwayland-generic.so"))
                   for d in ("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms",
                             "/usr/lib/aarch64-linux-gnu/qt6/plugins/platforms"))
server, runtime = weston() if have_wayland else (None, None)
if server is None:
    print("SKIP the Wayland-only session: "
          + ("weston did not start" if have_wayland else "Qt's Wayland platform is not installed"),
          flush=True)
else:
    try:
        wayland = dict(bare, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wl-session",
                       XDG_SESSION_TYPE="wayland")
        wl_home = home("wayland")
        wayland["HOME"] = wl_home
        # No screen to look at: the sound, which opens with the first frame drawn, tells that the
        # window is up and burning.
        wav = os.path.join(runtime, "out.wav")
        conf = os.path.join(runtime, "alsoft.conf")
        with open(conf, "w") as f:
            f.write(f"[general]\ndrivers=wave\n[wave]\nfile={wav}\n")
        wayland["ALSOFT_CONF"] = conf
        wayland.pop("ALSOFT_DRIVERS", None)
        proc = subprocess.Popen([exe], env=wayland, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        drawn = wait_for(lambda: proc.poll() is not None or (os.path.exists(wav)
                                                            and os.path.getsize(wav) > 4096), 30)
        checks.check("Wayland only: the window draws its first frame", drawn and proc.poll() is None,
                     f"status {proc.poll()}")
        alive = proc.poll() is None
        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            status = proc.wait()
        checks.check("Wayland only: the window runs until SIGTERM, which ends it with status 0",
                     alive and status == 0, f"alive {alive}, status {status}: {proc.stderr.read()!r}")
        checks.check("Wayland only: and the settings are saved",
                     os.path.exists(settings_of(wl_home)))
        for args in (["--root"], ["--window-id", "0x400007"]):
            one_line_exit(f"Wayland only, {' '.join(args)}", wayland, "needs X11", args)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(runtime, ignore_errors=True)

# SIGHUP, as a terminal that closes sends it, and SIGPIPE sent by another process (`kill -PIPE`):
# the window closes as Quit does, saving.
for name, sig in [("SIGHUP", signal.SIGHUP), ("SIGPIPE", signal.SIGPIPE)]:
    sig_home = home(name.lower())
    proc = subprocess.Popen([exe], env=env_for(sig_home), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        shown = bool(window_of(proc))
        proc.send_signal(sig)
        try:
            status = proc.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        checks.check(f"{name} ends it with status 0", shown and status == 0, f"status {status}")
        checks.check(f"{name} saves the settings as SIGTERM does",
                     os.path.exists(settings_of(sig_home)))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()

# Its stderr a pipe that nobody reads any more (`cindrova 2>&1 | head -c 1`): the lines it writes
# there are lost, and it burns on. A stored value that is no number makes it write a line before
# its window is made, and no sound device another with the first frame.
closed_home = home("closed-stderr")
with open(settings_of(closed_home), "w") as settings:
    settings.write("[TApplication.FormSettings]\nTrackBarFlameWidth_Position=abc\n")
reader, writer = os.pipe()
os.close(reader)
proc = subprocess.Popen([exe, "--width", "66"],
                        env=dict(env_for(closed_home), ALSOFT_DRIVERS="no-such-driver"),
                        stdout=writer, stderr=writer)
os.close(writer)
try:
    shown = bool(window_of(proc))
    checks.check("stderr into a closed pipe: the window still comes up", shown,
                 f"status {proc.poll()}")
    proc.send_signal(signal.SIGTERM)
    try:
        status = proc.wait(10)
    except subprocess.TimeoutExpired:
        status = None
    saved = open(settings_of(closed_home)).read() if os.path.exists(settings_of(closed_home)) else ""
    checks.check("stderr into a closed pipe: SIGTERM ends it with status 0, saving the width",
                 status == 0 and "TrackBarFlameWidth_Position=66" in saved,
                 f"status {status}, {saved!r}")
finally:
    if proc.poll() is None:
        proc.kill()
        proc.wait()

# A background job of a non-interactive shell starts with SIGINT ignored; so it stays.
int_home = home("int")
proc = subprocess.Popen(["sh", "-c", 'trap "" INT; exec "$0"', exe], env=env_for(int_home),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    shown = bool(window_of(proc))
    proc.send_signal(signal.SIGINT)
    time.sleep(1.5)  # long enough for a SIGINT obeyed to have ended it
    checks.check("a SIGINT inherited as ignored is ignored", shown and proc.poll() is None,
                 f"status {proc.poll()}")
    proc.send_signal(signal.SIGTERM)
    try:
        status = proc.wait(10)
    except subprocess.TimeoutExpired:
        status = None
    checks.check("SIGTERM still ends it, saving", status == 0
                 and os.path.exists(settings_of(int_home)), f"status {status}")
finally:
    if proc.poll() is None:
        proc.kill()
        proc.wait()

# One frame a second, in a window that the window system keeps asking to paint (covered and
# uncovered every tenth of a second): SIGTERM still ends it at once.
HOST = (100, 80, 320, 240)


def lit(window):
    """Whether the lower third of the window shows the fire's red."""
    path = os.path.join(tmp, "slow.png")
    run("import", "-window", str(window), path)
    return region_mean(path, 0, HOST[3] * 2 // 3, HOST[2], HOST[3] // 3)[0] > 0.1

worst = 0.0
for attempt in range(3):
    host = subprocess.Popen([host_exe, *(str(v) for v in HOST)], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, text=True)
    wid = int(host.stdout.readline())
    hack = subprocess.Popen([exe, "--window-id", hex(wid), "--max-fps", "1"],
                            env=env_for(home("slow")), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    stop = threading.Event()

    def expose():
        while not stop.is_set():
            for command in ("cover", "uncover"):
                host.stdin.write(command + "\n")
                host.stdin.flush()
                host.stdout.readline()
                time.sleep(0.05)

    try:
        if not wait_for(lambda: lit(wid), 30):
            raise RuntimeError("the hack drew no fire into the host window within 30 s")
        flicker = threading.Thread(target=expose)
        flicker.start()
        # Each attempt's signal falls at another point between two frames, a second apart.
        time.sleep(1.7 + 0.3 * attempt)
        start = time.monotonic()
        hack.send_signal(signal.SIGTERM)
        try:
            hack.wait(10)
            worst = max(worst, time.monotonic() - start)
        except subprocess.TimeoutExpired:
            worst = float("inf")
        stop.set()
        flicker.join()
    finally:
        stop.set()
        if hack.poll() is None:
            hack.kill()
            hack.wait()
        host.stdin.close()
        host.wait()
print(f"slowest end after SIGTERM at --max-fps 1: {worst:.3f} s", flush=True)
checks.check(f"at --max-fps 1, amid paints, SIGTERM ends it within {PROMPT} s", worst < PROMPT,
             f"{worst:.3f} s")

shutil.rmtree(tmp, ignore_errors=True)
shutil.rmtree(runtime_dir, ignore_errors=True)
sys.exit(checks.finish())
