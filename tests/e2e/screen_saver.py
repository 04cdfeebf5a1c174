# SPDX-License-Identifier: MIT
"""End-to-end: the program as a hack of the real xscreensaver. A private ~/.xscreensaver selects
it, xscreensaver-command blanks the screen and ends the saver again. xscreensaver refuses to run
hacks as root, so as root it runs as nobody, with a copy of the program that user can reach.
Usage: screen_saver.py CINDROVA [--sanitized]
  --sanitized: a sanitizer build, whose own teardown at exit can take seconds; the prompt end is
  judged on the release build only, here the hack must just be gone."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import Checks, region_mean, run, screenshot, wait_for

exe = sys.argv[1]
# How soon -deactivate must end the hack. It counts xscreensaver's own handling too, which took
# 1.4 s on two cores shared with two busy processes and two test suites; a hack that ignored the
# signal would stay for good.
PROMPT = 10.0 if "--sanitized" in sys.argv[2:] else 3.0
checks = Checks()
NOBODY = 65534

tmp = tempfile.mkdtemp(prefix="cindrova-saver-")
os.chmod(tmp, 0o755)
bindir = os.path.join(tmp, "bin")
home = os.path.join(tmp, "home")
os.makedirs(bindir)
os.makedirs(home)
hack = os.path.join(bindir, "cindrova")
shutil.copy2(exe, hack)
os.chmod(bindir, 0o755)
os.chmod(hack, 0o755)
with open(os.path.join(home, ".xscreensaver"), "w") as f:
    f.write("mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
            'programs: "Cindrova" cindrova --root \\n\n')

as_user = []
if os.getuid() == 0:
    os.chown(home, NOBODY, NOBODY)
    os.chown(os.path.join(home, ".xscreensaver"), NOBODY, NOBODY)
    as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
env = dict(os.environ, HOME=home, PATH=bindir + ":" + os.environ["PATH"])
env.pop("XSCREENSAVER_WINDOW", None)


def command(*args):
    return subprocess.run(as_user + ["xscreensaver-command", *args], env=env,
                          capture_output=True, text=True, timeout=20)


def hack_pids():
    """The processes running the copy of the program."""
    pids = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                if os.readlink(f"/proc/{pid}/exe") == hack:
                    pids.append(int(pid))
            except OSError:
                pass
    return pids


saver = subprocess.Popen(as_user + ["xscreensaver", "--no-splash"], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
try:
    checks.check("xscreensaver answers",
                 wait_for(lambda: command("-version").returncode == 0, 20))
    result = command("-activate")
    checks.check("xscreensaver-command -activate", result.returncode == 0, result.stderr.strip())
    checks.check("the hack starts", wait_for(lambda: hack_pids() != [], 10))
    screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    path = os.path.join(tmp, "saver.png")
    low = high = (0.0, 0.0, 0.0)

    def burning():
        global low, high
        screenshot(path)
        low = region_mean(path, screen_w // 4, screen_h * 2 // 3, screen_w // 2, screen_h // 3 - 4)
        high = region_mean(path, screen_w // 4, screen_h // 12, screen_w // 2, screen_h // 6)
        return low[0] > 0.25 and low[0] > high[0] + 0.1

    # A busy machine may take a while to show the first frames on the saver's window.
    checks.check("the fire burns on the blanked screen", wait_for(burning, 30),
                 f"lower {low}, upper {high}")

    pids = hack_pids()
    result = command("-deactivate")
    start = time.monotonic()
    gone = wait_for(lambda: not any(pid in hack_pids() for pid in pids), PROMPT + 4.0)
    seconds = time.monotonic() - start
    print(f"hack gone {seconds:.3f} s after -deactivate", flush=True)
    checks.check(f"-deactivate ends the hack within {PROMPT} s", gone and seconds < PROMPT,
                 f"{seconds:.3f} s")
    checks.check("the hack wrote no settings file", not os.path.exists(os.path.join(home, ".cindrova")))
finally:
    saver.terminate()
    try:
        saver.wait(10)
    except subprocess.TimeoutExpired:
        saver.kill()
        saver.wait()
    for pid in hack_pids():
        os.kill(pid, 9)
    shutil.rmtree(tmp, ignore_errors=True)

sys.exit(checks.finish())
