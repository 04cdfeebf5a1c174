#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A KDE session for desktop_checks.py, to be run inside tools/with-kwin.sh: KWin on Wayland (a
virtual output) or as the window manager of an X display, with KDE's power manager. Input goes
through KWin's fake-input protocol on Wayland (kwin_probe) and the X server's XTest on X11; the
window manager's own full screen and minimize, and its list of windows, through KWin scripts;
pictures through KWin's own screenshot (org.kde.KWin.ScreenShot2). The idle state is the one a
screen locker reads: on Wayland KWin's idle notification (no input for two seconds and nothing
holding it off), on X11, where KWin has none, the inhibitions KDE's power manager holds (which the
desktop portal's requests reach).
Usage: kwin_session.py wayland|x11 CINDROVA KWIN_PROBE DESKTOP_ENTRY ICON"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

import dbus

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import run, top_level_window, wait_for  # noqa: E402
import desktop_checks  # noqa: E402

WIDTH, HEIGHT = 1280, 800
IDLE_MS = 2000
# X keysym names as the checks give them, by the Linux key codes that fake input takes.
LINUX_KEYS = {"Escape": "ESC", "Control_L": "LEFTCTRL", "Super_L": "LEFTMETA", "Up": "UP",
              "Right": "RIGHT"}


def write_png(path, width, height, stride, bgra):
    """A PNG of a picture in QImage's 32-bit layout (blue, green, red, alpha in memory), written
    quickly: the line over the fire shows for a second and a half, and ImageMagick takes as long."""
    rgba = bytearray(width * height * 4)
    packed = b"".join(bgra[y * stride:y * stride + 4 * width] for y in range(height))
    for to, source in ((0, 2), (1, 1), (2, 0), (3, 3)):
        rgba[to::4] = packed[source::4]
    rows = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                                  0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def linux_key_codes():
    codes = {}
    with open("/usr/include/linux/input-event-codes.h") as f:
        for line in f:
            found = re.match(r"#define KEY_(\w+)\s+(\d+)\b", line)
            if found:
                codes[found.group(1)] = int(found.group(2))
    return codes


class KWinSession:
    """The session interface of desktop_checks.py for KDE."""

    def __init__(self, lane, probe, desktop_entry, icon):
        self.wayland = lane == "wayland"
        self.name = f"KDE {'Wayland' if self.wayland else 'X11'}"
        self.probe = probe
        self.desktop_entry = desktop_entry
        self.icon = icon
        self.app_ids = {os.path.basename(desktop_entry).removesuffix(".desktop")}
        if not self.wayland:
            # An X11 window names no entry: KDE finds it by its class, which KWin keeps in lower
            # case, as the entry's StartupWMClass (compared without case).
            with open(desktop_entry) as f:
                self.app_ids |= {line.split("=", 1)[1].strip().lower() for line in f
                                 if line.startswith("StartupWMClass=")}
        # KWin's stand-in for a Wayland window whose desktop entry it has not found, and an X11
        # window that brought no icon.
        self.generic_icons = {"wayland", "none"}
        self.tmp = tempfile.mkdtemp(prefix="cindrova-kwin-")
        self.codes = linux_key_codes()
        self.bus = None
        self.watcher = None
        self.idle_state = ""
        self.last_input = time.monotonic()
        self.scripts = 0

    def start(self, exe):
        # The desktop entry and its icon where an installation puts them, in the session's own
        # data folder, which KWin reads too.
        data = os.environ["XDG_DATA_HOME"]
        apps = os.path.join(data, "applications")
        icons = os.path.join(data, "icons", "hicolor", "128x128", "apps")
        os.makedirs(apps, exist_ok=True)
        os.makedirs(icons, exist_ok=True)
        shutil.copy(self.desktop_entry, apps)
        shutil.copy(self.icon, os.path.join(icons, "cindrova.png"))
        self.bus = dbus.SessionBus()
        if self.wayland:
            self.watcher = subprocess.Popen([self.probe, "idle", str(IDLE_MS)],
                                            stdout=subprocess.PIPE, text=True)
            threading.Thread(target=self._read_idle, daemon=True).start()

    def _read_idle(self):
        for line in self.watcher.stdout:
            self.idle_state = line.strip()

    def stop(self):
        if self.watcher is not None:
            self.watcher.terminate()
            self.watcher.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def session_log(self):
        with open(os.environ["KWIN_LOG"], errors="replace") as f:
            return "KWin's log: " + f.read()[-3000:]

    def program_env(self):
        if self.wayland:
            return {"WAYLAND_DISPLAY": os.environ["WAYLAND_DISPLAY"], "QT_QPA_PLATFORM": "wayland",
                    "WAYLAND_DEBUG": "1"}
        return {"DISPLAY": os.environ["DISPLAY"], "QT_QPA_PLATFORM": "xcb"}

    def screen_size(self):
        return WIDTH, HEIGHT

    def compositor_pid(self):
        return int(os.environ["KWIN_PID"])

    def _code(self, name):
        return str(self.codes[LINUX_KEYS.get(name, name.upper())])

    def key(self, *names):
        self.last_input = time.monotonic()
        if not self.wayland:
            run("xdotool", "key", "--clearmodifiers", "+".join(names))
            return
        run(self.probe, "keys", "+".join(self._code(name) for name in names))

    def click(self, x, y, times=1):
        self.last_input = time.monotonic()
        if not self.wayland:
            run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(times), "--delay",
                "80", "1")
            return
        run(self.probe, "click", str(x), str(y), str(times))

    def double_click(self, x, y):
        self.click(x, y, 2)

    def _script(self, source):
        """Runs a KWin script; what it prints comes back, one line a print()."""
        self.scripts += 1
        mark = f"cindrova-{os.getpid()}-{self.scripts}"
        path = os.path.join(self.tmp, f"{mark}.js")
        with open(path, "w") as f:
            f.write(f'function say(text) {{ print("{mark} " + text); }}\n{source}\nsay("end");\n')
        scripting = dbus.Interface(self.bus.get_object("org.kde.KWin", "/Scripting"),
                                   "org.kde.kwin.Scripting")
        scripting.loadScript(path, mark, signature="ss")
        scripting.start()
        said = []

        def ended():
            with open(os.environ["KWIN_LOG"], errors="replace") as f:
                said[:] = [line.split(mark + " ", 1)[1].rstrip("\n") for line in f
                           if mark + " " in line]
            return said and said[-1] == "end"

        finished = wait_for(ended, 10, 0.02)
        scripting.unloadScript(mark)
        os.unlink(path)
        if not finished:
            raise RuntimeError(f"KWin ran no script: {self.session_log()}")
        return said[:-1]

    def wm_toggle_fullscreen(self):
        self._script("var w = workspace.activeClient; if (w) w.fullScreen = !w.fullScreen;")

    def wm_minimize(self):
        self._script("var w = workspace.activeClient; if (w) w.minimized = true;")

    def windows(self, pid):
        """The program's normal windows as KWin lists them: its match with a desktop entry, its
        inside's size and place, whether minimized, active and in full screen, and its icon's
        name."""
        said = self._script(f"""
var list = workspace.clientList();
for (var i = 0; i < list.length; ++i) {{
    var w = list[i];
    if (w.pid != {pid} || !w.normalWindow) continue;
    var g = w.bufferGeometry;
    say(JSON.stringify({{app_id: w.desktopFileName || w.resourceClass, x: g.x, y: g.y,
                         width: g.width, height: g.height, hidden: w.minimized,
                         focus: w.active, fullscreen: w.fullScreen, icon: String(w.icon)}}));
}}""")
        found = []
        for line in said:
            window = json.loads(line)
            # A named icon (the entry's on Wayland), or the pictures an X11 window brought.
            named = re.search(r'QIcon\("([^"]*)"', window["icon"])
            window["icon"] = (named.group(1) if named else
                              "its own pictures" if "QSize(" in window["icon"] else "none")
            if not self.wayland:
                # KWin's geometry of an X11 window is its frame's; the window's inside is the
                # program's own X window.
                inside = self.window_rect(pid)
                if inside is not None:
                    window.update(zip(("x", "y", "width", "height"), inside))
            found.append(window)
        return found

    def window_rect(self, pid):
        if not self.wayland:
            window = top_level_window(pid)
            if not window:
                return None
            out = run("xdotool", "getwindowgeometry", "--shell", window)
            values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        found = self.windows(pid)
        if not found:
            return None
        return tuple(int(found[0][k]) for k in ("x", "y", "width", "height"))

    def screenshot(self, path):
        """KWin's own picture of the whole workspace, read from a pipe while it writes."""
        read, write = os.pipe()
        data = []
        reader = threading.Thread(target=lambda: data.append(os.fdopen(read, "rb").read()))
        reader.start()
        shot = dbus.Interface(self.bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                                  introspect=False),
                              "org.kde.KWin.ScreenShot2")
        try:
            result = shot.CaptureWorkspace(dbus.Dictionary({}, signature="sv"),
                                           dbus.types.UnixFd(write), signature="a{sv}h")
        finally:
            os.close(write)
            reader.join()
        write_png(path, *(int(result[k]) for k in ("width", "height", "stride")), data[0])

    def idle_inhibited(self):
        if self.wayland:
            # Told only once the idle time has passed since the last input: held off when no idle
            # has been said by then.
            time.sleep(max(0.0, self.last_input + IDLE_MS / 1000 + 1.0 - time.monotonic()))
            return self.idle_state != "idle"
        agent = dbus.Interface(self.bus.get_object("org.kde.Solid.PowerManagement",
                                                   "/org/kde/Solid/PowerManagement/PolicyAgent"),
                               "org.kde.Solid.PowerManagement.PolicyAgent")
        # Those in force, listed once the power manager has taken them (five seconds after the
        # ask); its HasInhibition answers no here, where no login manager names the active session.
        return len(agent.ListInhibitions()) > 0


def main():
    lane, exe, probe, entry, icon = sys.argv[1:6]
    session = KWinSession(lane, probe, entry, icon)
    return desktop_checks.run_checks(session, exe)


if __name__ == "__main__":
    sys.exit(main())
