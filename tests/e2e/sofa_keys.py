# SPDX-License-Identifier: MIT
"""End-to-end: an evening on the television. The user puts the fire in full screen, turns the
volume up, mutes it, makes the fire burn faster and changes its colour, all from the keyboard,
sees each change said at the top of the fire, and quits; the settings file holds the changes.
Usage: sofa_keys.py CINDROVA SCREEN_PROBE FIRST_RUN [--no-window-manager], where SCREEN_PROBE
reads the screen quickly (the line shows for a second and a half) and FIRST_RUN is the settings
file a first run leaves. Without a window manager (a kiosk) the fire starts with --fullscreen and
the keyboard follows the pointer."""

import os
import sys
import tempfile

from desktop import Checks, Program, run, wait_for, xdotool

exe, probe = sys.argv[1], sys.argv[2]
managed = "--no-window-manager" not in sys.argv[4:]
with open(sys.argv[3]) as f:
    first_run = f.read()

checks = Checks()
home = tempfile.mkdtemp(prefix="cindrova-home-")
# A volume with room above it, so that Up has something to do.
with open(os.path.join(home, "." + os.path.basename(exe)), "w") as f:
    f.write(first_run.replace("TrackBarSoundVolume_Position=100", "TrackBarSoundVolume_Position=60"))

# The key, and the settings file's lines it leaves changed from the start.
STEPS = [
    ("Up", {"TrackBarSoundVolume_Position": "65"}),
    ("m", {"MenuMute_Checked": "1"}),
    ("Right", {"TrackBarBurningRate_Position": "6"}),
    ("c", {"MenuRed_Checked": "0", "MenuOrange_Checked": "1"}),
]


def top_strip(width, height):
    """The mean brightness of the middle of the screen's top, where the line over the fire is
    drawn."""
    return float(run(probe, "mean", str(width * 2 // 5), "0", str(width // 5), str(height // 12)))


def covers_screen():
    return program.geometry() == (0, 0, width, height)


def in_full_screen():
    return program.fullscreen() if managed else covers_screen()


width, height = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
program = Program(exe, home=home, args=() if managed else ["--fullscreen"])
try:
    program.wait_window()
    if managed:
        checks.check("window comes up maximized", wait_for(program.maximized, 30),
                     program.wm_report())
        program.activate()
        program.wait_sound(1.0)
        program.key("Escape")
        checks.check("Esc enters full screen", wait_for(program.fullscreen, 10),
                     program.wm_report())
    else:
        checks.check("--fullscreen covers the screen", wait_for(covers_screen, 30),
                     f"geometry {program.geometry()}")
        xdotool("mousemove", str(width // 2), str(height // 2))
        program.wait_sound(1.0)
    dark = top_strip(width, height)
    checks.check("the top of the fire is dark before any key", dark < 0.05, f"{dark:.3f}")
    for key, _ in STEPS:
        program.key(key)
    # The last key's line shows, then fades away.
    lit = wait_for(lambda: top_strip(width, height) > dark + 0.015, 10)
    checks.check("a line shows at the top of the fire", lit)
    gone = wait_for(lambda: top_strip(width, height) < dark + 0.005, 10)
    checks.check("the line fades away", gone)
    checks.check("still in full screen", in_full_screen(), program.wm_report())
    program.key("ctrl+q")
    status = program.wait_exit()
    checks.check("Ctrl+Q ends the program with status 0", status == 0, f"status {status}")
    path = program.settings_file()
    saved = open(path).read() if os.path.exists(path) else ""
    expected = first_run
    for _, changes in STEPS:
        for key, value in changes.items():
            expected = "\n".join(line.split("=")[0] + "=" + value if line.startswith(key + "=")
                                 else line for line in expected.split("\n"))
    checks.check("the settings file holds what the keys changed", saved == expected,
                 f"{saved!r} != {expected!r}")
finally:
    program.close()

sys.exit(checks.finish())
