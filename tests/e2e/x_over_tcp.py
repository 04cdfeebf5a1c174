# SPDX-License-Identifier: MIT
"""End-to-end: the program over a display that shares no memory with it, reached over TCP as
over ssh -X, drawing the fire into the 1280x800 root window. The fire must burn, and where the
X server can scale pictures itself (RENDER), what the program sends must stay far below whole
pictures every frame (about 200 MB/s at 1280x800).
Usage: x_over_tcp.py CINDROVA [--bounded]   (DISPLAY: an X server that listens on TCP)
  --bounded: check the bytes sent against the bound."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from desktop import Checks, region_mean, screenshot
from x_relay import XRelay

exe = sys.argv[1]
bounded = "--bounded" in sys.argv[2:]
# Over SPAN seconds of burning: at most BOUND bytes, and at least FLOWING, or the fire would have
# stopped being drawn. The bound is generous (bench/x_over_tcp.sh measures the figure): the
# texture's changed rows at 60 frames/s can reach 55 MB, whole pictures send 750 MB and more.
SPAN = 5.0
BOUND = 150e6
FLOWING = 0.5e6
WIDTH, HEIGHT = 1280, 800
checks = Checks()
tmp = tempfile.mkdtemp(prefix="cindrova-tcp-")
shot = os.path.join(tmp, "root.png")


def fire_shown():
    """Whether the fire burns on the screen: the lower third of the middle half bright and red,
    brighter than the top sixth; and what was seen."""
    screenshot(shot)
    low = region_mean(shot, WIDTH // 4, HEIGHT * 2 // 3, WIDTH // 2, HEIGHT // 3 - 4)
    high = region_mean(shot, WIDTH // 4, HEIGHT // 12, WIDTH // 2, HEIGHT // 6)
    ok = low[0] > 0.25 and low[0] > high[0] + 0.1 and low[0] > low[2] + 0.1
    return ok, f"lower {low}, upper {high}"


def wait_fire(timeout=60):
    """fire_shown's answer once the fire burns, or the last one after timeout seconds: a loaded
    machine may take seconds over the first frames."""
    deadline = time.monotonic() + timeout
    while True:
        ok, detail = fire_shown()
        if ok or time.monotonic() > deadline:
            return ok, detail
        time.sleep(0.2)


relay = XRelay(int(os.environ["DISPLAY"].rsplit(":", 1)[1].split(".")[0]))
home = os.path.join(tmp, "home")
os.makedirs(home)
stderr_path = os.path.join(tmp, "stderr.txt")
env = dict(os.environ, HOME=home, DISPLAY=relay.display)
env.pop("XSCREENSAVER_WINDOW", None)
with open(stderr_path, "w") as stderr:
    proc = subprocess.Popen([exe, "--root"], env=env, stdout=subprocess.DEVNULL, stderr=stderr)
try:
    ok, detail = wait_fire()
    checks.check("the fire burns in the root window, drawn over TCP", ok, detail)
    if ok:
        before, start = relay.sent(), time.monotonic()
        time.sleep(SPAN)
        sent = (relay.sent() - before) * SPAN / (time.monotonic() - start)
        checks.check(f"frames are still sent ({sent / 1e6:.1f} MB in {SPAN:.0f} s)",
                     sent > FLOWING)
        if bounded:
            checks.check(f"at most {BOUND / 1e6:.0f} MB sent in {SPAN:.0f} s "
                         f"({sent / 1e6:.1f} MB)", sent < BOUND)
        ok, detail = fire_shown()
        checks.check("the fire still burns", ok, detail)
    checks.check("the program still runs", proc.poll() is None, f"status {proc.poll()}")
finally:
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    relay.close()
with open(stderr_path) as f:
    errors = [line.rstrip() for line in f if "error" in line.lower()]
checks.check("no X error reported", not errors, "; ".join(errors[:3]))
sys.exit(checks.finish())
