#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Full screen as the window's real state, whoever changes it.

With a window manager (openbox): the window manager puts the window into full screen or takes it
out (wmctrl, as its own key binding would), and the window follows: no menu bar, the pointer
hiding and the X server's screen saver held off in full screen; the menu bar back, the pointer
shown and the saver free outside, whichever side entered full screen. Leaving full screen returns
a maximized window to maximized, and a normal one to its place and size.

With --no-window-manager (tools/with-display.sh with NO_WM=1, as a kiosk or a session of the
program alone): --fullscreen covers the screen although nobody answers the request, and Esc, F11
and a double click switch between that and the window, however often, from either start.

Usage: full_screen.py PROGRAM CURSOR_PROBE [--no-window-manager]"""

import re
import sys

from desktop import Checks, Program, run, wait_for, xdotool

IDLE = 2  # seconds without input before the X server's saver starts
WAIT = 15  # seconds for the window manager and the window on a loaded machine


def fire_top(window):
    """How far below the window's top edge the fire's surface (its one child) starts: 1, its black
    edge, without the menu bar; the menu bar's height more with it."""
    for line in run("xwininfo", "-tree", "-id", window, check=False).splitlines():
        found = re.search(r'"\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s', line)
        if found:
            return int(found.group(4))
    return None


def menu_bar_shown(program):
    top = fire_top(program.window)
    return top is not None and top > 1


def screen_geometry():
    out = run("xwininfo", "-root")
    width = int(re.search(r"Width: (\d+)", out).group(1))
    height = int(re.search(r"Height: (\d+)", out).group(1))
    return 0, 0, width, height


def saver():
    return run("xssstate", "-s")


def saver_held(held):
    """Whether the saver is held off (or, held False, starts) once its timeout has passed with no
    input: a saver that starts shows within the timeout and a little more."""
    started = wait_for(lambda: saver() == "on", IDLE + 3)
    return started != held


def state(program):
    return f"{program.wm_report()}; geometry {program.geometry()}; fire at {fire_top(program.window)}"


def managed(exe, probe, checks):
    run("xset", "s", str(IDLE), "0")
    program = Program(exe, sound=False)
    try:
        program.wait_window()
        if not checks.check("opens maximized with its menu bar",
                            wait_for(lambda: program.maximized() and menu_bar_shown(program), WAIT),
                            state(program)):
            return
        window = program.window

        run("wmctrl", "-i", "-r", window, "-b", "add,fullscreen")
        checks.check("the window manager's full screen: menu bar gone",
                     wait_for(lambda: program.fullscreen() and not menu_bar_shown(program), WAIT),
                     state(program))
        x, y, w, h = program.geometry()
        xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        checks.check("the window manager's full screen: the pointer hides",
                     wait_for(lambda: run(probe) == "hidden", WAIT), run(probe))
        checks.check("the window manager's full screen: the saver held off", saver_held(True),
                     saver())
        program.activate()
        program.key("Escape")
        checks.check("Esc leaves the window manager's full screen: maximized with its menu bar",
                     wait_for(lambda: not program.fullscreen() and program.maximized()
                              and menu_bar_shown(program), WAIT), state(program))

        program.key("F11")
        checks.check("F11 from maximized: full screen",
                     wait_for(lambda: program.fullscreen() and not menu_bar_shown(program), WAIT),
                     state(program))
        run("wmctrl", "-i", "-r", window, "-b", "remove,fullscreen")
        checks.check("the window manager ends full screen: maximized with its menu bar",
                     wait_for(lambda: not program.fullscreen() and program.maximized()
                              and menu_bar_shown(program), WAIT), state(program))
        checks.check("the window manager ends full screen: the pointer shows",
                     wait_for(lambda: run(probe) == "visible", WAIT), run(probe))
        checks.check("the window manager ends full screen: the saver free", saver_held(False),
                     saver())

        program.activate()
        program.key("F11")
        checks.check("F11 again: full screen", wait_for(program.fullscreen, WAIT), state(program))
        program.key("Escape")
        checks.check("Esc: maximized again with its menu bar",
                     wait_for(lambda: not program.fullscreen() and program.maximized()
                              and menu_bar_shown(program), WAIT), state(program))

        run("wmctrl", "-i", "-r", window, "-b", "remove,maximized_vert,maximized_horz")
        wait_for(lambda: not program.maximized(), WAIT)
        run("wmctrl", "-i", "-r", window, "-e", "0,100,120,640,480")
        if not checks.check("a normal window at 640x480",
                            wait_for(lambda: program.geometry()[2:] == (640, 480), WAIT),
                            state(program)):
            return
        before = program.geometry()
        program.key("F11")
        checks.check("F11 from a normal window: full screen",
                     wait_for(lambda: program.fullscreen()
                              and program.geometry() == screen_geometry(), WAIT), state(program))
        program.key("Escape")
        checks.check("Esc: the same place and size, not maximized",
                     wait_for(lambda: program.geometry() == before and not program.fullscreen()
                              and not program.maximized() and menu_bar_shown(program), WAIT),
                     f"before {before}; {state(program)}")
    finally:
        program.close()


# Without a window manager: how the program starts, then each step and whether the window must
# cover the screen after it. The window itself knows its state; nobody else keeps it.
UNMANAGED = [
    (["--fullscreen"], [(None, True), ("Escape", False), ("F11", True), ("Escape", False)]),
    ([], [(None, False), ("F11", True), ("Escape", False), ("F11", True), ("double click", False),
          ("double click", True), ("F11", False)]),
]


def unmanaged(exe, checks):
    checks.check("no window manager runs",
                 "_NET_SUPPORTING_WM_CHECK" not in run("xprop", "-root", check=False))
    screen = screen_geometry()
    for args, steps in UNMANAGED:
        program = Program(exe, sound=False, args=args)
        try:
            program.wait_window()
            done = " ".join(args) or "a window"
            for step, covers in steps:
                # Without a window manager the keyboard follows the pointer.
                x, y, w, h = program.geometry()
                xdotool("mousemove", str(x + w // 2), str(y + h // 2))
                if step == "double click":
                    xdotool("click", "--repeat", "2", "1")
                elif step:
                    program.key(step)
                done += f", {step}" if step else ""
                if covers:
                    ok = wait_for(lambda: program.geometry() == screen
                                  and not menu_bar_shown(program), WAIT)
                else:
                    ok = wait_for(lambda: program.geometry()[2] < screen[2]
                                  and menu_bar_shown(program), WAIT)
                what = "covers the screen without a menu bar" if covers else \
                    "a window of its own size with its menu bar"
                if not checks.check(f"{done}: {what}", ok, state(program)):
                    break
        finally:
            program.close()


def main():
    exe, probe = sys.argv[1], sys.argv[2]
    checks = Checks()
    if "--no-window-manager" in sys.argv[3:]:
        unmanaged(exe, checks)
    else:
        managed(exe, probe, checks)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
