# SPDX-License-Identifier: MIT
"""Soak: runs the real program under a stream of random menu, slider, key and mouse events for a
bounded time. It must never crash or hang, and its resident memory must not grow after the first
minute (or, in a short run, after the first third).
Usage: soak.py CINDROVA SECONDS [--sanitized]   (--sanitized: a sanitizer build, memory not judged)"""

import random
import sys
import time

from desktop import Checks, Program, run, wait_for, xdotool
from fire_settings import burn_out_minutes, settings_items

exe, seconds = sys.argv[1], float(sys.argv[2])
sanitized = "--sanitized" in sys.argv[3:]
rng = random.Random(20261217)
checks = Checks()

# Keyboard routes into the menus: Alt opens the menu bar on "Files"; the "Files" menu (Quit) is
# never entered. Each route ends with Return on an item, or Escape to back out.
menus = {"View": 1, "Flame": 2, "Sound": 3, "Help": 4}
# The Flame menu's last item, after the settings table's, opens the Burn Out submenu: Off, then
# the timers of burn_out_minutes().
BURN_OUT_ITEM = settings_items("MenuFlame")
items = {"View": 2, "Flame": BURN_OUT_ITEM + 1, "Sound": settings_items("MenuSound"), "Help": 3}
# The pauses between events are the stream's own pace, as a quick user's: they wait for nothing.


def menu_walk(program):
    name = rng.choice(list(menus))
    keys = ["alt"] + ["Right"] * menus[name] + ["Down"]
    steps = rng.randrange(items[name])
    keys += ["Down"] * steps
    if name == "Help":
        keys.append("Escape")  # the web pages would start a browser
        keys.append("Escape")
    elif name == "Flame" and steps == BURN_OUT_ITEM:
        # Into the submenu, and a choice in it: Off or a timer that outlasts the soak, so that
        # the program is still burning when the soak asks it to quit.
        choices = [i for i, m in enumerate(burn_out_minutes()) if m == 0 or m * 60 > seconds + 60]
        keys += ["Return"] + ["Down"] * rng.choice(choices) + ["Return"]
    else:
        keys.append("Return")
    for key in keys:
        program.key(key)
        time.sleep(0.05)


def slider_keys(program):
    for _ in range(rng.randrange(1, 8)):
        program.key(rng.choice(["Left", "Right", "Up", "Down", "Prior", "Next", "Home", "End"]))
        time.sleep(0.02)


def mouse(program, width, height):
    x, y = rng.randrange(width), rng.randrange(height)
    xdotool("mousemove", str(x), str(y))
    if rng.random() < 0.2:
        xdotool("click", "--repeat", str(rng.choice([1, 2])), "--delay", "60", "1")


program = Program(exe)
try:
    program.wait_window()
    program.activate()
    width, height = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    start = time.time()
    warmup = min(60.0, seconds / 3)
    samples = []
    events = 0
    while time.time() - start < seconds and program.alive():
        action = rng.random()
        if action < 0.35:
            menu_walk(program)
        elif action < 0.6:
            slider_keys(program)
        elif action < 0.75:
            program.key(rng.choice(["Escape", "F11"]))
        else:
            mouse(program, width, height)
        events += 1
        time.sleep(rng.uniform(0.05, 0.4))
        if program.alive():
            samples.append((time.time() - start, program.rss_kib()))
    checks.check("never crashes", program.alive(), f"{events} events in {time.time() - start:.0f} s")

    # Full screen and the window hold differently sized buffers, so single samples swing by
    # several MiB with the mode; the medians of the first and the last fifth after the warm-up
    # show growth rather than the mode the program happened to be in.
    settled = [rss for t, rss in samples if t >= warmup]
    minutes = {}
    for t, rss in samples:
        minutes.setdefault(int(t // 60), rss)
    print("resident memory by minute (KiB): " + " ".join(str(v) for v in minutes.values()),
          flush=True)
    if len(settled) >= 10 and not sanitized:
        fifth = len(settled) // 5

        def median(values):
            return sorted(values)[len(values) // 2]

        early, late = median(settled[:fifth]), median(settled[-fifth:])
        print(f"resident memory: {samples[0][1]} KiB at start, median {early} KiB after the "
              f"warm-up, median {late} KiB at the end, peak {max(settled)} KiB", flush=True)
        checks.check("resident memory does not grow after the warm-up", late - early < 8 * 1024,
                     f"{late - early} KiB")

    # Still answering: back to the window with its menu, and Ctrl+Q ends it cleanly.
    if program.fullscreen():
        program.key("F11")
        checks.check("F11 still leaves full screen", wait_for(lambda: not program.fullscreen(), 10),
                     program.wm_report())
    program.activate()
    program.key("ctrl+q")
    checks.check("does not hang: Ctrl+Q still ends it", program.wait_exit(20) == 0)
finally:
    program.close()

sys.exit(checks.finish())
