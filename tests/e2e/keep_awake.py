#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The screen kept awake while the fire is watched in full screen, against real idle watchers.

On X11 the X server's own screen saver (set to start after two idle seconds; `xssstate -s` tells
whether it runs) must stay off while the fire is in full screen and start again once it is left,
minimized, switched off with --no-keep-awake or ended by SIGTERM. On Wayland a headless sway with
swayidle (as an unprivileged user: sway refuses root) must not go idle while the fire is shown in
full screen, and must once the program has ended or without keep-awake. On the session bus,
xscreensaver's own org.freedesktop.ScreenSaver service (xscreensaver-systemd, on private session
and system buses; login1_stub.py answers the one login-manager call it makes before it serves)
must log the program's Inhibit in full screen and its UnInhibit when the window leaves full screen
and when SIGTERM ends the program.

Usage: keep_awake.py PROGRAM"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import Checks, Program, run, wait_for, xdotool

IDLE = 2  # seconds without input before the X server's saver starts


def saver():
    return run("xssstate", "-s")


def settle():
    """Waits out the saver's timeout and a little more, with no input."""
    time.sleep(IDLE + 2)


def x11(exe, checks):
    run("xset", "s", str(IDLE), "0")
    program = Program(exe, sound=False, args=["--fullscreen"])
    try:
        program.wait_window()
        settle()
        checks.check("X11: held off in full screen", saver() == "off")
        program.key("Escape")
        settle()
        checks.check("X11: let go in a window", saver() == "on")
        program.key("Escape")
        settle()
        checks.check("X11: held again back in full screen", saver() == "off")
        xdotool("windowminimize", program.window)
        settle()
        checks.check("X11: let go while minimized", saver() == "on")
        xdotool("windowactivate", program.window)
        settle()
        checks.check("X11: held again once restored (ending the running saver)", saver() == "off")
        program.proc.send_signal(signal.SIGTERM)
        checks.check("X11: SIGTERM ends the program", program.wait_exit() == 0)
        settle()
        checks.check("X11: let go once it has ended", saver() == "on")
    finally:
        program.close()

    program = Program(exe, sound=False, args=["--fullscreen", "--no-keep-awake"])
    try:
        program.wait_window()
        settle()
        checks.check("X11: --no-keep-awake leaves the saver alone", saver() == "on")
    finally:
        program.close()


def user_command(command):
    """The command as nobody when run as root."""
    if os.getuid() == 0:
        return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
    return command


def as_user(command, env):
    return subprocess.Popen(user_command(command), env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def shown_in_full_screen(env, pid, inhibiting):
    """Whether sway's tree holds the program's view in full screen, with an idle inhibitor if asked."""
    out = subprocess.run(user_command(["swaymsg", "-r", "-t", "get_tree"]), env=env,
                         capture_output=True, text=True)
    if out.returncode != 0:
        return False
    nodes = [json.loads(out.stdout)]
    while nodes:
        node = nodes.pop()
        if node.get("pid") == pid and node.get("fullscreen_mode") == 1:
            return node.get("inhibit_idle", False) or not inhibiting
        nodes += node.get("nodes", []) + node.get("floating_nodes", [])
    return False


def wayland(exe, checks):
    tmp = tempfile.mkdtemp(prefix="cindrova-sway-")
    os.chmod(tmp, 0o777)
    runtime = os.path.join(tmp, "run")
    os.mkdir(runtime, 0o700)
    config = os.path.join(tmp, "sway.conf")
    with open(config, "w") as f:
        f.write("output * bg #000000 solid_color\n")
    idle_log = os.path.join(tmp, "idle.log")
    if os.getuid() == 0:
        os.chown(runtime, 65534, 65534)
        os.chown(tmp, 65534, 65534)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(XDG_RUNTIME_DIR=runtime, HOME=tmp, WLR_BACKENDS="headless", WLR_RENDERER="pixman",
               WLR_LIBINPUT_NO_DEVICES="1", ALSOFT_DRIVERS="null", QT_QPA_PLATFORM="wayland")
    started = []
    try:
        started.append(as_user(["sway", "-c", config], env))
        def socket(prefix):
            return next((n for n in sorted(os.listdir(runtime))
                         if n.startswith(prefix) and not n.endswith(".lock")), None)

        # Its display for the program, its IPC socket for swaymsg.
        if not wait_for(lambda: socket("wayland-") and socket("sway-ipc."), 10):
            checks.check("Wayland: sway starts", False)
            return
        env["WAYLAND_DISPLAY"] = socket("wayland-")
        env["SWAYSOCK"] = os.path.join(runtime, socket("sway-ipc."))

        def idled():
            try:
                with open(idle_log) as f:
                    return f.read().split()
            except FileNotFoundError:
                return []

        # A watcher of its own for each run: one that has reported idle waits for input first.
        for args, held in (([], True), (["--no-keep-awake"], False)):
            before = len(idled())
            program = as_user([exe, "--fullscreen", *args], env)
            # The watcher starts once sway shows the fire (and, with keep-awake, its inhibitor):
            # a program still starting on a loaded machine is not what is being tested.
            shown = wait_for(lambda: shown_in_full_screen(env, program.pid, held), 60)
            checks.check("Wayland: the fire shown in full screen", shown)
            watcher = as_user(["swayidle", "-w", "timeout", str(IDLE), f"echo idle >> {idle_log}"],
                              env)
            if held:
                time.sleep(IDLE + 3)
            else:
                wait_for(lambda: len(idled()) > before, IDLE + 10)
            went_idle = len(idled()) > before
            name = "held off" if held else "left alone with --no-keep-awake"
            checks.check(f"Wayland: idle {name} while the fire is shown", went_idle != held,
                         " ".join(idled()))
            program.send_signal(signal.SIGTERM)
            checks.check("Wayland: SIGTERM ends the program", program.wait(20) == 0)
            if held:
                # Input-free since the program started: the idle comes as soon as it is let go.
                checks.check("Wayland: idle once the program has ended",
                             wait_for(lambda: len(idled()) > before, IDLE + 10), " ".join(idled()))
            watcher.terminate()
            watcher.wait()
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def start_bus():
    """A private bus daemon: its address and its process."""
    out = run("dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1")
    address, pid = out.split()
    return address, int(pid)


def session_bus(exe, checks):
    here = os.path.dirname(os.path.abspath(__file__))
    tmp = tempfile.mkdtemp(prefix="cindrova-bus-")
    log_path = os.path.join(tmp, "xscreensaver-systemd.log")
    buses, started = [], []
    try:
        session, pid = start_bus()
        buses.append(pid)
        system, pid = start_bus()
        buses.append(pid)
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=session, DBUS_SYSTEM_BUS_ADDRESS=system)
        started.append(subprocess.Popen(["/usr/bin/python3", os.path.join(here, "login1_stub.py")],
                                        env=env))
        time.sleep(1)
        log = open(log_path, "w")
        started.append(subprocess.Popen(["/usr/libexec/xscreensaver/xscreensaver-systemd",
                                         "-verbose"], env=env, stdout=log, stderr=log))

        def logged(what):
            """How many of the program's calls the service has logged ("inhibited", "uninhibited")."""
            with open(log_path) as f:
                return sum(1 for line in f if f': {what} by "Cindrova" (' in line)

        if not checks.check("D-Bus: xscreensaver-systemd serves org.freedesktop.ScreenSaver",
                            wait_for(lambda: started[-1].poll() is None and "registered as "
                                     '"org.freedesktop.ScreenSaver"' in open(log_path).read(),
                                     10)):
            return
        def on_the_bus():
            """The program in full screen on the private session bus."""
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = session
            try:
                return Program(exe, sound=False, args=["--fullscreen"])
            finally:
                del os.environ["DBUS_SESSION_BUS_ADDRESS"]

        program = on_the_bus()
        try:
            program.wait_window()
            checks.check("D-Bus: inhibited in full screen",
                         wait_for(lambda: logged("inhibited") == 1, 10))
            program.key("Escape")
            checks.check("D-Bus: uninhibited in a window",
                         wait_for(lambda: logged("uninhibited") == 1, 10))
            program.key("Escape")
            checks.check("D-Bus: inhibited again back in full screen",
                         wait_for(lambda: logged("inhibited") == 2, 10))
            program.proc.send_signal(signal.SIGTERM)
            program.wait_exit()
            checks.check("D-Bus: uninhibited when SIGTERM ends the program",
                         wait_for(lambda: logged("uninhibited") == 2, 10))
        finally:
            program.close()
        # Ended while the service's answer is on its way: the program still ends its request
        # rather than leave it to the service to notice that it has gone.
        unanswered = 0
        for _ in range(10):
            before, ended = logged("inhibited"), logged("uninhibited")
            program = on_the_bus()
            try:
                if wait_for(lambda: logged("inhibited") > before, 20, every=0.002):
                    program.proc.send_signal(signal.SIGTERM)
                    program.wait_exit()
                    unanswered += not wait_for(lambda: logged("uninhibited") > ended, 10)
                else:
                    unanswered += 1
            finally:
                program.close()
        checks.check("D-Bus: uninhibited when SIGTERM comes as the Inhibit is taken, 10 times",
                     unanswered == 0, f"{unanswered} left to the service")
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        for pid in buses:
            os.kill(pid, signal.SIGTERM)
        shutil.rmtree(tmp, ignore_errors=True)


def main():
    exe = os.path.abspath(sys.argv[1])
    checks = Checks()
    x11(exe, checks)
    session_bus(exe, checks)
    wayland(exe, checks)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
