# SPDX-License-Identifier: MIT
"""End-to-end: the window where the fire cannot be drawn. Without OpenGL (the toolkit left without
it, a platform that has none, too little address space for the driver) and with 8-bit colour (no
OpenGL visual, no picture format for the processor's pictures) the program says so in one line and
ends with status 1 by itself, instead of staying up black, spinning a core on a frame loop that
never draws.
Usage: undrawable_window.py CINDROVA [--sanitized]"""

import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import Checks, private_display

exe = sys.argv[1]
sanitized = "--sanitized" in sys.argv[2:]
checks = Checks()
home = tempfile.mkdtemp(prefix="cindrova-undrawable-")
# A session has its runtime folder; without it Qt adds a line of its own to stderr.
runtime = tempfile.mkdtemp(prefix="cindrova-xdg-")
# How long the program may take to find out and end; one that is still up then never ends.
BOUND = 30


def env_for(display=None, **extra):
    env = dict(os.environ, HOME=home, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime, **extra)
    env.pop("XSCREENSAVER_WINDOW", None)
    if display is not None:
        env["DISPLAY"] = display
    return env


def cpu_seconds(pid):
    """User and system time the process has used, from /proc."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def refused(name, args, says, env, preexec_fn=None):
    """Ends by itself with status 1 and one line of its own (the graphics stack and the toolkit
    may add complaints of their own); one still up after BOUND seconds is measured, then killed."""
    proc = subprocess.Popen([exe, *args], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, preexec_fn=preexec_fn)
    try:
        _, err = proc.communicate(timeout=BOUND)
        status, detail = proc.returncode, ""
    except subprocess.TimeoutExpired:
        before, start = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(2)
        share = (cpu_seconds(proc.pid) - before) / (time.monotonic() - start)
        proc.kill()
        _, err = proc.communicate()
        status, detail = None, f"still up after {BOUND} s, using {share:.0%} of a core; "
    own = [line for line in err.splitlines() if line.startswith(os.path.basename(exe) + ":")]
    painter = [line for line in err.splitlines() if "QPainter" in line]
    checks.check(f"{name}: status 1 and one line saying so",
                 status == 1 and len(own) == 1 and says in own[0] and not painter,
                 f"{detail}status {status}, {own}, {len(painter)} QPainter lines")


def small_address_space():
    limit = 400 * 1000 * 1000
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


NO_OPENGL = "OpenGL could not be had"
refused("the toolkit without OpenGL, --renderer gl", ["--renderer", "gl"], NO_OPENGL,
        env_for(QT_XCB_GL_INTEGRATION="none"))
# With an X display at hand the offscreen platform draws with GLX; without one it has no OpenGL.
offscreen = env_for(QT_QPA_PLATFORM="offscreen")
offscreen.pop("DISPLAY")
refused("the offscreen platform, --renderer gl", ["--renderer", "gl"], NO_OPENGL, offscreen)
if sanitized:
    print("SKIP 400 MB of address space: the sanitizers reserve far more than that", flush=True)
else:
    refused("400 MB of address space, --renderer gl", ["--renderer", "gl"], NO_OPENGL, env_for(),
            preexec_fn=small_address_space)

# 8 bits a pixel: no visual to draw with OpenGL, and no picture format to paint the processor's
# pictures with (the menu bar has none either).
server, display = private_display("640x480x8")
try:
    refused("8-bit colour, --renderer gl", ["--renderer", "gl"], NO_OPENGL, env_for(display))
    for renderer in ("cpu", "auto"):
        refused(f"8-bit colour, --renderer {renderer}", ["--renderer", renderer], "cannot be shown",
                env_for(display))
finally:
    server.terminate()
    server.wait()

shutil.rmtree(home, ignore_errors=True)
shutil.rmtree(runtime, ignore_errors=True)
sys.exit(checks.finish())
