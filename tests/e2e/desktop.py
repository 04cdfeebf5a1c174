# SPDX-License-Identifier: MIT
"""Drives the real program on an X display the way a user does: real key and mouse events through
xdotool, the window manager's view through xprop, screenshots through ImageMagick, and the sound
through the WAVE file that OpenAL Soft's wave backend writes."""

import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout.strip()


def xdotool(*args):
    return run("xdotool", *args)


def wait_for(condition, timeout, every=0.1):
    """True as soon as condition holds, polled every so many seconds until timeout have passed."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(every)
    return condition()


def parent_of(window):
    """The parent's line of xwininfo: its id and name, or "" when the window is gone."""
    tree = run("xwininfo", "-tree", "-id", window, check=False)
    for line in tree.splitlines():
        if "Parent window id:" in line:
            return line.split(":", 1)[1].strip()
    return ""


def top_level_window(pid):
    """The program's visible main window, or "" while it has none. Its drawing surface is a
    native child that carries the same name, and xdotool may list either one first: the main
    window is the one whose parent is not a "Cindrova" (a window manager's frame, or the root)."""
    # --all: by default xdotool lists a window that meets any one of the conditions, another
    # instance's among them.
    found = run("xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
                "^Cindrova$", check=False).split()
    for window in found:
        parent = parent_of(window)
        if parent and not parent.endswith('"Cindrova"'):
            return window
    return ""


def private_display(*screens):
    """A display of its own, with the screens given as Xvfb's -screen sizes."""
    fd_read, fd_write = os.pipe()
    # No reset between clients, as tools/with-display.sh says why.
    args = ["Xvfb", "-displayfd", str(fd_write), "-nolisten", "tcp", "+extension", "GLX",
            "-noreset"]
    for i, size in enumerate(screens):
        args += ["-screen", str(i), size]
    server = subprocess.Popen(args, pass_fds=(fd_write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(fd_write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(fd_read, 16)
        if not chunk:
            break
        number += chunk
    os.close(fd_read)
    return server, ":" + number.decode().strip()


class Checks:
    """Collects named checks and prints the closing 'N passed, N failed' line."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        print(("PASS " if ok else "FAIL ") + name + (f"  ({detail})" if detail else ""), flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


class Program:
    """One run of the program with its own HOME and its own captured sound."""

    def __init__(self, exe, home=None, sound=True, args=()):
        self.exe = exe
        self.tmp = tempfile.mkdtemp(prefix="cindrova-e2e-")
        self.home = home or os.path.join(self.tmp, "home")
        os.makedirs(self.home, exist_ok=True)
        self.wav = os.path.join(self.tmp, "out.wav")
        conf = os.path.join(self.tmp, "alsoft.conf")
        with open(conf, "w") as f:
            if sound:
                f.write(f"[general]\ndrivers=wave\n[wave]\nfile={self.wav}\n")
            else:
                f.write("[general]\ndrivers=nosuchbackend\n")
        env = dict(os.environ, HOME=self.home, ALSOFT_CONF=conf)
        env.pop("ALSOFT_DRIVERS", None)
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        with open(self.stderr_path, "w") as stderr:
            self.proc = subprocess.Popen([exe, *args], env=env, stdout=subprocess.DEVNULL,
                                         stderr=stderr)
        self.window = None

    def wait_window(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.window = top_level_window(self.proc.pid)
            if self.window:
                return self.window
            if self.proc.poll() is not None:
                break
            time.sleep(0.2)
        with open(self.stderr_path) as f:
            said = f.read().strip()
        raise RuntimeError(f"the main window did not appear (status {self.proc.poll()}; "
                           f"stderr: {said!r})")

    def wm_state(self):
        return run("xprop", "-id", self.window, "_NET_WM_STATE", check=False)

    def wm_report(self):
        """The window's state and whether a window manager frames it, for a failed check."""
        manager = run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
        tree = run("xwininfo", "-tree", "-id", self.window, check=False)
        parent = [line.strip() for line in tree.splitlines() if "Parent window id" in line]
        return f"{self.wm_state()}; {manager}; {parent}"

    def maximized(self):
        state = self.wm_state()
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def fullscreen(self):
        return "_NET_WM_STATE_FULLSCREEN" in self.wm_state()

    def minimized(self):
        return "_NET_WM_STATE_HIDDEN" in self.wm_state()

    def title(self):
        return run("xdotool", "getwindowname", self.window)

    def minimize(self):
        xdotool("windowminimize", "--sync", self.window)

    def cpu_seconds(self):
        """User and system time the program has used so far."""
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def geometry(self):
        out = run("xdotool", "getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def activate(self):
        """Asks the window manager to activate the window and waits until it has the keyboard."""
        xdotool("windowactivate", "--sync", self.window)
        if not wait_for(lambda: run("xdotool", "getwindowfocus", check=False) == self.window, 10):
            raise RuntimeError("the window manager did not give the window the keyboard focus")

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def sound_seconds(self):
        """How many seconds of sound the program has played into its capture so far."""
        samples, rate, channels = read_capture(self.wav)
        return len(samples) / (rate * channels) if rate else 0.0

    def wait_sound(self, seconds, timeout=30):
        """Waits until the capture holds `seconds` of sound: the sound opens with the first frame
        drawn, so this is also the fire burning for as long."""
        if not wait_for(lambda: not self.alive() or self.sound_seconds() >= seconds, timeout):
            raise RuntimeError(f"the program played less than {seconds} s of sound in {timeout} s")

    def rss_kib(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def settings_file(self):
        return os.path.join(self.home, "." + os.path.basename(self.exe))

    def close(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


def screenshot(path):
    run("import", "-window", "root", path)


def region_mean(path, x, y, w, h):
    """Mean red, green and blue (0..1) of a rectangle of a screenshot."""
    out = run("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
              "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]", "info:")
    return tuple(float(v) for v in out.split())


def flame_hue(path, x, y, w, h):
    """Median green/red of the region's middle-heat pixels (red between 0.3 and 0.9), where the
    flame's colour scheme shows best: the hottest pixels turn white and the coolest black in every
    scheme."""
    out = run("convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", "25%",
              "-depth", "8", "txt:-")
    ratios = []
    for line in out.splitlines()[1:]:
        rgb = line.split("(", 1)[1].split(")", 1)[0].split(",")[:3]
        r, g, _ = (float(v) / 255 for v in rgb)
        if 0.3 < r < 0.9:
            ratios.append(g / r)
    ratios.sort()
    return ratios[len(ratios) // 2] if ratios else 0.0


def read_capture(path):
    """Samples (floats in -1..1, channels interleaved) and the frame rate of a capture. The wave
    backend fills in the size fields only when the device closes, so the data runs to the end."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return [], 0, 0
    pos, fmt = 12, None
    while pos + 8 <= len(data):
        ident, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = pos + 8
        if ident == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, body)
            if fmt[0] == 0xFFFE:  # extensible: the real format code opens the sub-format GUID
                fmt = (struct.unpack_from("<H", data, body + 24)[0],) + fmt[1:]
        elif ident == b"data":
            raw = data[body:]
            tag, channels, rate, _, align, bits = fmt
            raw = raw[:len(raw) - len(raw) % align]
            if tag == 3 and bits == 32:
                samples = struct.unpack(f"<{len(raw) // 4}f", raw)
            elif bits == 16:
                samples = [v / 32768 for v in struct.unpack(f"<{len(raw) // 2}h", raw)]
            else:
                raise RuntimeError(f"unexpected capture format {tag}/{bits}")
            return samples, rate, channels
        pos = body + size + (size & 1)
    return [], 0, 0


def rms(samples):
    if not samples:
        return 0.0
    return (sum(v * v for v in samples) / len(samples)) ** 0.5


# What a Wayland compositor shows where no window is: tools/with-weston.sh paints it plain green.
BACKGROUND = "#00c000"
# Where Qt's own title bar has its minimize button: left of maximize and close, from the right edge.
MINIMIZE_FROM_RIGHT, TITLE_BUTTON_Y = 63, 15


class WaylandProgram(Program):
    """The program as a Wayland client of weston, which is itself a window on the X display: the
    window's state is read off the screen as a user sees it (by screen_probe), and the input goes
    through weston's window as a user's does."""

    def __init__(self, probe, exe, home=None, sound=True, args=()):
        super().__init__(exe, home, sound, args)
        self.probe = probe

    def _screen(self):
        """x, y, width and height of what is not background, the background's share of the
        screen, and the brightness of its top rows."""
        x, y, w, h, share, top = run(self.probe, "window", BACKGROUND.lstrip("#")).split()
        return int(x), int(y), int(w), int(h), float(share), float(top)

    def wait_window(self, timeout=30):
        self.window = run("xdotool", "search", "--class", "^Weston Compositor$").splitlines()[0]
        if not wait_for(lambda: not self.alive() or self._screen()[4] < 0.9, timeout):
            raise RuntimeError("the main window did not appear")
        if not self.alive():
            raise RuntimeError("the program ended before its window appeared")
        return self.window

    def geometry(self):
        return self._screen()[:4]

    def wm_state(self):
        x, y, w, h, share, top = self._screen()
        return f"window {w}x{h}+{x}+{y}, {share:.1%} background, top rows {top:.2f} bright"

    def wm_report(self):
        return self.wm_state()

    # Covering the whole screen, a maximized window shows its title bar along the top, a
    # full-screen one the dark top of the fire.
    def maximized(self):
        _, _, _, _, share, top = self._screen()
        return share < 0.001 and top > 0.5

    def fullscreen(self):
        _, _, _, _, share, top = self._screen()
        return share < 0.001 and top < 0.2

    def minimized(self):
        return self._screen()[4] > 0.999

    def title(self):
        return None  # drawn by the window's own decoration: no name to read

    def activate(self):
        """A click on the window's top edge (its title bar, or in full screen the dark top of
        the fire) gives it the keyboard, as on any Wayland desktop. Weston hands the keyboard over
        as it reads the click, before it reads any key sent after it: there is nothing to wait
        for."""
        x, y, w, _ = self.geometry()
        xdotool("mousemove", str(x + w // 2), str(y + 8))
        xdotool("click", "1")

    def minimize(self):
        """The minimize button of the window's own title bar: the third from the right."""
        x, y, w, _ = self.geometry()
        xdotool("mousemove", str(x + w - MINIMIZE_FROM_RIGHT), str(y + TITLE_BUTTON_Y))
        xdotool("click", "1")
