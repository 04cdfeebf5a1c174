# SPDX-License-Identifier: MIT
"""End-to-end: the windows a hack is told to draw into, good and bad. A settings app's preview adds
--window-id to --root; the root window named by its id is drawn on as --root draws on it; a window
that cannot hold the fire (InputOnly, on another screen) or a display without OpenGL ends the
program at once with one line and status 1, instead of an X error and a program that runs on
drawing nothing; a window of another visual (32-bit ARGB) or depth (16-bit) gets the fire drawn
into it, and where neither OpenGL nor the processor's pictures can be shown (8-bit colour) the
program says so and ends.
Usage: hack_targets.py CINDROVA HOST_WINDOW"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import Checks, private_display, region_mean, run, screenshot, wait_for

exe, host_exe = sys.argv[1], sys.argv[2]
checks = Checks()
shots = tempfile.mkdtemp(prefix="cindrova-targets-")
HOST_X, HOST_Y, HOST_W, HOST_H = 100, 80, 400, 300


# A session has its runtime folder; without it Qt adds a line of its own to stderr.
runtime = tempfile.mkdtemp(prefix="cindrova-xdg-")


def env_for(display=None, **extra):
    env = dict(os.environ, HOME=shots, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime, **extra)
    env.pop("XSCREENSAVER_WINDOW", None)
    if display is not None:
        env["DISPLAY"] = display
    return env


def host(*args, display=None):
    """A window of another program; its process and its id."""
    proc = subprocess.Popen([host_exe, str(HOST_X), str(HOST_Y), str(HOST_W), str(HOST_H), *args],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                            env=env_for(display))
    return proc, int(proc.stdout.readline())


def end(proc):
    if proc.poll() is None:
        if proc.stdin:
            proc.stdin.close()
        proc.terminate()
        proc.wait()


def refused(name, args, says, env=None, own_lines=False):
    """The program, asked to draw where it cannot, ends by itself with status 1 and one line. With
    own_lines, only the program's own lines count: the graphics stack prints its own complaints."""
    try:
        result = subprocess.run([exe, *args], env=env or env_for(), capture_output=True, text=True,
                                timeout=20)
        status, lines = result.returncode, result.stderr.splitlines()
    except subprocess.TimeoutExpired as e:
        status, lines = None, (e.stderr or b"").decode(errors="replace").splitlines()
    if own_lines:
        lines = [line for line in lines if line.startswith(os.path.basename(exe) + ":")]
    checks.check(f"{name}: status 1 and one line saying so",
                 status == 1 and len(lines) == 1 and says in lines[0], f"status {status}, {lines}")


def fire_in_host(path):
    low = region_mean(path, HOST_X + HOST_W // 4, HOST_Y + HOST_H * 2 // 3, HOST_W // 2,
                      HOST_H // 3 - 4)
    high = region_mean(path, HOST_X + HOST_W // 4, HOST_Y + HOST_H // 12, HOST_W // 2, HOST_H // 6)
    return low[0] > 0.25 and low[0] > high[0] + 0.1, f"lower {low}, upper {high}"


def managed_windows():
    """The windows the window manager manages (it lists its clients on the root window)."""
    return run("xprop", "-root", "_NET_CLIENT_LIST", check=False)


# What a screen saver's settings app runs for its preview: the saver's --root, with the preview
# pane's --window-id appended (and the saver's own window possibly named in the environment).
proc, wid = host()
preview = subprocess.Popen([exe, "--root", "--window-id", hex(wid)],
                           env=env_for(XSCREENSAVER_WINDOW="0x1fffff01"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
try:
    time.sleep(4.0)
    checks.check("--root --window-id: it runs", preview.poll() is None,
                 f"status {preview.poll()}: {preview.stderr.read() if preview.poll() is not None else ''}")
    path = os.path.join(shots, "preview.png")
    screenshot(path)
    ok, detail = fire_in_host(path)
    checks.check("--root --window-id: the fire burns in the window named by --window-id", ok, detail)
finally:
    preview.kill()
    preview.wait()
    end(proc)

# The root window's own id: drawn on as --root does it, not as a window the window manager frames.
root_id = int(run("xwininfo", "-root").split("Window id: ")[1].split()[0], 16)
before = managed_windows()
on_root = subprocess.Popen([exe, "--window-id", hex(root_id)], env=env_for(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    time.sleep(4.0)
    screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    path = os.path.join(shots, "root.png")
    screenshot(path)
    low = region_mean(path, screen_w // 4, screen_h * 3 // 4, screen_w // 2, screen_h // 4 - 4)
    checks.check("--window-id <root>: the fire burns on the root window", low[0] > 0.25,
                 f"lower {low}")
    checks.check("--window-id <root>: no window for the window manager to frame",
                 managed_windows() == before, managed_windows())
    start = time.monotonic()
    on_root.send_signal(signal.SIGTERM)
    status = on_root.wait(10)
    checks.check("--window-id <root>: SIGTERM ends it", status == 0, f"status {status}")
finally:
    if on_root.poll() is None:
        on_root.kill()
        on_root.wait()

def burns(name, args, env=None):
    """The program, asked to draw into a window it can draw into, runs on with the fire burning
    there, and ends cleanly on SIGTERM with no X error on the way."""
    env = env or env_for()
    proc = subprocess.Popen([exe, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        time.sleep(4.0)
        running = proc.poll() is None
        path = os.path.join(shots, name.replace(" ", "-") + ".png")
        subprocess.run(["import", "-window", "root", path], env=env, check=True)
        ok, detail = fire_in_host(path)
        checks.check(f"{name}: the fire burns in it", running and ok,
                     detail if running else f"ended with status {proc.poll()}")
        proc.send_signal(signal.SIGTERM)
        status = proc.wait(10)
        errors = [line for line in proc.stderr.read().splitlines() if "XCB error" in line]
        checks.check(f"{name}: SIGTERM ends it cleanly, no X errors", status == 0 and errors == [],
                     f"status {status}, {errors}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


# Windows of the kinds a screen saver or another program may hand over: the program draws into any
# window that can show pixels, whatever its visual and depth, and refuses one that cannot.
HOST_CASES = [
    # name, the host window's kind, --renderer, what the refusal says (None: it burns there)
    ("an InputOnly window", "input-only", None, "input only"),
    ("a window of the 32-bit ARGB visual, drawn with OpenGL", "argb", "gl", None),
    ("a window of the 32-bit ARGB visual, drawn by the processor", "argb", "cpu", None),
]
for name, kind, renderer, says in HOST_CASES:
    proc, wid = host(kind)
    args = ["--window-id", hex(wid)] + (["--renderer", renderer] if renderer else [])
    try:
        if says is None:
            burns(name, args)
        else:
            refused(name, args, says)
    finally:
        end(proc)


# A window on the second screen of a display, the program on the first.
server, display = private_display("640x480x24", "640x480x24")
try:
    proc, wid = host(display=display + ".1")
    try:
        refused("a window on another screen", ["--window-id", hex(wid)], "another screen",
                env=env_for(display + ".0"))
    finally:
        end(proc)
finally:
    server.terminate()
    server.wait()

# A display where OpenGL cannot be had: 8 bits a pixel offers no visual to draw with, and the
# toolkit has no picture format to paint the processor's pictures with. Told to draw with OpenGL,
# or left to draw with the processor, the program says so.
server, display = private_display("640x480x8")
try:
    refused("--root --renderer gl without OpenGL", ["--root", "--renderer", "gl"],
            "OpenGL could not be had", env=env_for(display), own_lines=True)
    proc, wid = host(display=display)
    try:
        for renderer in ("cpu", "auto"):
            refused(f"8-bit colour, --renderer {renderer}",
                    ["--window-id", hex(wid), "--renderer", renderer], "cannot be shown",
                    env=env_for(display), own_lines=True)
    finally:
        end(proc)
finally:
    server.terminate()
    server.wait()

# 16 bits a pixel: the processor's pictures go through the toolkit, which paints them there.
server, display = private_display("640x480x16")
try:
    proc, wid = host(display=display)
    try:
        burns("16-bit colour, --renderer cpu", ["--window-id", hex(wid), "--renderer", "cpu"],
              env=env_for(display))
    finally:
        end(proc)
finally:
    server.terminate()
    server.wait()

shutil.rmtree(shots, ignore_errors=True)
shutil.rmtree(runtime, ignore_errors=True)
sys.exit(checks.finish())
