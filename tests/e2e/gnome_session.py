# SPDX-License-Identifier: MIT
"""A GNOME session of its own for desktop_checks.py: GNOME Shell headless on Wayland with a virtual
monitor, or as the window manager of a private Xvfb display, with gnome-session (its idle state)
and gnome-settings-daemon's screen-saver proxy. Input goes through the
compositor's own remote desktop on Wayland and the X server's XTest on X11; pictures come from the
shell's own screenshot, the window list from the shell's introspection. To be run inside
tools/with-gnome.sh, which gives the session its own namespaces and buses.
Usage: gnome_session.py wayland|x11 CINDROVA DESKTOP_ENTRY ICON"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

# dbus comes as a Debian package (python3-dbus): the system's Python has it, a Python of one's own
# (pyenv, a virtual environment) does not.
SYSTEM_PYTHON = "/usr/bin/python3"
if importlib.util.find_spec("dbus") is None:
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    sys.exit("dbus is missing: tools/deps.sh test installs python3-dbus")

import dbus  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import private_display, run, top_level_window, wait_for  # noqa: E402
import desktop_checks  # noqa: E402

SHELL = "org.gnome.Shell"
# The shell answers its window list and its screenshots only to the callers it knows by name: a
# desktop portal backend and the screenshot tool. Of the two backends it knows, GNOME's own serves
# no Inhibit: the GTK one stays free to hold the screen awake for the program through the portal.
INTROSPECT_CALLER = "org.freedesktop.impl.portal.desktop.gnome"
SCREENSHOT_CALLER = "org.gnome.Screenshot"
WIDTH, HEIGHT = 1280, 800
# The X keysyms that the remote desktop takes.
KEYSYMS = {"F11": 0xFFC8, "Escape": 0xFF1B, "Up": 0xFF52, "Right": 0xFF53, "Super_L": 0xFFEB,
           "Control_L": 0xFFE3}
BTN_LEFT = 0x110
# The session file of gnome-session: its idle state is its own, and the screen saver's interface
# the settings daemon's proxy to it. (The settings daemon's power part, which blanks the screen
# once the session is idle, needs a login manager on the system bus, which this session has not.)
SESSION = """[GNOME Session]
Name=Cindrova test
RequiredComponents=org.gnome.SettingsDaemon.ScreensaverProxy;
"""


def keysym(name):
    return KEYSYMS.get(name, ord(name) if len(name) == 1 else None)


class GnomeSession:
    """The session interface of desktop_checks.py for GNOME."""

    def __init__(self, lane, desktop_entry, icon):
        self.wayland = lane == "wayland"
        self.name = f"GNOME {'Wayland' if self.wayland else 'X11'}"
        self.desktop_entry = desktop_entry
        self.icon = icon
        self.procs = []
        self.xvfb = None
        self.display = None
        self.shell = None
        self.tmp = tempfile.mkdtemp(prefix="cindrova-gnome-")
        self.log = os.path.join(self.tmp, "session.log")
        self.remote = None
        # The shell's id of the application a window belongs to: its desktop entry's name.
        self.app_ids = {os.path.basename(desktop_entry)}

    # The desktop entry and its icon where the shell looks for them, as an installation puts them.
    def _install_entry(self, exe):
        data = os.path.join(self.tmp, "data")
        apps = os.path.join(data, "applications")
        icons = os.path.join(data, "icons", "hicolor", "128x128", "apps")
        os.makedirs(apps)
        os.makedirs(icons)
        shutil.copy(self.desktop_entry, apps)
        shutil.copy(self.icon, os.path.join(icons, "cindrova.png"))
        # The shell lists an entry only when its program is found on the PATH.
        os.environ["PATH"] = os.path.dirname(os.path.abspath(exe)) + ":" + os.environ["PATH"]
        os.environ["XDG_DATA_DIRS"] = data + ":" + os.environ.get("XDG_DATA_DIRS",
                                                                  "/usr/local/share:/usr/share")

    def _spawn(self, args, **kwargs):
        log = open(self.log, "a")
        proc = subprocess.Popen(args, stdout=log, stderr=log, **kwargs)
        self.procs.append(proc)
        return proc

    def start(self, exe):
        self._install_entry(exe)
        os.environ.update(XDG_CURRENT_DESKTOP="GNOME", XDG_SESSION_DESKTOP="cindrova-test",
                          GSETTINGS_BACKEND="dconf", NO_AT_BRIDGE="1")
        run("gsettings", "set", "org.gnome.desktop.wm.keybindings", "toggle-fullscreen",
            "['<Super>f']")
        run("gsettings", "set", "org.gnome.desktop.interface", "enable-animations", "false")
        run("gsettings", "set", "org.gnome.desktop.interface", "enable-hot-corners", "false")
        self.bus = dbus.SessionBus()
        if self.wayland:
            os.environ["XDG_SESSION_TYPE"] = "wayland"
            self.shell = self._spawn(["gnome-shell", "--headless", "--wayland", "--no-x11",
                                      "--wayland-display=wayland-gnome",
                                      f"--virtual-monitor={WIDTH}x{HEIGHT}"])
        else:
            os.environ["XDG_SESSION_TYPE"] = "x11"
            self.xvfb, self.display = private_display(f"{WIDTH}x{HEIGHT}x24")
            os.environ["DISPLAY"] = self.display
            self.shell = self._spawn(["gnome-shell", "--x11", "--replace"])
        if not wait_for(lambda: self.shell.poll() is not None or self._shell_ready(), 60, 0.2):
            raise RuntimeError(f"{self.name}: the shell did not come up")
        if self.shell.poll() is not None:
            raise RuntimeError(f"{self.name}: the shell ended ({self.shell.returncode}): "
                               + self.session_log())
        self._start_session()
        self.bus.request_name(SCREENSHOT_CALLER)
        self.bus.request_name(INTROSPECT_CALLER)
        if self.wayland:
            self._start_remote_desktop()

    def _start_session(self):
        """gnome-session with only the settings daemon's parts that its idle state needs: its own
        session file, and a folder of programs started with the session that holds just those."""
        config = os.path.join(self.tmp, "config")
        sessions = os.path.join(config, "gnome-session", "sessions")
        autostart = os.path.join(config, "autostart")
        os.makedirs(sessions)
        os.makedirs(autostart)
        with open(os.path.join(sessions, "cindrova-test.session"), "w") as f:
            f.write(SESSION)
        shutil.copy("/etc/xdg/autostart/org.gnome.SettingsDaemon.ScreensaverProxy.desktop",
                    autostart)
        env = dict(os.environ, XDG_CONFIG_DIRS=config)
        if self.wayland:
            env["WAYLAND_DISPLAY"] = "wayland-gnome"
        self._spawn(["/usr/libexec/gnome-session-binary", "--builtin",
                     "--session=cindrova-test"], env=env)
        if not wait_for(self._session_ready, 60, 0.2):
            raise RuntimeError(f"{self.name}: gnome-session and its screen saver did not come up")

    def _shell_ready(self):
        if self.wayland and not os.path.exists(
                os.path.join(os.environ["XDG_RUNTIME_DIR"], "wayland-gnome")):
            return False
        return self.bus.name_has_owner(SHELL) and self.bus.name_has_owner("org.gnome.Mutter.IdleMonitor")

    def _session_ready(self):
        return (self.bus.name_has_owner("org.gnome.SessionManager") and
                self.bus.name_has_owner("org.freedesktop.ScreenSaver"))

    def _start_remote_desktop(self):
        manager = dbus.Interface(self.bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                                     "/org/gnome/Mutter/RemoteDesktop"),
                                 "org.gnome.Mutter.RemoteDesktop")
        path = manager.CreateSession()
        self.remote = dbus.Interface(self.bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                                     "org.gnome.Mutter.RemoteDesktop.Session")
        self.remote.Start()
        # The very first key after the start may arrive as a release only.
        self._keysym(KEYSYMS["Control_L"], True)
        self._keysym(KEYSYMS["Control_L"], False)

    def _keysym(self, sym, pressed):
        self.remote.NotifyKeyboardKeysym(dbus.UInt32(sym), pressed)

    def stop(self):
        if self.remote is not None:
            try:
                self.remote.Stop()
            except dbus.DBusException:
                pass
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def session_log(self):
        with open(self.log, errors="replace") as f:
            return f.read()[-3000:]

    def program_env(self):
        if self.wayland:
            return {"WAYLAND_DISPLAY": "wayland-gnome", "QT_QPA_PLATFORM": "wayland",
                    "WAYLAND_DEBUG": "1"}
        return {"DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb"}

    def screen_size(self):
        return WIDTH, HEIGHT

    def compositor_pid(self):
        return self.shell.pid

    def key(self, *names):
        """Presses the keys together (modifiers first) and lets them go in reverse."""
        if not self.wayland:
            run("xdotool", "key", "--clearmodifiers", "+".join(names))
            return
        syms = [keysym(name) for name in names]
        for sym in syms:
            self._keysym(sym, True)
        for sym in reversed(syms):
            self._keysym(sym, False)

    def click(self, x, y, times=1):
        if not self.wayland:
            run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", str(times), "--delay",
                "80", "1")
            return
        # Relative motion only without a screen cast: first to the bottom right corner (the top
        # left one would open the overview), then there.
        self.remote.NotifyPointerMotionRelative(10.0 * WIDTH, 10.0 * HEIGHT)
        self.remote.NotifyPointerMotionRelative(float(x - WIDTH + 1), float(y - HEIGHT + 1))
        for _ in range(times):
            self.remote.NotifyPointerButton(BTN_LEFT, True)
            time.sleep(0.03)
            self.remote.NotifyPointerButton(BTN_LEFT, False)
            time.sleep(0.08)

    def double_click(self, x, y):
        self.click(x, y, 2)

    def wm_toggle_fullscreen(self):
        self.key("Super_L", "f")

    def wm_minimize(self):
        self.key("Super_L", "h")

    def screenshot(self, path):
        shot = dbus.Interface(self.bus.get_object(SHELL, "/org/gnome/Shell/Screenshot"),
                              "org.gnome.Shell.Screenshot")
        ok, _ = self._allowed(lambda: shot.Screenshot(False, False, path))
        if not ok:
            raise RuntimeError("the shell took no screenshot")

    def _allowed(self, call):
        """The shell learns of a caller's name a moment after it is taken: until then it refuses."""
        deadline = time.monotonic() + 10
        while True:
            try:
                return call()
            except dbus.DBusException as e:
                if "not allowed" not in str(e) or time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def windows(self, pid):
        """The program's windows as the shell lists them: app id, size, whether hidden (minimized)
        and whether it has the keyboard."""
        introspect = dbus.Interface(self.bus.get_object(SHELL, "/org/gnome/Shell/Introspect"),
                                    "org.gnome.Shell.Introspect")
        found = []
        # The list names no process: the program's main window is the one with its title.
        for props in self._allowed(introspect.GetWindows).values():
            if str(props.get("title", "")) == "Cindrova":
                found.append({"app_id": str(props.get("app-id", "")),
                              "width": int(props.get("width", 0)),
                              "height": int(props.get("height", 0)),
                              "hidden": bool(props.get("is-hidden", False)),
                              "focus": bool(props.get("has-focus", False))})
        for window in found:
            window["fullscreen"] = ((window["width"], window["height"]) == (WIDTH, HEIGHT)
                                    and not self._top_bar_shown())
        return found

    def _top_bar_shown(self):
        """Whether the shell shows its top bar, as it does unless a window is in full screen: the
        light letters of its Activities button at the top left."""
        path = os.path.join(self.tmp, "top-bar.png")
        self.screenshot(path)
        out = run("convert", path, "-crop", "120x30+0+0", "+repage", "-colorspace", "gray",
                  "-format", "%[fx:maxima]", "info:")
        return float(out) > 0.7

    def window_rect(self, pid):
        """On X11 the main window's inside, as the X server places it; on Wayland nobody says."""
        if self.wayland:
            return None
        window = top_level_window(pid)
        if not window:
            return None
        values = {}
        for line in run("xwininfo", "-id", window).splitlines():
            if ":" in line:
                name, value = line.split(":", 1)
                values[name.strip()] = value.strip()
        return tuple(int(values[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                               "Width", "Height"))

    def idle_inhibited(self):
        """Whether gnome-session holds off the idle state (its flag 8: idle)."""
        manager = dbus.Interface(self.bus.get_object("org.gnome.SessionManager",
                                                     "/org/gnome/SessionManager"),
                                 "org.gnome.SessionManager")
        return bool(manager.IsInhibited(dbus.UInt32(8)))


def main():
    lane, exe, entry, icon = sys.argv[1:5]
    session = GnomeSession(lane, entry, icon)
    return desktop_checks.run_checks(session, exe)


if __name__ == "__main__":
    sys.exit(main())
