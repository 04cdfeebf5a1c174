"""End-to-end: a user starts the program, watches and listens, goes full screen and back, quits,
and starts it again with stored settings. Usage: user_session.py CINDROVA CURSOR_PROBE FIRST_RUN,
where FIRST_RUN is the settings file a first run leaves."""

import os
import sys
import tempfile
import time

from desktop import (Checks, Program, flame_hue, read_capture, region_mean, rms, run, screenshot,
                     wait_for, xdotool)

exe, probe = sys.argv[1], sys.argv[2]
with open(sys.argv[3]) as f:
    expected = f.read()
checks = Checks()
shots = tempfile.mkdtemp(prefix="cindrova-shots-")


def pointer():
    return run(probe)


def fullscreen(program):
    return "_NET_WM_STATE_FULLSCREEN" in program.wm_state()


def flame_colour(program, name):
    """Mean colour of the lower third of the window's picture and of its upper third, and the hue
    of the flame's middle heat."""
    x, y, w, h = program.geometry()
    path = os.path.join(shots, name)
    screenshot(path)
    low = region_mean(path, x + w // 4, y + h * 2 // 3, w // 2, h // 3 - 10)
    high = region_mean(path, x + w // 4, y + h // 6, w // 2, h // 6)
    hue = flame_hue(path, x + w // 8, y + h // 3, w * 3 // 4, h * 2 // 3 - 10)
    return low, high, hue


first = Program(exe)
try:
    first.wait_window()
    first.activate()
    time.sleep(2.0)

    state = first.wm_state()
    checks.check("window comes up maximized",
                 "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state,
                 state)
    checks.check("title is Cindrova", run("xdotool", "getwindowname", first.window) == "Cindrova")

    low, high, red_hue = flame_colour(first, "windowed.png")
    checks.check("fire burns in the lower part", low[0] > 0.25 and low[0] > high[0] + 0.1,
                 f"lower {low}, upper {high}")

    samples, rate, channels = read_capture(first.wav)
    frames = len(samples) // max(channels, 1)
    checks.check("the crackle is playing", frames > rate and rms(samples[-rate * channels:]) > 0.003,
                 f"{frames} frames, rms of the last second {rms(samples[-rate * channels:]):.4f}")

    xdotool("mousemove", "200", "200")
    time.sleep(0.3)
    first.key("Escape")
    entered_at = time.time()
    checks.check("Esc enters full screen", wait_for(lambda: fullscreen(first), 5), first.wm_state())
    # Asked at once: the screenshot below can take seconds on a busy machine, longer than the
    # pointer's five seconds.
    shown_at_first = pointer()
    time.sleep(0.5)
    gx, gy, gw, gh = first.geometry()
    screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    checks.check("full screen covers the screen", (gw, gh) == (screen_w, screen_h), f"{gw}x{gh}")
    path = os.path.join(shots, "fullscreen.png")
    screenshot(path)
    top = region_mean(path, 0, 0, screen_w, 24)
    checks.check("no menu bar in full screen", max(top) < 0.2, f"top strip {top}")

    checks.check("pointer still shown in full screen at first", shown_at_first == "visible",
                 f"{shown_at_first}")
    hidden = wait_for(lambda: pointer() == "hidden", 12)
    after = time.time() - entered_at
    checks.check("pointer hides a little more than 5 seconds after Esc",
                 hidden and 5.0 <= after <= 8.5, f"{after:.1f} s")
    xdotool("mousemove", str(screen_w // 3), str(screen_h // 3))
    checks.check("pointer comes back when the mouse moves", wait_for(lambda: pointer() == "visible", 2))

    first.key("F11")
    checks.check("F11 leaves full screen", wait_for(lambda: not fullscreen(first), 5), first.wm_state())
    time.sleep(0.5)
    gx, gy, gw, gh = first.geometry()
    xdotool("mousemove", str(gx + gw // 2), str(gy + gh // 2))
    time.sleep(0.2)
    xdotool("click", "--repeat", "2", "--delay", "60", "1")
    checks.check("double click enters full screen", wait_for(lambda: fullscreen(first), 5))
    time.sleep(0.5)
    xdotool("mousemove", str(screen_w // 2), str(screen_h // 2))
    time.sleep(0.2)
    xdotool("click", "--repeat", "2", "--delay", "60", "1")
    checks.check("double click leaves full screen", wait_for(lambda: not fullscreen(first), 5))
    time.sleep(0.5)

    first.activate()
    first.key("ctrl+q")
    status = first.wait_exit()
    checks.check("Ctrl+Q ends the program with status 0", status == 0, f"status {status}")
    settings = first.settings_file()
    content = open(settings).read() if os.path.exists(settings) else ""
    checks.check("the nine-line settings file is left", content == expected, repr(content))
finally:
    first.close()

home = tempfile.mkdtemp(prefix="cindrova-home-")
with open(os.path.join(home, "." + os.path.basename(exe)), "w") as f:
    f.write(expected.replace("MenuOrange_Checked=0", "MenuOrange_Checked=1")
            .replace("MenuRed_Checked=1", "MenuRed_Checked=0")
            .replace("MenuMute_Checked=0", "MenuMute_Checked=1"))
second = Program(exe, home=home)
try:
    second.wait_window()
    second.activate()
    time.sleep(2.5)
    _, _, orange_hue = flame_colour(second, "orange.png")
    # In the middle heat the red flame's green stays below 0.4 of its red, the orange one's above.
    checks.check("a stored orange colour shows an orange fire",
                 red_hue < 0.42 < orange_hue and orange_hue - red_hue > 0.08,
                 f"green/red {orange_hue:.3f} against {red_hue:.3f} for red")
    samples, rate, channels = read_capture(second.wav)
    peak = max((abs(v) for v in samples), default=1.0)
    checks.check("a stored Mute plays silence", len(samples) > rate * channels and peak < 1e-4,
                 f"{len(samples)} samples, peak {peak}")
    second.activate()
    second.key("ctrl+q")
    checks.check("second run quits cleanly", second.wait_exit() == 0)
finally:
    second.close()

sys.exit(checks.finish())
