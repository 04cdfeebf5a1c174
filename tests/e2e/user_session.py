# SPDX-License-Identifier: MIT
"""End-to-end: a user starts the program, watches and listens, goes full screen and back, quits,
starts it again with stored settings and changes them through the menus and a panel, and leaves
it minimized. Usage: user_session.py CINDROVA PROBE FIRST_RUN [--wayland], where PROBE is
cursor_probe (whether the X server shows the pointer) and FIRST_RUN the settings file a first run
leaves; with --wayland the program is a client of the Wayland compositor that
tools/with-weston.sh started, PROBE is screen_probe, and the window's state and the pointer are
read off the screen."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from desktop import (Checks, Program, WaylandProgram, flame_hue, read_capture, region_mean, rms,
                     run, screenshot, wait_for, xdotool)
from fire_settings import item_position

exe, probe = sys.argv[1], sys.argv[2]
with open(sys.argv[3]) as f:
    expected = f.read()
wayland = "--wayland" in sys.argv[4:]


def Session(*args, **kwargs):
    return WaylandProgram(probe, *args, **kwargs) if wayland else Program(*args, **kwargs)


# The menus' places in the menu bar ("Files" is 0), and the items' places in their menus, counted
# as the keyboard walks them, from the settings table.
FLAME_MENU, SOUND_MENU = 2, 3
RATE_ITEM = item_position("MenuFlame", "MenuRate")
YELLOW_ITEM = item_position("MenuFlame", "MenuYellow")
MUTE_ITEM = item_position("MenuSound", "MenuMute")
# Where the menu names are in the menu bar below Qt's own title bar, on Wayland.
MENU_X, MENU_Y = (26, 68, 115, 167, 214), 38
# How far above the screen's bottom edge the slider panel is sampled, and its slider lies.
PANEL_PROBE, SLIDER_ABOVE_BOTTOM = 16, 26
checks = Checks()
shots = tempfile.mkdtemp(prefix="cindrova-shots-")


def pointer():
    return run(probe, "pointer") if wayland else run(probe)


def fullscreen(program):
    return program.fullscreen()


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


def burns(colour):
    low, high, _ = colour
    return low[0] > 0.25 and low[0] > high[0] + 0.1


def burning_colour(program, name, timeout=30):
    """flame_colour once the fire burns in the lower part, or the last one taken when that has
    not come within timeout seconds: a loaded machine may take seconds over the first frames."""
    deadline = time.monotonic() + timeout
    colour = flame_colour(program, name)
    while not burns(colour) and time.monotonic() < deadline:
        time.sleep(0.2)
        colour = flame_colour(program, name)
    return colour


def settled_geometry(program, timeout=10):
    """The window's geometry once the window system has finished changing it: the same in two
    reads in a row."""
    deadline = time.monotonic() + timeout
    last = program.geometry()
    while time.monotonic() < deadline:
        time.sleep(0.2)
        now = program.geometry()
        if now == last:
            break
        last = now
    return last


def bring_up(program):
    """The window up in the state it starts in, maximized, then given the keyboard: on Wayland by
    a click on its title bar, which is aimed at where a maximized window has it."""
    program.wait_window()
    maximized = wait_for(program.maximized, 30)
    program.activate()
    return maximized


first = Session(exe)
try:
    checks.check("window comes up maximized", bring_up(first), first.wm_report())
    if first.title() is not None:
        checks.check("title is Cindrova", first.title() == "Cindrova")

    # The crackle opens with the first frame: a second and a half of it is a fire burning as long.
    first.wait_sound(1.5)
    low, high, red_hue = burning_colour(first, "windowed.png")
    checks.check("fire burns in the lower part", burns((low, high, red_hue)),
                 f"lower {low}, upper {high}")

    samples, rate, channels = read_capture(first.wav)
    frames = len(samples) // max(channels, 1)
    checks.check("the crackle is playing", frames > rate and rms(samples[-rate * channels:]) > 0.003,
                 f"{frames} frames, rms of the last second {rms(samples[-rate * channels:]):.4f}")

    # Seen before full screen too, so that a pointer missing from the start is told from one that
    # full screen hides too soon.
    xdotool("mousemove", "200", "200")
    shown = wait_for(lambda: pointer() == "visible", 10)
    if wayland and not shown:
        # Some starts of weston's X11 backend (about one in three on an idle machine, with this
        # program as it is now and as it was released) never show a client's pointer over its
        # window, and the client's clicks go astray with it; a new weston may, a new client in
        # the same weston never does. Nothing the pointer does can be tested then: the run says
        # so and counts as skipped, not passed.
        print("SKIP weston shows no pointer over the window: the pointer's checks cannot run",
              flush=True)
        sys.exit(77)
    checks.check("pointer shown over the window", shown)
    first.key("Escape")
    entered_at = time.time()
    checks.check("Esc enters full screen", wait_for(lambda: fullscreen(first), 5),
                 first.wm_report())
    # The pointer first, while its countdown runs; the screen is looked at meanwhile.
    checks.check("pointer still shown in full screen at first", pointer() == "visible")
    hidden = wait_for(lambda: pointer() == "hidden", 12)
    after = time.time() - entered_at
    checks.check("pointer hides a little more than 5 seconds after Esc",
                 hidden and 5.0 <= after <= 8.5, f"{after:.1f} s")
    gx, gy, gw, gh = first.geometry()
    screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    checks.check("full screen covers the screen", (gw, gh) == (screen_w, screen_h), f"{gw}x{gh}")
    path = os.path.join(shots, "fullscreen.png")
    screenshot(path)
    top = region_mean(path, 0, 0, screen_w, 24)
    checks.check("no menu bar in full screen", max(top) < 0.2, f"top strip {top}")
    xdotool("mousemove", str(screen_w // 3), str(screen_h // 3))
    checks.check("pointer comes back when the mouse moves", wait_for(lambda: pointer() == "visible", 2))

    first.key("F11")
    checks.check("F11 leaves full screen", wait_for(lambda: not fullscreen(first), 5), first.wm_state())
    gx, gy, gw, gh = settled_geometry(first)
    xdotool("mousemove", "--sync", str(gx + gw // 2), str(gy + gh // 2))
    xdotool("click", "--repeat", "2", "--delay", "60", "1")
    checks.check("double click enters full screen", wait_for(lambda: fullscreen(first), 5))
    # Longer than the double-click interval: the next two clicks make a double click of their own.
    time.sleep(0.5)
    xdotool("mousemove", "--sync", str(screen_w // 2), str(screen_h // 2))
    xdotool("click", "--repeat", "2", "--delay", "60", "1")
    checks.check("double click leaves full screen", wait_for(lambda: not fullscreen(first), 5))
    time.sleep(0.5)  # as above, before the click that gives it the keyboard

    first.activate()
    first.key("ctrl+q")
    status = first.wait_exit()
    checks.check("Ctrl+Q ends the program with status 0", status == 0, f"status {status}")
    settings = first.settings_file()
    content = open(settings).read() if os.path.exists(settings) else ""
    checks.check("the nine-line settings file is left", content == expected, repr(content))
    if wayland:
        notice = [line for line in first.stderr().splitlines() if "cover" in line]
        checks.check("says once that on Wayland it cannot tell when it is covered",
                     len(notice) == 1 and "wayland" in notice[0], repr(notice))
finally:
    first.close()

if wayland:
    hack = subprocess.run([exe, "--root"], capture_output=True, text=True, timeout=30)
    lines = [line for line in hack.stderr.splitlines() if "X11" in line]
    checks.check("--root on Wayland ends with status 1 and one line saying it needs X11",
                 hack.returncode == 1 and len(lines) == 1, f"status {hack.returncode}, {lines}")

home = tempfile.mkdtemp(prefix="cindrova-home-")
with open(os.path.join(home, "." + os.path.basename(exe)), "w") as f:
    f.write(expected.replace("MenuOrange_Checked=0", "MenuOrange_Checked=1")
            .replace("MenuRed_Checked=1", "MenuRed_Checked=0")
            .replace("MenuMute_Checked=0", "MenuMute_Checked=1"))
second = Session(exe, home=home)
try:
    checks.check("second run comes up maximized", bring_up(second), second.wm_report())
    second.wait_sound(1.5)
    _, _, orange_hue = burning_colour(second, "orange.png")
    # In the middle heat the red flame's green stays below 0.4 of its red, the orange one's above.
    checks.check("a stored orange colour shows an orange fire",
                 red_hue < 0.42 < orange_hue and orange_hue - red_hue > 0.08,
                 f"green/red {orange_hue:.3f} against {red_hue:.3f} for red")
    samples, rate, channels = read_capture(second.wav)
    peak = max((abs(v) for v in samples), default=1.0)
    checks.check("a stored Mute plays silence", len(samples) > rate * channels and peak < 1e-4,
                 f"{len(samples)} samples, peak {peak}")

    # The menus by keyboard: Alt opens the menu bar on "Files", Right moves to the next menu, Down
    # opens it on its first item. On Wayland Alt alone does not reach the menu bar (Qt 6.4): there
    # a click opens the menu, and the keyboard walks it once it is seen open (keys sent before
    # would go to the window), and the choice is made once it is seen closed again.
    def menu_shade(menu_index):
        """Mean brightness just below the menu's name: the light menu, or the fire's dark top."""
        left, top = x + MENU_X[menu_index], y + MENU_Y + 24
        return float(run(probe, "mean", str(left), str(top), "40", "24"))

    def choose(menu_index, item_index):
        if wayland:
            xdotool("mousemove", str(x + MENU_X[menu_index]), str(y + MENU_Y))
            xdotool("click", "1")
            if not wait_for(lambda: menu_shade(menu_index) > 0.6, 10):
                raise RuntimeError(f"menu {menu_index} did not open on a click on its name "
                                   f"(brightness below it {menu_shade(menu_index):.2f})")
            second.key(*["Down"] * (1 + item_index), "Return")
            if not wait_for(lambda: menu_shade(menu_index) < 0.3, 10):
                raise RuntimeError(f"menu {menu_index} did not close on Return")
            return
        # Qt opens the menu bar and each menu as their keys arrive: keys sent faster are lost.
        for key in ["alt"] + ["Right"] * menu_index + ["Down"] * (1 + item_index) + ["Return"]:
            second.key(key)
            time.sleep(0.15)
        time.sleep(0.5)

    # The window is maximized: its bottom edge is the screen's (xdotool's geometry of a framed
    # window can put it lower).
    x, y, w, _ = second.geometry()
    bottom = int(run("xdotool", "getdisplaygeometry").split()[1])
    choose(FLAME_MENU, RATE_ITEM)
    path = os.path.join(shots, "rate_panel.png")

    def bottom_strip():
        screenshot(path)
        return region_mean(path, x + w // 4, bottom - PANEL_PROBE, w // 2, PANEL_PROBE // 2)

    def grey(colour):
        r, _, b = colour
        return abs(r - b) < 0.08 and r > 0.4

    checks.check("Flame > Rate... from the menu opens a grey panel at the bottom",
                 wait_for(lambda: grey(bottom_strip()), 5), f"bottom strip {bottom_strip()}")
    # A click on the slider gives it the keyboard; End moves it to the fastest rate.
    xdotool("mousemove", str(x + w // 2), str(bottom - SLIDER_ABOVE_BOTTOM))
    xdotool("click", "1")
    second.key("End")
    choose(FLAME_MENU, YELLOW_ITEM)
    choose(SOUND_MENU, MUTE_ITEM)

    def crackle():
        samples, rate, channels = read_capture(second.wav)
        return rms(samples[-rate * channels:])

    checks.check("Sound > Mute from the menu brings the crackle back",
                 wait_for(lambda: crackle() > 0.003, 10), f"rms of the last second {crackle():.4f}")
    second.activate()
    second.key("ctrl+q")
    checks.check("second run quits cleanly", second.wait_exit() == 0)
    content = open(second.settings_file()).read()
    kept = {"MenuYellow_Checked": "1", "MenuOrange_Checked": "0",
            "TrackBarBurningRate_Position": "10", "MenuMute_Checked": "0"}
    got = {k: v for k, v in (line.split("=", 1) for line in content.split() if "=" in line)}
    checks.check("the choices made in the menus and the panel are saved",
                 all(got.get(k) == v for k, v in kept.items()), repr(content))
finally:
    second.close()

# Minimized, the window draws nothing; a logout's SIGTERM still ends it as Quit does, saving the
# rate given on the command line. Without a sound device, so that only the drawing is measured.
third = Session(exe, home=home, sound=False, args=["--rate", "3"])
try:
    checks.check("third run comes up maximized", bring_up(third), third.wm_report())
    # A compositor may give a new window its first frames late on a busy machine: the burning
    # share is taken once the fire draws at all, so that the comparison below means something.
    deadline = time.monotonic() + 30.0
    while True:
        start = third.cpu_seconds()
        time.sleep(3.0)
        burning = (third.cpu_seconds() - start) / 3.0
        if burning > 0.01 or time.monotonic() > deadline:
            break
    third.minimize()
    checks.check("the window minimizes", wait_for(third.minimized, 10), third.wm_report())
    start = third.cpu_seconds()
    time.sleep(3.0)
    resting = (third.cpu_seconds() - start) / 3.0
    print(f"CPU share of one core: {burning:.1%} burning, {resting:.1%} minimized", flush=True)
    checks.check("minimized, the program rests", resting < 0.02 and resting < burning / 3,
                 f"{resting:.1%} against {burning:.1%}")
    third.proc.send_signal(signal.SIGTERM)
    status = third.wait_exit()
    checks.check("SIGTERM while minimized ends it with status 0", status == 0, f"status {status}")
    content = open(third.settings_file()).read()
    checks.check("and saves the settings", "TrackBarBurningRate_Position=3\n" in content,
                 repr(content))
finally:
    third.close()

sys.exit(checks.finish())
