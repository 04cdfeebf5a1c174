#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A one-minute burn-out of the real program in full screen: the fire dies down over its last
twenty seconds (lower and darker in the screenshots, quieter and sparser in the captured sound),
goes black and silent, and the program ends with status 0 on time, its settings file holding the
user's values as before. Meanwhile the X server's own screen saver, set to start after two idle
seconds, is held off while the fire burns and starts once it has gone dark. Then the same minute
as a screen saver's hack (--root --sound): there the fire stays black and silent after its end,
until SIGTERM ends the program.

Usage: burn_out.py PROGRAM FIRST_RUN, where FIRST_RUN is the settings file a first run leaves."""

import os
import sys
import time

from desktop import Checks, Program, read_capture, rms, run, screenshot

# The user's own values: the first run's file with the colour and every slider moved, so that a
# save of anything else shows. The crackle stays on, as it is listened to.
USER_VALUES = {"MenuOrange_Checked": "1", "MenuRed_Checked": "0",
               "TrackBarBurningRate_Position": "7", "TrackBarFlameDecay_Position": "1",
               "TrackBarFlameWidth_Position": "90", "TrackBarSoundVolume_Position": "80"}


def user_settings(first_run):
    """The first run's settings file with USER_VALUES put in; each of them must be one of its keys."""
    with open(first_run) as f:
        lines = f.read().splitlines(keepends=True)
    keys = {line.split("=", 1)[0] for line in lines if "=" in line}
    missing = sorted(set(USER_VALUES) - keys)
    if missing:
        sys.exit(f"{first_run} has no key {', '.join(missing)}: USER_VALUES names a setting "
                 "the program no longer has")
    result = ""
    for line in lines:
        key = line.split("=", 1)[0]
        result += f"{key}={USER_VALUES[key]}\n" if key in USER_VALUES else line
    return result


def brightness_rows(path, rows=20):
    """Mean grey (0..1) of each of rows horizontal bands of the screenshot, top to bottom."""
    out = run("convert", path, "-colorspace", "gray", "-resize", f"1x{rows}!", "-depth", "16",
              "txt:-")
    values = []
    for line in out.splitlines()[1:]:
        values.append(float(line.split("(", 1)[1].split(")", 1)[0].split(",")[0]) / 65535)
    return values


def flame_top(rows, threshold=0.05):
    """The fraction of the screen's height that the flames reach, from the bottom."""
    for i, value in enumerate(rows):
        if value > threshold:
            return 1 - i / len(rows)
    return 0.0


def main():
    exe = sys.argv[1]
    expected = user_settings(sys.argv[2])
    checks = Checks()
    run("xset", "s", "2", "0")
    program = Program(exe, args=["--fullscreen", "--burn-out", "1"])
    started = time.monotonic()
    os.makedirs(program.home, exist_ok=True)
    settings = program.settings_file()
    with open(settings, "w") as f:
        f.write(expected)
    shots = os.path.join(program.tmp, "shots")
    os.makedirs(shots)

    # The pictures are taken at set times of the burn-out's minute: waiting measures on purpose.
    def at(seconds):
        time.sleep(max(0.0, started + seconds - time.monotonic()))

    try:
        program.wait_window()
        taken = {}
        saver = {}
        for name, when in (("full", 20), ("dying", 46), ("low", 51), ("dark", 58.5)):
            at(when)
            saver[name] = run("xssstate", "-s")
            taken[name] = os.path.join(shots, name + ".png")
            screenshot(taken[name])
        status = program.wait_exit(timeout=15)
        ended = time.monotonic() - started

        checks.check("the program ends with status 0", status == 0, f"status {status}")
        checks.check("it ends when the minute is up", 59 <= ended <= 64, f"{ended:.1f} s")
        with open(settings) as f:
            kept = f.read()
        checks.check("the settings file holds the user's values as before",
                     kept == expected, kept)

        rows = {name: brightness_rows(path) for name, path in taken.items()}
        mean = {name: sum(r) / len(r) for name, r in rows.items()}
        top = {name: flame_top(r) for name, r in rows.items()}
        detail = ", ".join(f"{n} {mean[n]:.3f}/{top[n]:.2f}" for n in taken)
        checks.check("the dying fire is darker than the full one, its embers still glowing",
                     0.0005 < mean["low"] < mean["dying"] < mean["full"], detail)
        checks.check("its flames are lower", top["low"] < top["full"], detail)
        checks.check("the screen is black at the end", mean["dark"] < 0.005, detail)

        samples, rate, channels = read_capture(program.wav)
        frame = rate * channels

        def loudness(start, end):
            return rms(samples[int(start * rate) * channels:int(end * rate) * channels])

        full, fading, low, dark = loudness(5, 38), loudness(42, 46), loudness(50, 54), loudness(
            56, 59)
        detail = f"{full:.4f} {fading:.4f} {low:.4f} {dark:.6f}"
        checks.check("the sound was captured to the end",
                     frame > 0 and len(samples) / frame >= 59, f"{len(samples) / max(frame, 1):.1f} s")
        checks.check("the roar fades as the fire dies", full > fading > low > 0, detail)
        checks.check("the last seconds are silent", dark < 1e-4, detail)

        checks.check("the screen saver is held off while the fire burns",
                     saver["full"] == "off" and saver["low"] == "off", str(saver))
        checks.check("and let go once the fire is dark", saver["dark"] == "on", str(saver))
    finally:
        program.close()

    hack = Program(exe, args=["--root", "--sound", "--burn-out", "1"])
    started = time.monotonic()
    try:
        shot = os.path.join(hack.tmp, "burning.png")
        at(20)
        screenshot(shot)
        burning = sum(brightness_rows(shot)) / 20
        at(66)
        screenshot(shot)
        out = sum(brightness_rows(shot)) / 20
        checks.check("a hack burns out and stays black", burning > 0.05 and out < 0.005,
                     f"{burning:.3f} then {out:.3f}")
        checks.check("and keeps running until it is told to end", hack.alive())
        samples, rate, channels = read_capture(hack.wav)
        tail = rms(samples[int(56 * rate) * channels:int(65 * rate) * channels])
        checks.check("silent after its end", 0 < len(samples) and tail < 1e-4, f"{tail:.6f}")
        hack.proc.terminate()
        checks.check("SIGTERM ends it with status 0", hack.wait_exit() == 0)
    finally:
        hack.close()
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
