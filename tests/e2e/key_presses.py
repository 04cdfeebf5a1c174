#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Each key does what a person means, through real key events (xdotool) on a window that openbox
manages:

- a held key's toggle acts once per press, however the X server repeats it (Esc, F11: one switch
  of full screen; M: muted for the whole hold; C: one colour on);
- while a menu is open, M and C belong to the menu and leave the fire alone;
- an Esc that only leaves the menu bar (Alt, or a menu opened and closed) does not switch full
  screen; the next one does;
- under a Russian layout (us,ru with the second group on), M and C act by their Latin meaning;
- twenty F11 presses 20 ms apart are twenty switches: the window ends as it began.

Usage: key_presses.py PROGRAM"""

import os
import subprocess
import sys
import time

from desktop import Checks, Program, flame_hue, read_capture, rms, run, screenshot, wait_for, \
    xdotool

WAIT = 20  # seconds for the window manager and the window on a loaded machine
HOLD = 2.0  # seconds a key is held: well past the X server's repeat delay (0.66 s)


class StateSpy:
    """Every _NET_WM_STATE the window goes through, as xprop -spy reports them."""

    def __init__(self, program):
        self.path = os.path.join(program.tmp, "states.txt")
        self.out = open(self.path, "w")
        self.proc = subprocess.Popen(["xprop", "-spy", "-id", program.window, "_NET_WM_STATE"],
                                     stdout=self.out, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.getsize(self.path) > 0, WAIT)

    def switches(self):
        """How often full screen came or went since the spy started."""
        with open(self.path) as f:
            states = ["_NET_WM_STATE_FULLSCREEN" in line for line in f if line.strip()]
        return sum(1 for a, b in zip(states, states[1:]) if a != b)

    def close(self):
        self.proc.kill()
        self.proc.wait()
        self.out.close()


def start(exe, *args):
    program = Program(exe, args=args)
    program.wait_window()
    program.activate()
    return program


def hold(key, seconds):
    xdotool("keydown", key)
    time.sleep(seconds)
    xdotool("keyup", key)


def saved(program):
    """Quits with Ctrl+Q and gives the settings file's values."""
    program.key("ctrl+q")
    if program.wait_exit() is None:
        return {}
    with open(program.settings_file()) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def switched_once(program, spy, checks, name):
    """Full screen came by what went before, and F11 takes it back: two switches in all."""
    came = wait_for(program.fullscreen, WAIT)
    program.key("F11")
    went = wait_for(lambda: not program.fullscreen(), WAIT)
    checks.check(name, came and went and spy.switches() == 2,
                 f"{spy.switches()} switches; {program.wm_report()}")


def held_switch(exe, checks, key):
    """Held, Esc or F11 switches full screen once; a tap of F11 afterwards switches back, and only
    once that is seen are the switches counted, so none still on its way is missed."""
    program = start(exe)
    spy = StateSpy(program)
    try:
        hold(key, HOLD)
        switched_once(program, spy, checks,
                      f"{key} held {HOLD} s switches full screen once, F11 back once")
    finally:
        spy.close()
        program.close()


def held_mute(exe, checks):
    """M held: muted from the press to the release, and saved muted."""
    program = start(exe)
    try:
        program.wait_sound(1.0)
        xdotool("keydown", "m")

        def silent(seconds):
            samples, rate, channels = read_capture(program.wav)
            return rms(samples[-int(seconds * rate * channels):]) < 1e-4

        muted = wait_for(lambda: silent(0.3), WAIT)
        pressed = program.sound_seconds()
        time.sleep(HOLD)
        held = program.sound_seconds() - pressed
        stayed = silent(held)
        xdotool("keyup", "m")
        checks.check(f"M held {HOLD} s: muted for the whole hold", muted and stayed,
                     f"muted {muted}, {held:.2f} s of the hold silent: {stayed}")
        values = saved(program)
        checks.check("M held: saved muted", values.get("MenuMute_Checked") == "1", f"{values}")
    finally:
        program.close()


def held_colour(exe, checks):
    """C held: orange comes and stays for the whole hold."""
    program = start(exe)
    try:
        x, y, w, h = program.geometry()
        path = os.path.join(program.tmp, "shot.png")

        def hue():
            screenshot(path)
            return flame_hue(path, x + w // 4, y + h // 2, w // 2, h // 3)

        red = hue()
        xdotool("keydown", "c")
        hues = []
        deadline = time.monotonic() + HOLD
        while time.monotonic() < deadline:
            hues.append(hue())
        xdotool("keyup", "c")
        # Orange's middle heat is greener than red's; seen the same in every picture of the hold
        # once it came.
        first = next((i for i, v in enumerate(hues) if v > red + 0.05), None)
        after = hues[first:] if first is not None else []
        checks.check(f"C held {HOLD} s: one colour on for the hold",
                     len(after) >= 2 and max(after) - min(after) < 0.05,
                     f"red {red:.2f}, hues {[round(v, 2) for v in hues]}")
        values = saved(program)
        checks.check("C held: saved orange", values.get("MenuOrange_Checked") == "1", f"{values}")
    finally:
        program.close()


def menu_keeps_keys(exe, checks):
    """M and C pressed while the Files menu is open leave the fire's settings as they were."""
    program = start(exe)
    try:
        program.key("alt")
        program.key("Down")
        program.key("m", "c")
        program.key("Escape", "Escape")
        values = saved(program)
        checks.check("M and C with a menu open leave mute and colour alone",
                     values.get("MenuMute_Checked") == "0" and values.get("MenuRed_Checked") == "1",
                     f"{values}")
    finally:
        program.close()


def esc_leaves_menu_bar(exe, checks, name, keys, escapes):
    """The keys, then Esc escapes times: only the last switches full screen."""
    program = start(exe)
    spy = StateSpy(program)
    try:
        program.key(*keys)
        for _ in range(escapes):
            program.key("Escape")
        switched_once(program, spy, checks, f"{name}: only the last Esc switches full screen")
    finally:
        spy.close()
        program.close()


def russian_layout(exe, checks):
    """With us,ru and the Russian group on, the keys marked M and C mute and change the colour."""
    run("setxkbmap", "-layout", "us,ru", "-option", "grp:caps_toggle")
    program = start(exe)
    try:
        xdotool("key", "Caps_Lock")
        # The keys where M and C are on a US keyboard, as the Russian layout names them.
        program.key("Cyrillic_softsign", "Cyrillic_es")
        values = saved(program)
        checks.check("Russian layout: M mutes and C changes the colour",
                     values.get("MenuMute_Checked") == "1"
                     and values.get("MenuOrange_Checked") == "1", f"{values}")
    finally:
        program.close()
        run("setxkbmap", "-layout", "us", "-option", "")


def rapid_switches(exe, checks):
    """Twenty F11 presses 20 ms apart, then nothing: the window ends where it began."""
    program = start(exe)
    spy = StateSpy(program)
    try:
        xdotool("key", "--delay", "20", *["F11"] * 20)
        # Settled: no switch for two seconds (the presses gave no other event to wait for).
        last = [spy.switches(), time.monotonic()]

        def settled():
            now = spy.switches()
            if now != last[0]:
                last[:] = [now, time.monotonic()]
            return time.monotonic() - last[1] > 2.0

        wait_for(settled, 60)
        checks.check("20 F11 presses 20 ms apart: back in the window, every press a switch",
                     not program.fullscreen() and spy.switches() == 20,
                     f"{spy.switches()} switches; {program.wm_report()}")
    finally:
        spy.close()
        program.close()


def main():
    exe = sys.argv[1]
    checks = Checks()
    for key in ("Escape", "F11"):
        held_switch(exe, checks, key)
    held_mute(exe, checks)
    held_colour(exe, checks)
    menu_keeps_keys(exe, checks)
    for name, keys, escapes in [("Alt, Esc, Esc", ["alt"], 2),
                                ("Alt, Right, Down, Esc, Esc, Esc", ["alt", "Right", "Down"], 3)]:
        esc_leaves_menu_bar(exe, checks, name, keys, escapes)
    russian_layout(exe, checks)
    rapid_switches(exe, checks)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
