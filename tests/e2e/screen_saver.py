# SPDX-License-Identifier: MIT
"""End-to-end: the program as a hack of the real xscreensaver. A private ~/.xscreensaver selects
it, with each renderer in turn, and xscreensaver-command blanks the screen and ends the saver
again, several times: each end is quiet. xscreensaver refuses to run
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
# Each renderer through several blankings: an ordinary end (SIGTERM, then the saver's window
# destroyed) must be quiet every time, and the window's end can come before the signal is read.
RENDERERS = ("gl", "cpu")
CYCLES = 5


def select_hack(renderer):
    with open(os.path.join(home, ".xscreensaver"), "w") as f:
        f.write("mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                f'programs: "Cindrova" cindrova --root --renderer {renderer} \\n\n')


select_hack(RENDERERS[0])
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


def start_saver():
    """xscreensaver with its log in a file, which the hacks' stderr goes to as well."""
    log = open(os.path.join(tmp, "saver.log"), "w+")
    return subprocess.Popen(as_user + ["xscreensaver", "--no-splash"], env=env,
                            stdout=subprocess.DEVNULL, stderr=log, text=True), log


def hack_said(log):
    """The lines the hack wrote on the saver's stderr."""
    log.seek(0)
    return [line for line in log.read().splitlines() if line.startswith("cindrova:")]


screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
path = os.path.join(tmp, "saver.png")
low = high = (0.0, 0.0, 0.0)


def burning():
    global low, high
    screenshot(path)
    low = region_mean(path, screen_w // 4, screen_h * 2 // 3, screen_w // 2, screen_h // 3 - 4)
    high = region_mean(path, screen_w // 4, screen_h // 12, screen_w // 2, screen_h // 6)
    return low[0] > 0.25 and low[0] > high[0] + 0.1


def blank_once(name):
    """Blanks the screen until the fire burns, ends the saver again; whether all went well."""
    result = command("-activate")
    if not checks.check(f"{name}: xscreensaver-command -activate", result.returncode == 0,
                        result.stderr.strip()):
        return False
    if not checks.check(f"{name}: the hack starts", wait_for(lambda: hack_pids() != [], 10)):
        return False
    # A busy machine may take a while to show the first frames on the saver's window.
    if not checks.check(f"{name}: the fire burns on the blanked screen", wait_for(burning, 30),
                        f"lower {low}, upper {high}"):
        return False
    pids = hack_pids()
    command("-deactivate")
    start = time.monotonic()
    gone = wait_for(lambda: not any(pid in hack_pids() for pid in pids), PROMPT + 4.0)
    seconds = time.monotonic() - start
    print(f"{name}: hack gone {seconds:.3f} s after -deactivate", flush=True)
    return checks.check(f"{name}: -deactivate ends the hack within {PROMPT} s",
                        gone and seconds < PROMPT, f"{seconds:.3f} s")


saver = None
try:
    for renderer in RENDERERS:
        select_hack(renderer)
        saver, log = start_saver()
        checks.check(f"{renderer}: xscreensaver answers",
                     wait_for(lambda: command("-version").returncode == 0, 20))
        for cycle in range(CYCLES):
            if not blank_once(f"{renderer} #{cycle + 1}"):
                break
        checks.check(f"{renderer}: the hack said nothing at its ordinary ends", hack_said(log) == [],
                     f"{hack_said(log)}")
        saver.terminate()
        saver.wait(10)
        log.close()
    checks.check("the hack wrote no settings file", not os.path.exists(os.path.join(home, ".cindrova")))
finally:
    if saver is not None and saver.poll() is None:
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
