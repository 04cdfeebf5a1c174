#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The screen kept awake through the desktop portal, the way a sandboxed program must ask: in a KDE
session (tools/with-kwin.sh), the real xdg-desktop-portal hands the program's Inhibit to its KDE
backend, which asks KDE's power manager (PowerDevil) not to dim or blank the screen. PowerDevil's
own list of inhibitions must hold the program's request (the portal's, which names no application)
while the fire is watched in full screen, and lose it when the window leaves full screen, when
SIGTERM or Ctrl+Q ends the program, and never get one with --no-keep-awake. Each end is the
program's own Close of the portal's request, seen on the bus (the portal would also drop the
request of a program that has left the bus, later). The program's log says that the portal holds
the screen.

Usage: keep_awake_portal.py PROGRAM"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from desktop import Checks, Program, wait_for

REASON = "The fire is being watched"
# PowerDevil takes an inhibition into force five seconds after it is asked (so that short ones
# never count), and lists it only then.
TAKEN = 20
GONE = 10


def inhibitions():
    """PowerDevil's inhibitions in force: (application, reason) pairs, as gdbus prints them."""
    out = subprocess.run(["gdbus", "call", "--session", "--dest", "org.kde.Solid.PowerManagement",
                          "--object-path", "/org/kde/Solid/PowerManagement/PolicyAgent",
                          "--method", "org.kde.Solid.PowerManagement.PolicyAgent.ListInhibitions"],
                         capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else f"(no answer: {out.stderr.strip()})"


def held():
    # The portal asks for the program, which it knows by no application id outside a sandbox.
    return f"('', '{REASON}')" in inhibitions()


def released():
    return REASON not in inhibitions()


class Closes:
    """The Close calls made on the portal's requests, as dbus-monitor sees them on the bus."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="cindrova-portal-")
        self.path = os.path.join(self.tmp, "monitor.txt")
        self.out = open(self.path, "w")
        self.monitor = subprocess.Popen(
            ["dbus-monitor", "--session",
             "type='method_call',interface='org.freedesktop.portal.Request',member='Close'"],
            stdout=self.out, stderr=subprocess.DEVNULL)

    def __call__(self):
        with open(self.path) as f:
            return sum(1 for line in f if "member=Close" in line)

    def close(self):
        self.monitor.terminate()
        self.monitor.wait()
        self.out.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def run_program(exe, *args):
    os.environ["QT_LOGGING_RULES"] = "cindrova.info=true"
    return Program(exe, sound=False, args=["--fullscreen", *args])


def main():
    exe = os.path.abspath(sys.argv[1])
    checks = Checks()
    closes = Closes()
    try:
        lifetimes(exe, checks, closes)
    finally:
        closes.close()
    return checks.finish()


def lifetimes(exe, checks, closes):
    program = run_program(exe)
    try:
        program.wait_window()
        checks.check("KDE's power manager holds the screen for the portal in full screen",
                     wait_for(held, TAKEN), inhibitions())
        checks.check("the log says that the portal holds the screen",
                     "kept awake through the desktop portal" in program.stderr(),
                     program.stderr().strip())
        program.key("Escape")
        checks.check("let go in a window", wait_for(released, GONE), inhibitions())
        checks.check("the program closed its request", closes() == 1, f"{closes()} closed")
        program.key("Escape")
        checks.check("held again back in full screen", wait_for(held, TAKEN), inhibitions())
        program.proc.send_signal(signal.SIGTERM)
        checks.check("SIGTERM ends the program", program.wait_exit() == 0)
        checks.check("let go when SIGTERM ends the program", wait_for(released, GONE),
                     inhibitions())
        checks.check("the program closed its request before it ended", closes() == 2,
                     f"{closes()} closed")
    finally:
        program.close()

    program = run_program(exe)
    try:
        program.wait_window()
        checks.check("held by the next run", wait_for(held, TAKEN), inhibitions())
        program.key("ctrl+q")
        checks.check("Ctrl+Q ends the program", program.wait_exit() == 0)
        checks.check("let go when Ctrl+Q ends the program", wait_for(released, GONE),
                     inhibitions())
        checks.check("the program closed its request before it quit", closes() == 3,
                     f"{closes()} closed")
    finally:
        program.close()

    program = run_program(exe, "--no-keep-awake")
    try:
        program.wait_window()
        # Past the power manager's five seconds, nothing has come.
        time.sleep(8)
        checks.check("--no-keep-awake asks the portal nothing", released(), inhibitions())
    finally:
        program.close()


if __name__ == "__main__":
    sys.exit(main())
