# SPDX-License-Identifier: MIT
"""End-to-end: the program drawing into a window of another program, as a screen saver does, and
its command line as a shell user meets it.
Usage: hack_mode.py CINDROVA HOST_WINDOW [--sanitized]
  --sanitized: a sanitizer build, whose own teardown at exit can take seconds; the prompt end after
  a signal is judged on the release build only, here the program must just end cleanly."""

import os
import signal
import subprocess
import sys
import tempfile
import time

from desktop import (Checks, flame_hue, read_capture, region_mean, rms, run, screenshot,
                     top_level_window, wait_for)

exe, host_exe = sys.argv[1], sys.argv[2]
# How soon a signal must end the program.
PROMPT = 10.0 if "--sanitized" in sys.argv[3:] else 0.5
checks = Checks()
shots = tempfile.mkdtemp(prefix="cindrova-shots-")
HOST_X, HOST_Y = 100, 80
STORED = ("[TApplication.FormSettings]\nMenuOrange_Checked=0\nMenuRed_Checked=0\n"
          "MenuYellow_Checked=1\nTrackBarBurningRate_Position=5\n"
          "TrackBarFlameDecay_Position=2\nTrackBarFlameWidth_Position=100\n"
          "TrackBarSoundVolume_Position=100\nMenuMute_Checked=0\n")


class Host:
    """The window of another program: blue wherever the fire does not cover it."""

    def __init__(self, w, h):
        self.proc = subprocess.Popen([host_exe, str(HOST_X), str(HOST_Y), str(w), str(h)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.id = int(self.proc.stdout.readline())
        self.size = (w, h)

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        self.proc.stdout.readline()

    def resize(self, w, h):
        self.send(f"resize {w} {h}")
        self.size = (w, h)

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait()


class Hack:
    """One run of the program in another window, with its own HOME and captured sound."""

    def __init__(self, *args, stored=None):
        self.tmp = tempfile.mkdtemp(prefix="cindrova-hack-")
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(self.home)
        self.settings = os.path.join(self.home, "." + os.path.basename(exe))
        if stored is not None:
            with open(self.settings, "w") as f:
                f.write(stored)
        self.wav = os.path.join(self.tmp, "out.wav")
        conf = os.path.join(self.tmp, "alsoft.conf")
        with open(conf, "w") as f:
            f.write(f"[general]\ndrivers=wave\n[wave]\nfile={self.wav}\n")
        env = dict(os.environ, HOME=self.home, ALSOFT_CONF=conf)
        env.pop("ALSOFT_DRIVERS", None)
        env.pop("XSCREENSAVER_WINDOW", None)
        self.proc = subprocess.Popen([exe, *args], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)

    def stop(self, sig=signal.SIGTERM):
        """Sends the signal; the seconds until the program has ended and its status."""
        start = time.monotonic()
        self.proc.send_signal(sig)
        try:
            status = self.proc.wait(10)
        except subprocess.TimeoutExpired:
            return None, None
        return time.monotonic() - start, status

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def picture(host, name):
    """Mean colour of the lower third and of the upper sixth of the host window's middle half,
    the bluest of its four corners, and the hue of the flame's middle heat."""
    w, h = host.size
    path = os.path.join(shots, name)
    screenshot(path)
    low = region_mean(path, HOST_X + w // 4, HOST_Y + h * 2 // 3, w // 2, h // 3 - 4)
    high = region_mean(path, HOST_X + w // 4, HOST_Y + h // 12, w // 2, h // 6)
    corners = [region_mean(path, HOST_X + x, HOST_Y + y, 12, 12)
               for x in (0, w - 12) for y in (0, h - 12)]
    blue = max(c[2] - c[0] for c in corners)
    hue = flame_hue(path, HOST_X + w // 8, HOST_Y + h // 3, w * 3 // 4, h * 2 // 3 - 4)
    return low, high, blue, hue


def lit(low, high):
    """Whether the fire burns: its lower part bright, and brighter than its top."""
    return low[0] > 0.25 and low[0] > high[0] + 0.1


def burning_picture(host, name, filled=False, timeout=30):
    """The host window's picture (as picture() gives it) once the fire burns in it, and if
    `filled`, covers its corners too; or the last one taken when that has not come within timeout
    seconds. A loaded machine may take seconds over a first frame or the one after a change."""
    deadline = time.monotonic() + timeout
    while True:
        shot = picture(host, name)
        low, high, blue, _ = shot
        if (lit(low, high) and (not filled or blue < 0.2)) or time.monotonic() > deadline:
            return shot
        time.sleep(0.2)


def mono(samples, channels):
    return [sum(samples[i:i + channels]) / channels
            for i in range(0, len(samples) - channels + 1, channels)]


def snaps_per_second(samples, rate):
    """Sudden rises of the high frequencies: 5 ms blocks of the first difference whose energy
    is 6 dB above the block 10 ms before and 9 dB above the quietest fifth of the blocks."""
    block = rate // 200
    diff = [b - a for a, b in zip(samples, samples[1:])]
    energy = [sum(v * v for v in diff[i:i + block]) for i in range(0, len(diff) - block, block)]
    if len(energy) < 10:
        return 0.0
    floor = sorted(energy)[len(energy) // 5]
    snaps, last = 0, -10
    for i in range(2, len(energy)):
        if energy[i] > 4 * energy[i - 2] and energy[i] > 8 * floor and i - last >= 3:
            snaps, last = snaps + 1, i
    return snaps * rate / (block * len(energy))


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def mapped_gl_drivers(pid):
    """The OpenGL drivers (Mesa's DRI drivers and the LLVM they compile with) the process has
    loaded, by file name."""
    with open(f"/proc/{pid}/maps") as f:
        return sorted({line.split("/")[-1].strip() for line in f
                       if "_dri.so" in line or "/libLLVM" in line})


def child_processes(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return f.read().split()


def top_level_windows():
    return run("xdotool", "search", "--onlyvisible", "--name", "Cindrova", check=False)


def root_children():
    """The windows that sit on the root window, by id."""
    tree = run("xwininfo", "-root", "-children")
    return {line.split()[0] for line in tree.splitlines() if line.strip().startswith("0x")}


# The bits of a resource id that a client chooses; the rest name the client's connection. Xvfb's
# with its default 256 clients, as tools/with-display.sh starts it.
RESOURCE_ID_MASK = 0x1FFFFF


def connection_of(window_id):
    return window_id & ~RESOURCE_ID_MASK


def program_connection(pid):
    """The X connection of the program's windows (they carry its process id), or None."""
    found = run("xdotool", "search", "--pid", str(pid), check=False).split()
    return connection_of(int(found[0])) if found else None


def hidden_top_level_windows(before, pid):
    """The windows the program's X connection put on the root window since `before` was taken
    that are unmapped: whether the program made them or the toolkit on its behalf (with no
    process id on them), nothing of a fire drawn into another window needs them. Other clients'
    windows (dbus-launch's, started by libdbus where no session bus is named) are not the
    program's."""
    connection = program_connection(pid)
    if connection is None:
        return ["no window of the program's found"]
    hidden = []
    for window in sorted(root_children() - before):
        if connection_of(int(window, 16)) != connection:
            continue
        state = run("xwininfo", "-id", window, check=False)
        if "IsUnMapped" in state:
            size = [line.split()[-1] for line in state.splitlines()
                    if line.strip().startswith(("Width:", "Height:"))]
            name = run("xprop", "-id", window, "WM_NAME", check=False).partition("=")[2].strip()
            hidden.append(f"{window} {'x'.join(size)} {name}")
    return hidden


def x_errors(text):
    """The X protocol errors the toolkit reported on stderr."""
    return [line for line in text.splitlines() if "XCB error" in line]


def wait_window(hack):
    """The program's own window once it shows and has settled, or "" if it never shows."""
    for _ in range(100):
        found = top_level_window(hack.proc.pid)
        if found:
            time.sleep(1.0)
            return found
        time.sleep(0.2)
    return ""


def cli(*args, env_extra=None, timeout=10):
    env = dict(os.environ, **(env_extra or {}))
    return subprocess.run([exe, *args], env=env, capture_output=True, text=True, timeout=timeout)


# The command line as a shell user meets it. Without a display the options are still read: bad
# ones end the program before it would connect anywhere.
no_display = {"DISPLAY": "", "QT_QPA_PLATFORM": "xcb"}
for args, status, says in [(["--bogus"], 2, "bogus"), (["--window-id", "0x12zz"], 2, "0x12zz"),
                           (["--width", "300"], 2, "50 to 100"), (["--max-fps", "-3"], 2, "max-fps")]:
    result = cli(*args, env_extra=no_display)
    lines = result.stderr.splitlines()
    checks.check(f"{' '.join(args)}: status {status} and one line on stderr",
                 result.returncode == status and len(lines) == 1 and says in lines[0]
                 and result.stdout == "", f"{result.returncode} {result.stderr!r}")
result = cli("--version", env_extra=no_display)
checks.check("--version prints the name and version", result.returncode == 0
             and result.stdout.startswith("Cindrova ") and result.stdout.count("\n") == 1,
             repr(result.stdout))
result = cli("--help", env_extra=no_display)
checks.check("--help lists the options", result.returncode == 0 and "--window-id <id>" in result.stdout
             and "--max-fps <n>" in result.stdout, result.stdout[:200])

result = cli("--window-id", "0x1fffff01")
checks.check("a window id that names no window: status 1 and a message",
             result.returncode == 1 and "no window 0x1fffff01" in result.stderr, repr(result.stderr))

# The fire in a window of another program, which resizes it and at last ends it with SIGTERM.
host = Host(400, 300)
before = root_children()
hack = Hack("--window-id", str(host.id))
try:
    low, high, blue, red_hue = burning_picture(host, "hosted.png", filled=True)
    checks.check("the fire burns in the lower part of the host window",
                 low[0] > 0.25 and low[0] > high[0] + 0.1, f"lower {low}, upper {high}")
    checks.check("the fire fills the host window to its corners", blue < 0.2, f"blue {blue:.3f}")
    checks.check("the fire keeps to the host window (no window of its own)",
                 top_level_windows() == "", top_level_windows())
    hidden = hidden_top_level_windows(before, hack.proc.pid)
    checks.check("no hidden top-level window of its own", hidden == [], hidden)

    host.resize(700, 500)
    low, high, blue, _ = burning_picture(host, "resized.png", filled=True)
    checks.check("after a resize the fire burns in the new lower part",
                 low[0] > 0.25 and low[0] > high[0] + 0.1, f"lower {low}, upper {high}")
    checks.check("after a resize the fire fills the new size", blue < 0.2, f"blue {blue:.3f}")

    # Out of sight, whether its window is unmapped or covered, it rests; back in sight it burns.
    for hide, show in [("unmap", "map"), ("cover", "uncover")]:
        host.send(hide)
        time.sleep(1.0)
        ticks = cpu_ticks(hack.proc.pid)
        time.sleep(2.0)
        ticks = cpu_ticks(hack.proc.pid) - ticks
        checks.check(f"{hide}: it rests", ticks <= 4, f"{ticks} CPU ticks in 2 s")
        host.send(show)
        low, high, _, _ = burning_picture(host, f"{show}.png")
        checks.check(f"{show}: the fire burns again", low[0] > 0.25 and low[0] > high[0] + 0.1,
                     f"lower {low}, upper {high}")

    seconds, status = hack.stop(signal.SIGTERM)
    print(f"exit after SIGTERM: {seconds:.3f} s" if seconds is not None else "no exit", flush=True)
    checks.check(f"SIGTERM ends it cleanly within {PROMPT} s",
                 status == 0 and seconds < PROMPT, f"status {status}, {seconds} s")
    errors = x_errors(hack.proc.stderr.read())
    checks.check("no X errors from start to end", errors == [], errors)
    checks.check("no settings file is written", not os.path.exists(hack.settings))
    checks.check("silent without --sound: the sound device is not even opened",
                 not os.path.exists(hack.wav))
finally:
    hack.close()
    host.close()

# Each renderer, drawing with OpenGL or with the processor, keeps to the host window as well: no
# hidden window of its own while it burns, and no X error from start to end.
for renderer in ("gl", "cpu"):
    host = Host(300, 200)
    before = root_children()
    drawn = Hack("--window-id", hex(host.id), "--renderer", renderer)
    try:
        low, high, _, _ = burning_picture(host, f"renderer-{renderer}.png")
        checks.check(f"--renderer {renderer}: the fire burns in the host window",
                     low[0] > 0.25 and low[0] > high[0] + 0.1, f"lower {low}, upper {high}")
        hidden = hidden_top_level_windows(before, drawn.proc.pid)
        checks.check(f"--renderer {renderer}: no hidden top-level window of its own", hidden == [],
                     hidden)
        _, status = drawn.stop(signal.SIGTERM)
        errors = x_errors(drawn.proc.stderr.read())
        checks.check(f"--renderer {renderer}: ends cleanly with no X errors",
                     status == 0 and errors == [], f"status {status}, {errors}")
    finally:
        drawn.close()
        host.close()

# The settings file gives the look, options override it, and the file stays as it was; --sound
# plays the crackle; SIGINT ends it as SIGTERM does.
host = Host(400, 300)
stored = Hack("--window-id", hex(host.id), stored=STORED)
try:
    _, _, _, yellow_hue = burning_picture(host, "stored.png")
    seconds, status = stored.stop(signal.SIGINT)
    checks.check(f"SIGINT ends it cleanly within {PROMPT} s",
                 status == 0 and seconds < PROMPT, f"status {status}, {seconds} s")
finally:
    stored.close()
overridden = Hack("--window-id", hex(host.id), "--color", "red", "--sound", stored=STORED)
try:
    _, _, _, override_hue = burning_picture(host, "override.png")
    checks.check("the stored yellow shows, and --color red overrides it",
                 override_hue < 0.42 and yellow_hue > override_hue + 0.15,
                 f"green/red stored {yellow_hue:.3f}, overridden {override_hue:.3f}")
    # Covered, the fire rests and draws nothing, but it is still heard, and live: the snaps come
    # as often as before.
    covered_from = len(read_capture(overridden.wav)[0])
    host.send("cover")
    time.sleep(4.0)
    overridden.stop(signal.SIGTERM)
    samples, rate, channels = read_capture(overridden.wav)
    checks.check("--sound plays the crackle", len(samples) > rate * channels
                 and rms(samples[-rate * channels:]) > 0.003, f"{len(samples)} samples")
    second = rate * channels
    seen = mono(samples[max(0, covered_from - 2 * second):covered_from], channels)
    unseen = mono(samples[covered_from + second:covered_from + 4 * second], channels)
    rates = [snaps_per_second(part, rate) for part in (seen, unseen)]
    levels = [rms(part) for part in (seen, unseen)]
    checks.check("covered, the crackle plays on live", rates[0] > 0 and rates[1] > 0.5 * rates[0]
                 and levels[1] > 0.5 * levels[0],
                 f"snaps/s {rates[0]:.1f} seen, {rates[1]:.1f} covered; "
                 f"rms {levels[0]:.4f}, {levels[1]:.4f}")
    checks.check("the settings file is left as it was", open(stored.settings).read() == STORED
                 and open(overridden.settings).read() == STORED)
finally:
    overridden.close()
    host.close()

def surface_map_state(host):
    """The map state of the host window's child, the fire's surface."""
    tree = run("xwininfo", "-children", "-id", str(host.id), check=False).splitlines()
    children = [line.split()[0] for line in tree if line.strip().startswith("0x")]
    if not children:
        return "no child"
    info = run("xwininfo", "-id", children[0], check=False)
    return next((line.split(":", 1)[1].strip() for line in info.splitlines()
                 if "Map State:" in line), "unknown")


# The host window goes away while the fire burns: unasked, an error; after its owner asked the
# fire to end (SIGTERM, sent just before, or the window unmapped first), the ordinary end.
for name, before, status_wanted in [("goes away unasked", [], 1),
                                    ("is unmapped, then goes away", ["unmap"], 0),
                                    ("goes away right after SIGTERM", ["SIGTERM"], 0)]:
    host = Host(300, 200)
    gone = Hack("--window-id", str(host.id))
    try:
        burning_picture(host, "before-gone.png")
        for step in before:
            if step == "SIGTERM":
                gone.proc.send_signal(signal.SIGTERM)
            else:
                host.send(step)
                # The fire's surface follows its window out of sight.
                checks.check(f"{name}: the surface is unmapped with its window",
                             wait_for(lambda: surface_map_state(host) == "IsUnMapped", 10),
                             surface_map_state(host))
        host.send("destroy")
        try:
            status = gone.proc.wait(10)
        except subprocess.TimeoutExpired:
            status = None
        message = gone.proc.stderr.read()
        own = [line for line in message.splitlines() if line.startswith("cindrova")]
        said_right = ("gone away" in message) if status_wanted else own == []
        checks.check(f"a host window that {name} ends it with status {status_wanted}"
                     + (" and a message" if status_wanted else ", quietly"),
                     status == status_wanted and said_right, f"status {status}, {message!r}")
    finally:
        gone.close()
        host.close()

# --root without a screen saver's window: the fire fills the root window, below every window.
host = Host(400, 300)
before = root_children()
root = Hack("--root")
try:
    screen_w, screen_h = (int(v) for v in run("xdotool", "getdisplaygeometry").split())
    path = os.path.join(shots, "root.png")

    def root_picture():
        """The lower quarter and the top sixth of the screen's right half, and the other window."""
        screenshot(path)
        return (region_mean(path, screen_w // 2, screen_h * 3 // 4, screen_w // 2,
                            screen_h // 4 - 4),
                region_mean(path, screen_w // 2, 0, screen_w // 2, screen_h // 6),
                region_mean(path, HOST_X, HOST_Y, 400, 300))

    # Read once the fire burns, however long a loaded machine takes over its first frames.
    deadline = time.monotonic() + 30
    low, high, above = root_picture()
    while not lit(low, high) and time.monotonic() < deadline:
        time.sleep(0.2)
        low, high, above = root_picture()
    checks.check("--root: the fire burns on the root window", lit(low, high),
                 f"lower {low}, upper {high}")
    checks.check("--root: other windows stay above it", above[2] > 0.9 and above[0] < 0.1,
                 f"the other window's mean {above}")
    hidden = hidden_top_level_windows(before, root.proc.pid)
    checks.check("--root: no hidden top-level window of its own", hidden == [], hidden)
    seconds, status = root.stop(signal.SIGTERM)
    errors = x_errors(root.proc.stderr.read())
    checks.check("--root: SIGTERM ends it cleanly, no X errors", status == 0 and errors == [],
                 f"status {status}, {errors}")
finally:
    root.close()
    host.close()

# The program's own window: --fullscreen starts it full screen, and SIGTERM (a logout) closes it
# as Quit does, saving the settings.
# On this display OpenGL runs in software (llvmpipe), so the window draws with the processor: it
# asked OpenGL in a process of its own, which has ended, and loaded no OpenGL driver itself.
own = Hack("--fullscreen")
try:
    window = wait_window(own)

    def state():
        return run("xprop", "-id", window, "_NET_WM_STATE", check=False) if window else ""

    # The window manager may take a while on a busy machine to put the window in full screen.
    checks.check("--fullscreen starts in full screen",
                 wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in state(), 10), state())
    drivers = mapped_gl_drivers(own.proc.pid)
    checks.check("drawing with the processor, no OpenGL driver is loaded", drivers == [], drivers)
    children = child_processes(own.proc.pid)
    checks.check("the process that asked OpenGL has ended and been reaped", children == [],
                 children)
    seconds, status = own.stop(signal.SIGTERM)
    checks.check("SIGTERM closes the window with status 0", status == 0, f"status {status}")
    checks.check("and saves the settings as Quit does", os.path.exists(own.settings)
                 and "MenuRed_Checked=1" in open(own.settings).read())
finally:
    own.close()

# The same window told to draw with OpenGL loads the driver the check above looks for.
forced = Hack("--renderer", "gl")
try:
    wait_window(forced)
    drivers = mapped_gl_drivers(forced.proc.pid)
    checks.check("with --renderer gl the OpenGL driver is loaded", drivers != [], drivers)
finally:
    forced.close()

# A logout while the About box is open, reached through the menu bar from the keyboard: the box's
# own event loop ends too, and the window closes as Quit does.
boxed = Hack()
try:
    window = wait_window(boxed)
    if window:
        run("xdotool", "windowactivate", "--sync", window, check=False)
        for key in ("alt", "Left", "Down", "Up", "Return"):
            run("xdotool", "key", "--clearmodifiers", key)
            time.sleep(0.3)
    box = ""
    for _ in range(50):
        box = run("xdotool", "search", "--onlyvisible", "--name", "^About Cindrova", check=False)
        if box:
            break
        time.sleep(0.2)
    checks.check("Help > About... opens the About box", bool(box))
    seconds, status = boxed.stop(signal.SIGTERM)
    checks.check("SIGTERM with the About box open ends the program with status 0", status == 0,
                 f"status {status}")
    checks.check("and saves the settings", os.path.exists(boxed.settings))
finally:
    boxed.close()

sys.exit(checks.finish())
