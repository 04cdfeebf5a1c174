# SPDX-License-Identifier: MIT
"""End-to-end: the program as a screen reader reads it over a real AT-SPI bus, in each language
it has a translation for, and in English where the locale asks for a language the program does
not speak: the frame, the menu bar's translated menus with every item named, the fire named and
described, and a slider panel opened from the menu by the item's own action, named as its slider
is, without the caption's padding, the slider telling its value.
Run it under tools/with-display.sh: the accessibility bus's launcher takes its name on the session
bus that gives.
Usage: accessibility.py CINDROVA TS-FILE[|TS-FILE...]"""

import importlib.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# pyatspi comes as a Debian package (python3-pyatspi): the system's Python has it, a Python of
# one's own (pyenv, a virtual environment) does not.
SYSTEM_PYTHON = "/usr/bin/python3"
if importlib.util.find_spec("pyatspi") is None:
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and os.access(SYSTEM_PYTHON, os.X_OK):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    sys.exit("pyatspi is missing: tools/deps.sh test installs python3-pyatspi")

import gi

gi.require_version("Atspi", "2.0")
import pyatspi
from gi.repository import Atspi, Gio, GLib

from desktop import Checks, wait_for

exe = sys.argv[1]
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# What a wait allows before it gives up: only a program or bus that never answers reaches it.
BOUND = 30
# The burning rate given on the command line, which the opened panel's slider must tell.
RATE = 7
DBUS = "org.freedesktop.DBus"
MENU_ROLES = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)

# What each language's user hears, read from its app/i18n/cindrova_<language>.ts: the menus in
# menu-bar order, the fire's name and the opening of its description, and the Flame menu's third
# item ("Rate...") with the name of the panel it opens. The user's locale is LANG=<language>_<REGION>.
MENUS = ["Files", "View", "Flame", "Sound", "Help"]
FIRE, DESCRIPTION = "Fire", "A burning fire. "
RATE_ITEM_TEXT, RATE_PANEL_TEXT = "Rate...", "Burning Rate"


def heard(ts_file):
    root = ET.parse(ts_file).getroot()
    translated = {}
    for context in root.iter("context"):
        for message in context.iter("message"):
            source = message.findtext("source")
            translated.setdefault((context.findtext("name"), source),
                                  message.findtext("translation") or "")
    form = lambda text: translated.get(("TFormSettings", text), "")
    table = lambda text: translated.get(("FireSettings", text), "")
    described = next((t for (c, src), t in translated.items()
                      if src.startswith(DESCRIPTION)), "")
    language = root.get("language")
    locale = language if "_" in language else f"{language}_{language.upper()}"
    return f"{locale}.UTF-8", {
        "menus": [form(m) for m in MENUS], "fire": form(FIRE),
        "described": described[:described.find(". ") + 2],
        "rate item": table(RATE_ITEM_TEXT), "rate panel": table(RATE_PANEL_TEXT)}


LANGUAGES = dict(heard(ts) for ts in sys.argv[2].split("|"))
# Languages Qt speaks and the program does not, two of them written right to left: all English,
# and laid out left to right as the English is.
ENGLISH = {"menus": MENUS, "fire": FIRE, "described": DESCRIPTION, "rate item": RATE_ITEM_TEXT,
           "rate panel": RATE_PANEL_TEXT}
LANGUAGES.update({lang: ENGLISH for lang in ("pt_BR.UTF-8", "ar_EG.UTF-8", "he_IL.UTF-8")})
FLAME_MENU, RATE_ITEM = 2, 2

checks = Checks()
tmp = tempfile.mkdtemp(prefix="cindrova-a11y-")
# The session's runtime folder: the accessibility bus's socket goes there, not into ~/.cache.
runtime = tempfile.mkdtemp(prefix="cindrova-xdg-")
# A desktop's own accessibility bus would be asked instead of this session's.
os.environ.pop("AT_SPI_BUS_ADDRESS", None)


def bus_call(conn, name, path, interface, method, args=None, reply=None):
    return conn.call_sync(name, path, interface, method, args,
                          GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE,
                          BOUND * 1000, None).unpack()


def owner_pid(conn, name):
    """The process id of the name's owner on the bus, or None while it has none."""
    try:
        return bus_call(conn, DBUS, "/org/freedesktop/DBus", DBUS, "GetConnectionUnixProcessID",
                        GLib.Variant("(s)", (name,)), "(u)")[0]
    except GLib.Error:
        return None


def ended(pid):
    """Whether the process is gone: a zombie left to an init that reaps late has ended too."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


class AccessibilityBus:
    """The accessibility bus as a desktop session has it: at-spi-bus-launcher holding org.a11y.Bus
    on the session bus, the dbus-daemon it runs, and the registry that daemon starts when a reader
    first asks. All three end when stop() has run."""

    def __init__(self):
        self.log = os.path.join(tmp, "launcher.txt")
        with open(self.log, "w") as log:
            self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                             env=dict(os.environ, XDG_RUNTIME_DIR=runtime),
                                             stdout=subprocess.DEVNULL, stderr=log)
        self.session = Gio.bus_get_sync(Gio.BusType.SESSION)
        # Until the launcher holds the name, asking for the bus would have the session bus start
        # a second launcher of its own.
        wait_for(lambda: not self.running() or self.owns_name(), BOUND)
        if not self.owns_name():
            raise RuntimeError(f"at-spi-bus-launcher never took org.a11y.Bus on the session bus "
                               f"(status {self.launcher.poll()}; it printed {self.printed()!r})")
        address = bus_call(self.session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                           "GetAddress", reply="(s)")[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.daemon = owner_pid(self.bus, DBUS)

    def running(self):
        return self.launcher.poll() is None

    def owns_name(self):
        return owner_pid(self.session, "org.a11y.Bus") == self.launcher.pid

    def printed(self):
        with open(self.log) as f:
            return f.read().strip()

    def stop(self):
        """Ends the launcher, whose dbus-daemon ends with it, and the registry, which would stay
        until the session bus ends, after this test; any of them still up after BOUND seconds is
        said and killed."""
        registry = owner_pid(self.bus, "org.a11y.atspi.Registry")
        self.bus.close_sync(None)
        self.launcher.send_signal(signal.SIGTERM)
        if registry:
            os.kill(registry, signal.SIGTERM)
        for pid, name in ((self.launcher.pid, "at-spi-bus-launcher"),
                          (self.daemon, "the accessibility bus's dbus-daemon"),
                          (registry, "at-spi2-registryd")):
            if pid and not wait_for(lambda: ended(pid), BOUND):
                print(f"NOTE {name} ({pid}) was still up {BOUND} s after SIGTERM", flush=True)
                os.kill(pid, signal.SIGKILL)
        self.launcher.wait()


def children(accessible):
    return [c for c in (accessible.getChildAtIndex(i) for i in range(accessible.childCount)) if c]


def child_with_role(accessible, *roles):
    return next((c for c in children(accessible) if c.getRole() in roles), None)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def described(accessible):
    return f"{accessible.getRoleName()} {accessible.name!r}"


def quietly(condition):
    """condition() for wait_for, False where the tree it reads is still being built or gone."""
    def polled():
        try:
            return condition()
        except GLib.Error:
            return False
    return polled


def application(pid):
    """The program's application on the registry's desktop, or None while it has not come."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass  # an application just gone
    return None


def menu_bar(frame):
    return child_with_role(frame, pyatspi.ROLE_MENU_BAR)


def menus(bar):
    """The menu bar's menus as (title item, its menu or None)."""
    return [(title, child_with_role(title, *MENU_ROLES)) for title in children(bar)]


def menus_filled(frame):
    """The window shows, with a menu bar whose every menu has items."""
    bar = frame and menu_bar(frame)
    return bool(bar and showing(frame) and menus(bar)
                and all(menu and menu.childCount for _, menu in menus(bar)))


def unnamed_items(menu, path):
    """Where the menu and its submenus have an item without a name (separators have none)."""
    missing = []
    for place, item in enumerate(children(menu), 1):
        if item.getRole() == pyatspi.ROLE_SEPARATOR:
            continue
        where = f"{path} > {item.name.strip() or f'item {place} ({item.getRoleName()})'}"
        if not item.name.strip():
            missing.append(where)
        submenu = child_with_role(item, *MENU_ROLES)
        if submenu:
            missing += unnamed_items(submenu, where)
    return missing


def client_area(frame):
    """Everything in the window below the menu bar, depth first."""
    found = []

    def walk(accessible):
        for child in children(accessible):
            if child.getRole() != pyatspi.ROLE_MENU_BAR:
                found.append(child)
                walk(child)
    walk(frame)
    return found


def shown_panel(frame):
    """The slider panel that shows, or None: a panel or filler holding a slider."""
    for accessible in client_area(frame):
        if (accessible.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_FILLER)
                and child_with_role(accessible, pyatspi.ROLE_SLIDER) and showing(accessible)):
            return accessible
    return None


def press(item):
    """The item's own press action, as a screen reader activates it; False without one."""
    action = item.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    return "press" in names and action.doAction(names.index("press"))


def start(lang):
    """The program in the language with its own HOME, its accessibility bridge on as a screen
    reader's presence turns it on, and the rate panel's slider at RATE."""
    home = tempfile.mkdtemp(dir=tmp)
    # A user's own choice of language: LANG alone, which LC_ALL, LC_MESSAGES or LANGUAGE (CTest
    # may set LC_ALL) would override.
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update(LANG=lang, HOME=home, ALSOFT_DRIVERS="null", XDG_RUNTIME_DIR=runtime,
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    stderr = open(os.path.join(home, "stderr.txt"), "w+")
    proc = subprocess.Popen([exe, "--rate", str(RATE)], env=env, stdout=subprocess.DEVNULL,
                            stderr=stderr)
    return proc, stderr


def said(stderr):
    stderr.seek(0)
    return stderr.read().strip()


def read_in(lang, want):
    proc, stderr = start(lang)
    try:
        wait_for(quietly(lambda: proc.poll() is not None or application(proc.pid)), BOUND)
        app = application(proc.pid)
        if app is None:
            raise RuntimeError(f"{lang}: the program never came on the accessibility registry "
                               f"(status {proc.poll()}; stderr: {said(stderr)!r})")
        # Every read goes to the program: the library's cache follows the program's changes only
        # through events that nothing here dispatches.
        app.set_cache_mask(Atspi.Cache.NONE)

        def frame():
            return child_with_role(app, pyatspi.ROLE_FRAME)

        wait_for(quietly(lambda: proc.poll() is not None or menus_filled(frame())), BOUND)
        window = frame()
        ready = proc.poll() is None and menus_filled(window)
        checks.check(f"{lang}: a frame 'Cindrova' shows, with a menu bar of filled menus", ready
                     and window.name == "Cindrova",
                     f"never within {BOUND} s: {[described(c) for c in children(app)]}; status "
                     f"{proc.poll()}" if not ready else described(window))
        if not ready:
            return
        titles = menus(menu_bar(window))
        names = [title.name for title, _ in titles]
        checks.check(f"{lang}: the menu bar's menus are {want['menus']}", names == want["menus"],
                     f"{names}")
        lefts = [title.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x for title, _ in titles]
        checks.check(f"{lang}: the menus follow each other from left to right",
                     lefts == sorted(lefts), f"their left edges: {lefts}")
        unnamed = [where for title, menu in titles
                   for where in unnamed_items(menu, title.name or "(unnamed menu)")]
        checks.check(f"{lang}: every item of every menu and submenu has a name",
                     unnamed == [], f"without one: {unnamed}")

        area = client_area(window)
        fire = [a for a in area if a.name == want["fire"]]
        checks.check(f"{lang}: the fire is named {want['fire']!r} and described",
                     len(fire) == 1 and fire[0].description.startswith(want["described"]),
                     f"{described(fire[0])}: {fire[0].description!r}" if len(fire) == 1 else
                     f"the window holds {[described(a) for a in area if not a.childCount]}")

        flame = titles[FLAME_MENU][1] if len(titles) > FLAME_MENU else None
        items = children(flame) if flame else []
        item = items[RATE_ITEM] if len(items) > RATE_ITEM else None
        pressed = bool(item and press(item))
        panel_came = pressed and wait_for(quietly(lambda: shown_panel(window) is not None), BOUND)
        checks.check(f"{lang}: {want['menus'][FLAME_MENU]} > {want['rate item']} pressed by its "
                     f"action shows a slider panel",
                     item is not None and item.name == want["rate item"] and panel_came,
                     f"item {described(item) if item else 'missing'}, action "
                     f"{'done' if pressed else 'refused or none'}, "
                     + ("a panel showed" if panel_came else "no panel showed"
                        + (f" within {BOUND} s" if pressed else "")))
        if panel_came:
            panel = shown_panel(window)
            slider = child_with_role(panel, pyatspi.ROLE_SLIDER)
            checks.check(f"{lang}: the panel and its slider are both named "
                         f"{want['rate panel']!r}, without the caption's padding",
                         panel.name == want["rate panel"] and slider.name == want["rate panel"],
                         f"panel {panel.name!r}, slider {slider.name!r}")
            value = slider.queryValue()
            checks.check(f"{lang}: the slider tells the rate given on the command line, {RATE}",
                         value.currentValue == RATE,
                         f"{value.currentValue} of {value.minimumValue}..{value.maximumValue}")

        proc.send_signal(signal.SIGTERM)
        try:
            status = proc.wait(BOUND)
        except subprocess.TimeoutExpired:
            status = None
        checks.check(f"{lang}: SIGTERM ends the program with status 0", status == 0,
                     f"status {status}; stderr: {said(stderr)!r}")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        stderr.close()


bus = AccessibilityBus()
try:
    for lang, want in LANGUAGES.items():
        read_in(lang, want)
finally:
    bus.stop()
    shutil.rmtree(tmp, ignore_errors=True)
    shutil.rmtree(runtime, ignore_errors=True)
sys.exit(checks.finish())
