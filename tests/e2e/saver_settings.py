# SPDX-License-Identifier: MIT
"""End-to-end: the screen saver's own settings app, xscreensaver-settings, previewing the program
in its pane as a user meets it: run as an unprivileged user, with the program's description
installed where the app reads it, and a ~/.xscreensaver that selects the program. The app runs the
saver's command line with " --window-id 0x..." appended; the fire must burn in the pane.
xscreensaver runs no hacks as root, so as root the app runs as nobody with a copy of the program
that user can reach; the description is put where the app looks for it for the test's length.
Usage: saver_settings.py CINDROVA XML"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import Checks, region_mean, run, screenshot, wait_for

exe, xml = sys.argv[1], sys.argv[2]
checks = Checks()
NOBODY = 65534
CONFIG = "/usr/share/xscreensaver/config/cindrova.xml"

if shutil.which("xscreensaver-settings") is None:
    print("SKIP: xscreensaver-settings is not installed")
    sys.exit(0)
placed = False
if not os.path.exists(CONFIG):
    if os.getuid() != 0:
        print(f"SKIP: the description is not installed at {CONFIG}, and only root may put it there")
        sys.exit(0)
    shutil.copyfile(xml, CONFIG)
    placed = True
elif not filecmp.cmp(CONFIG, xml, shallow=False):
    print(f"NOTE: {CONFIG} is another version of the description than {xml}", flush=True)

tmp = tempfile.mkdtemp(prefix="cindrova-settings-app-")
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
    f.write("mode: one\nselected: 0\nlock: False\nsplash: False\n"
            'programs: "Cindrova" cindrova --root \\n\n')
as_user = []
if os.getuid() == 0:
    for path in (home, os.path.join(home, ".xscreensaver")):
        os.chown(path, NOBODY, NOBODY)
    as_user = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
env = dict(os.environ, HOME=home, PATH=bindir + ":" + os.environ["PATH"], ALSOFT_DRIVERS="null")
env.pop("XSCREENSAVER_WINDOW", None)


def hacks():
    """The running copies of the program, each with its command line."""
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                if os.readlink(f"/proc/{pid}/exe") == hack:
                    with open(f"/proc/{pid}/cmdline", "rb") as f:
                        found.append((int(pid), f.read().split(b"\0")[:-1]))
            except OSError:
                pass
    return found


app = subprocess.Popen(as_user + ["xscreensaver-settings"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
try:
    # The app asks whether to start the screen saver's daemon; Escape says no.
    if wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--pid", str(app.pid),
                            check=False) != "", 30):
        time.sleep(2.0)
        run("xdotool", "key", "Escape", check=False)
    checks.check("the app starts its preview of the program", wait_for(lambda: hacks() != [], 30))
    # The preview may be restarted as the app settles; judge the copy that is running at the end.
    time.sleep(5.0)
    running = hacks()
    args = [a.decode() for a in running[-1][1]] if running else []
    checks.check("the preview runs with --root and --window-id, and keeps running",
                 "--root" in args and "--window-id" in args, " ".join(args))
    if "--window-id" in args:
        pane = args[args.index("--window-id") + 1]
        info = run("xwininfo", "-id", pane, check=False)
        values = {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in info.splitlines()
                                                    if ":" in line)}
        x, y = int(values.get("Absolute upper-left X", 0)), int(values.get("Absolute upper-left Y", 0))
        w, h = int(values.get("Width", 0)), int(values.get("Height", 0))
        path = os.path.join(tmp, "pane.png")
        screenshot(path)
        ok = w > 40 and h > 40
        low = high = ()
        if ok:
            low = region_mean(path, x + w // 4, y + h * 2 // 3, w // 2, h // 3 - 2)
            high = region_mean(path, x + w // 4, y + h // 12, w // 2, h // 6)
            ok = low[0] > 0.25 and low[0] > high[0] + 0.1
        checks.check("the fire burns in the app's preview pane", ok,
                     f"pane {pane} {w}x{h}+{x}+{y}, lower {low}, upper {high}")
finally:
    app.terminate()
    try:
        app.wait(10)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
    for pid, _ in hacks():
        try:
            os.kill(pid, 9)
        except OSError:
            pass
    if placed:
        os.remove(CONFIG)
    shutil.rmtree(tmp, ignore_errors=True)

sys.exit(checks.finish())
