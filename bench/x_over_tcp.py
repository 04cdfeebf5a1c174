# SPDX-License-Identifier: MIT
"""The fire drawn into the root window over TCP, as over ssh -X, through a relay that counts the
bytes the program sends: for each renderer, MB/s sent, frames/s, and the CPU of the program and of
the X server in percent of one core; the medians over alternated rounds, then the targets.
Usage: x_over_tcp.py FRAME_BENCH ROUNDS SECONDS LATENCY_MS   (DISPLAY: an X server that listens on TCP, the
child of this process's grandparent, as tools/with-display.sh starts it)"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_relay import XRelay  # noqa: E402

bench, rounds, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
latency = float(sys.argv[4])
hz = os.sysconf("SC_CLK_TCK")
# The flame grows for its first seconds, sending less, and a network's latency makes the start
# slower: the bytes and the X server's CPU are taken over SECONDS from WARM_UP seconds after the
# start, inside the stretch over which window_frame_bench counts frames (it starts a second after
# its window is shown and runs EXTRA seconds longer).
WARM_UP, EXTRA = 4.0, 3.5


def parent(pid):
    with open(f"/proc/{pid}/stat") as f:
        return int(f.read().rsplit(")", 1)[1].split()[1])


def x_server():
    keeper = parent(parent(os.getpid()))
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/comm") as f:
                    if f.read().strip() == "Xvfb" and parent(int(pid)) == keeper:
                        return int(pid)
            except OSError:
                pass
    raise RuntimeError("no Xvfb started by tools/with-display.sh")


def ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def run(relay, server, renderer):
    """One run: MB/s sent, frames/s, the program's CPU % and the X server's."""
    env = dict(os.environ, DISPLAY=relay.display)
    proc = subprocess.Popen([bench, "1280", "800", str(seconds + EXTRA), "-1", "root", renderer],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(WARM_UP)
    sent, x0, start = relay.sent(), ticks(server), time.monotonic()
    time.sleep(seconds)
    span = time.monotonic() - start
    sent, x_cpu = relay.sent() - sent, (ticks(server) - x0) / hz / span
    out = proc.communicate()[0].split()
    fps, cpu = (float(out[0]), float(out[1])) if len(out) >= 2 else (0.0, 0.0)
    return sent / 1e6 / span, fps, cpu, 100 * x_cpu


server = x_server()
relay = XRelay(int(os.environ["DISPLAY"].rsplit(":", 1)[1].split(".")[0]), latency / 1000)
renderers = ("cpu", "gl")
results = {r: [] for r in renderers}
for _ in range(rounds):
    for renderer in renderers:
        results[renderer].append(run(relay, server, renderer))
relay.close()

print(f"== 1280x800 over TCP, no shared memory, {latency:.0f} ms each way "
      f"(rounds: {rounds} x {seconds:.0f}s)")
print(f"{'':10} {'MB/s':>8} {'frames/s':>9} {'CPU %':>7} {'X CPU %':>8}")
medians = {}
for renderer in renderers:
    columns = list(zip(*results[renderer]))
    medians[renderer] = [statistics.median(c) for c in columns]
    rounds_text = "; ".join(" ".join(f"{v:.1f}" for v in r) for r in results[renderer])
    print(f"{renderer:10} {medians[renderer][0]:8.1f} {medians[renderer][1]:9.1f} "
          f"{medians[renderer][2]:7.1f} {medians[renderer][3]:8.1f}   rounds: {rounds_text}")
mb, fps = medians["cpu"][0], medians["cpu"][1]
print(f"cpu renderer: {mb:.1f} MB/s sent (target <= 20), {fps:.1f} frames/s (target >= 30)")
print(f"gl renderer: {medians['gl'][0]:.1f} MB/s sent (whole frames from Mesa's software "
      "OpenGL; no target)")
