# SPDX-License-Identifier: MIT
"""What the program must do on any desktop, checked through the desktop's own means: full screen
switched twenty times by the program's keys, a double click and the window manager's own key, some
with the compositor stalled right after the key, the fire going on drawing after every one; the
line over the fire in the compositor's own screenshot; the menu bar painted after full screen; the
desktop's idle state held in full screen and let go after; a minimized window at rest; the app id
by which the desktop shows the program's icon and name.

A desktop adapter (gnome_session.py) gives the session through this interface:
  name                     the lane, for the checks' names
  wayland                  True when the program is a Wayland client (its frames are then counted
                           from WAYLAND_DEBUG's commits of its surface; on X11 from screenshots)
  start(exe), stop()       bring the session up, with the program exe installed in it (its desktop
                           entry and icon where the desktop finds them), and end everything it
                           started (also on failure)
  program_env()            the variables the program runs with in the session (display, platform)
  screen_size()            (width, height) of the screen in pixels
  key(*names)              presses X keysym names together ("F11", "Escape", "Up", "m",
                           "Control_L", "q") through the compositor's input, then lets them go
  click(x, y)              a click of the left button at a point of the screen
  double_click(x, y)       a double click there
  wm_toggle_fullscreen()   the window manager's own full-screen toggle of the focused window
  wm_minimize()            the window manager's own minimize of the focused window
  screenshot(path)         the compositor's own screenshot of the screen, a PNG
  windows(pid)             the program's main windows as the compositor lists them, each a dict
                           with "app_id", "width", "height", "hidden" (minimized), "focus" and
                           "fullscreen" (as the desktop shows it)
  idle_inhibited()         whether the desktop holds off its idle state (blanking), or None
                           where the desktop cannot say
  compositor_pid()         the process to stop and continue for a stalled compositor
  window_rect(pid)         optional: (x, y, width, height) of the main window's inside on the
                           screen, for the menu bar; missing or None where it cannot be told
  app_ids                  the app ids the window may show under to be matched with its
                           desktop entry
  generic_icons            optional: the names of the icons the compositor shows for a window
                           it has not matched; windows() then also gives each window's "icon"
  session_log()            optional: the end of the session's own log, printed when a lane
                           fails
A lane runs run_checks(session, CINDROVA) and exits with its status."""

import os
import signal
import tempfile
import time
import traceback

from desktop import Checks, Program, run, wait_for

SWITCHES = 20
# How the full screen is entered or left, in turn: five, so that each way both enters and leaves;
# every third switch stalls the compositor.
WAYS = ["F11", "window manager", "window manager", "double click", "Escape"]
STALL = 0.4
WAIT = 20  # seconds for the compositor and the window on a loaded machine


class Frames:
    """The fire's frames as the compositor receives them: on Wayland the commits of the fire's
    surface (the subsurface the program makes for it), read from WAYLAND_DEBUG's log."""

    def __init__(self, stderr_path):
        self.path = stderr_path
        self.offset = 0
        self.surfaces = set()
        self.count = 0
        self.rest = ""

    def __call__(self):
        with open(self.path, errors="replace") as f:
            f.seek(self.offset)
            text = self.rest + f.read()
            self.offset = f.tell()
        lines = text.split("\n")
        self.rest = lines.pop()
        for line in lines:
            if "-> wl_subcompositor@" in line and ".get_subsurface(" in line:
                args = line.split(".get_subsurface(", 1)[1].split(",")
                self.surfaces.add(args[1].strip())
            elif "-> wl_surface@" in line and line.rstrip().endswith(".commit()"):
                surface = line.split("-> ", 1)[1].split(".commit", 1)[0]
                if surface in self.surfaces:
                    self.count += 1
        return self.count


def image_stats(path, x, y, w, h):
    """Mean brightness and the least alpha (both 0..1) of a rectangle of a PNG."""
    out = run("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
              "%[fx:(mean.r+mean.g+mean.b)/3] %[fx:minima.a]", "info:")
    mean, alpha = (float(v) for v in out.split())
    return mean, alpha


class Lane:
    def __init__(self, session, exe):
        self.s = session
        self.exe = exe
        self.checks = Checks()
        self.tmp = tempfile.mkdtemp(prefix="cindrova-desktop-")
        self.shots = 0
        self.program = None
        self.frames = None

    def check(self, name, ok, detail=""):
        return self.checks.check(f"{self.s.name}: {name}", ok, detail)

    def shot(self):
        self.shots += 1
        path = os.path.join(self.tmp, f"shot{self.shots}.png")
        self.s.screenshot(path)
        return path

    def window(self):
        found = self.s.windows(self.program.proc.pid)
        return found[0] if found else None

    def fullscreen(self):
        w = self.window()
        return w is not None and w["fullscreen"]

    def windowed(self):
        w = self.window()
        return w is not None and not w["hidden"] and not w["fullscreen"]

    def burning(self, frames=20, timeout=WAIT):
        """Whether the fire draws at least so many new frames within timeout seconds; without a
        count of frames, whether two screenshots of the fire's middle a moment apart differ."""
        if self.frames is not None:
            start = self.frames()
            return wait_for(lambda: self.frames() >= start + frames, timeout, 0.05)
        width, height = self.s.screen_size()
        box = (width // 4, height // 2, width // 2, height // 3)

        first = image_stats(self.shot(), *box)[0]

        def moved():
            return abs(image_stats(self.shot(), *box)[0] - first) > 1e-4

        return wait_for(moved, timeout, 0.2)

    def frames_seen(self):
        return self.frames() if self.frames is not None else "not counted"

    def start_program(self):
        os.environ.update(self.s.program_env())
        # Without a sound device: a minimized fire draws nothing, and its rest is measured alone.
        self.program = Program(self.exe, sound=False)
        if self.s.wayland:
            self.frames = Frames(self.program.stderr_path)
        if not wait_for(lambda: not self.program.alive() or self.window() is not None, WAIT):
            raise RuntimeError(f"the main window did not appear: {self.program.stderr()[-2000:]}")
        width, height = self.s.screen_size()

        def focused():
            if (self.window() or {}).get("focus", False):
                return True
            # A window that opens without the keyboard gets it from a click, as a user gives it.
            self.s.click(width // 2, height // 2)
            return False

        if not wait_for(focused, WAIT, 1.0):
            raise RuntimeError("the window manager did not give the window the keyboard")

    def app_id(self):
        w = self.window()
        self.check("the desktop matches the window with its desktop entry",
                   w is not None and w["app_id"] in self.s.app_ids, f"app id {w and w['app_id']!r}")
        # Where the compositor names the window's icon: the entry's, not its stand-in.
        if w is not None and "icon" in w:
            self.check("the desktop shows the program's own icon", w["icon"] not in
                       getattr(self.s, "generic_icons", ()), f"icon {w['icon']!r}")

    def menu_bar_painted(self):
        rect = getattr(self.s, "window_rect", lambda pid: None)(self.program.proc.pid)
        if rect is None:
            return True, "no window position to look at"
        x, y, w, _ = rect
        mean, _ = image_stats(self.shot(), x + 4, y + 2, w // 3, 16)
        return mean > 0.3, f"menu bar's brightness {mean:.2f} at {rect}"

    def switch(self, way):
        width, height = self.s.screen_size()
        if way == "double click":
            self.s.double_click(width // 2, height * 2 // 3)
        elif way == "window manager":
            self.s.wm_toggle_fullscreen()
        else:
            self.s.key(way)

    def switches(self):
        """Twenty switches, every third with the compositor stopped for a moment right after the
        key, as a busy desktop answers late: after each the window has its new state and the fire
        goes on drawing."""
        frozen, unpainted = [], []
        for i in range(SWITCHES):
            way = WAYS[i % len(WAYS)]
            stalled = i % 3 == 2
            entering = not self.fullscreen()
            self.switch(way)
            if stalled:
                pid = self.s.compositor_pid()
                os.kill(pid, signal.SIGSTOP)
                time.sleep(STALL)
                os.kill(pid, signal.SIGCONT)
            what = f"{i + 1}: {way}{' stalled' if stalled else ''}"
            state = self.fullscreen if entering else self.windowed
            if not wait_for(state, WAIT):
                self.check(f"switch {what} reaches {'full screen' if entering else 'the window'}",
                           False, str(self.window()))
                return
            # Drawn right after the switch, and still a moment later.
            if not (self.burning(5) and self.burning(20)):
                frozen.append(f"{what} (frames {self.frames_seen()})")
            if not entering:
                painted, detail = self.menu_bar_painted()
                if not painted:
                    unpainted.append(f"{what}: {detail}")
        self.check(f"the fire draws after each of {SWITCHES} full-screen switches", not frozen,
                   "frozen after " + ", ".join(frozen))
        self.check("the menu bar is painted after each return from full screen", not unpainted,
                   "; ".join(unpainted))

    def line(self):
        """The line over the fire after each of Up, M and Right, in the compositor's own
        screenshot of the full screen."""
        width, height = self.s.screen_size()
        strip = (width * 2 // 5, 0, width // 5, height // 12)
        dark, _ = image_stats(self.shot(), *strip)
        for key in ("Up", "m", "Right"):
            # Each key's own line: the one before has faded first.
            wait_for(lambda: image_stats(self.shot(), *strip)[0] <= dark + 0.005, 10, 0.2)
            self.s.key(key)
            seen = []

            def shown():
                seen.append(image_stats(self.shot(), *strip))
                return seen[-1][0] > dark + 0.015 and seen[-1][1] > 0.99

            self.check(f"the line over the fire shows after {key}", wait_for(shown, 5, 0.1),
                       f"top strip before {dark:.3f}, then (brightness, least alpha) {seen[-3:]}")
        _, alpha = image_stats(self.shot(), 0, 0, width, height)
        self.check("the full-screen fire reaches the compositor opaque", alpha > 0.99,
                   f"least alpha {alpha:.3f}")

    def idle(self):
        """The desktop's own idle state held while the fire is watched in full screen and let go
        once it is a window again."""
        if self.s.idle_inhibited() is None:
            return
        self.check("the desktop's idle state is held in full screen",
                   wait_for(self.s.idle_inhibited, 10))
        # Held some seconds later still, after the frames of the switch.
        self.burning(60)
        self.check("the desktop's idle state is still held while the fire burns",
                   self.s.idle_inhibited())
        self.s.key("Escape")
        wait_for(self.windowed, WAIT)
        self.check("the desktop's idle state is let go after full screen",
                   wait_for(lambda: not self.s.idle_inhibited(), 10))

    def minimized(self):
        """The window manager's own minimize: once the compositor says the window is hidden, the
        program draws nothing and rests."""
        self.s.wm_minimize()
        hidden = wait_for(lambda: (self.window() or {}).get("hidden", False), WAIT)
        self.check("the window manager minimizes the window", hidden, str(self.window()))
        if not hidden:
            return
        # Whatever the frame in flight, the rest is measured from a second on.
        time.sleep(1.0)
        cpu, start = self.program.cpu_seconds(), time.monotonic()
        time.sleep(5.0)
        share = (self.program.cpu_seconds() - cpu) / (time.monotonic() - start)
        self.check("a minimized window rests (under 1 % of a core)", share < 0.01,
                   f"{share:.1%} of a core")

    def run(self):
        self.start_program()
        self.app_id()
        self.check("the window burns", self.burning(), f"frames {self.frames_seen()}")
        self.switches()
        if not self.fullscreen():
            self.s.key("F11")
        self.check("full screen for the line", wait_for(self.fullscreen, WAIT), str(self.window()))
        self.burning()
        self.line()
        self.idle()
        self.minimized()
        self.program.proc.send_signal(signal.SIGTERM)
        status = self.program.wait_exit()
        self.check("the program ends on SIGTERM with status 0", status == 0, f"status {status}")


def run_checks(session, exe):
    """Brings the session up, runs every check in it with the program and ends it all again."""
    lane = Lane(session, exe)
    try:
        session.start(exe)
        lane.run()
    except Exception as e:  # the session or the program failed: said, and the lane fails
        lane.check("the session and the program run to the end", False, repr(e))
        traceback.print_exc()
        log = getattr(session, "session_log", None)
        if log:
            print(log(), flush=True)
    finally:
        if lane.program is not None:
            lane.program.close()
        session.stop()
    return lane.checks.finish()
