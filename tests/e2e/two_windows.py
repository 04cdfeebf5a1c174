#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Two windows of the real program on one settings file, each changed with real keys: whichever
ends last, the file keeps what each one changed, and of a setting both changed, the later save's
value. They end one after the other through Ctrl+Q, or both at once through SIGTERM (a logout).

Usage: two_windows.py PROGRAM FIRST_RUN, where FIRST_RUN is the settings file a first run leaves,
which both start from."""

import os
import shutil
import signal
import sys
import tempfile

from desktop import Checks, Program, wait_for

# Each case: the keys of the first window, those of the second, how they end, and the values the
# file holds afterwards (the keys not named keep the first run's).
CASES = [
    ("quit one after the other",
     ["c", "Right"], ["Down", "Down"], "quit",
     {"MenuOrange_Checked": "1", "MenuRed_Checked": "0", "TrackBarBurningRate_Position": "6",
      "TrackBarSoundVolume_Position": "90"}),
    ("both changed the colour, the later quit's stands",
     ["c", "Left"], ["c", "c", "Down"], "quit",
     {"MenuRed_Checked": "0", "MenuOrange_Checked": "0", "MenuYellow_Checked": "1",
      "TrackBarBurningRate_Position": "4", "TrackBarSoundVolume_Position": "95"}),
    ("SIGTERM to both at once",
     ["c", "Right"], ["Down", "Down", "m"], "sigterm",
     {"MenuOrange_Checked": "1", "MenuRed_Checked": "0", "TrackBarBurningRate_Position": "6",
      "TrackBarSoundVolume_Position": "90", "MenuMute_Checked": "1"}),
]


def values(text):
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)


def handled(program):
    """Waits until the window has handled every key sent before: F11, sent after them, puts it in
    full screen, which the window manager then says."""
    program.key("F11")
    return wait_for(program.fullscreen, 20)


def run_case(exe, first_run, checks, name, keys_a, keys_b, end, changed):
    home = tempfile.mkdtemp(prefix="cindrova-two-")
    shutil.copy(first_run, os.path.join(home, "." + os.path.basename(exe)))
    programs = []
    try:
        for _ in range(2):
            program = Program(exe, home=home)
            programs.append(program)
            program.wait_window()
        a, b = programs
        for program, keys in ((a, keys_a), (b, keys_b)):
            program.activate()
            program.key(*keys)
            if end == "quit":
                program.key("ctrl+q")
                checks.check(f"{name}: window ends on Ctrl+Q", program.wait_exit() == 0,
                             program.stderr())
            elif not handled(program):
                checks.check(f"{name}: keys handled", False, program.wm_report())
                return
        if end == "sigterm":
            for program in programs:
                program.proc.send_signal(signal.SIGTERM)
            for program in programs:
                checks.check(f"{name}: window ends on SIGTERM", program.wait_exit() == 0,
                             program.stderr())
        with open(first_run) as f:
            expected = values(f.read())
        expected.update(changed)
        with open(programs[0].settings_file()) as f:
            text = f.read()
        wrong = {key: value for key, value in values(text).items() if expected.get(key) != value}
        checks.check(f"{name}: the file keeps both windows' changes",
                     values(text) == expected, f"differs: {wrong}; file: {text!r}")
        checks.check(f"{name}: nothing said", all(not p.stderr().strip() for p in programs),
                     " | ".join(p.stderr() for p in programs))
    finally:
        for program in programs:
            program.close()
        shutil.rmtree(home, ignore_errors=True)


def main():
    exe, first_run = sys.argv[1], sys.argv[2]
    checks = Checks()
    # A session has its runtime folder; without it Qt adds a line of its own to stderr.
    os.environ["XDG_RUNTIME_DIR"] = tempfile.mkdtemp(prefix="cindrova-xdg-")
    for case in CASES:
        run_case(exe, first_run, checks, *case)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
