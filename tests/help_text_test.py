#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The command line's texts (--help, and the message for an unknown option) in the language the
locale asks for: the first of the user's languages that the program speaks, English where English
comes first or none fits, and then Qt's own texts English too; and every line of them at most 80
columns wide, in every language shipped: each app/i18n/cindrova_<language>.ts found when the test
runs, so that a .ts file the build leaves out is named. No display: the texts are said before the
program opens one.
Usage: help_text_test.py CINDROVA I18N-FOLDER"""

import glob
import os
import re
import subprocess
import sys
import unicodedata

exe = sys.argv[1]
WIDTH = 80
# The languages shipped, each asked for alone, and English (the source text).
SHIPPED = sorted(re.fullmatch(r"cindrova_(.+)\.ts", os.path.basename(ts)).group(1)
                 for ts in glob.glob(os.path.join(sys.argv[2], "cindrova_*.ts")))
ENGLISH = {"LANG": "C"}

# The locale a user has, and the language whose texts it must give (None: English).
CASES = [
    ("English first, then French", {"LANGUAGE": "en:fr", "LANG": "fr_FR.UTF-8"}, None),
    ("British English first, then German", {"LANGUAGE": "en_GB:de"}, None),
    ("Brazilian Portuguese, which Qt speaks and the program does not", {"LANG": "pt_BR.UTF-8"},
     None),
    ("Arabic", {"LANG": "ar_EG.UTF-8"}, None),
    ("Hebrew", {"LANGUAGE": "he_IL"}, None),
    ("Portuguese, then German", {"LANGUAGE": "pt_BR:de"}, "de"),
    ("Austrian German", {"LANG": "de_AT.UTF-8"}, "de"),
    ("Spanish after English", {"LANG": "es_ES.UTF-8", "LANGUAGE": "es:en"}, "es"),
]


def said(locale, *args):
    """What the program prints for args under the locale, stdout and stderr together."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("LANG", "LANGUAGE")}
    env.update(locale)
    done = subprocess.run([exe, *args], env=env, capture_output=True, text=True, timeout=30)
    return done.stdout + done.stderr


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)


def texts(locale):
    return said(locale, "--help"), said(locale, "--bogus")


def main():
    failed = 0

    def check(name, ok, detail=""):
        nonlocal failed
        print(("PASS " if ok else "FAIL ") + name + (f"\n{detail}" if detail and not ok else ""))
        failed += not ok

    own = {lang: texts({"LANGUAGE": lang, "LANG": "C.UTF-8"}) for lang in SHIPPED}
    english = texts(ENGLISH)
    for lang, text in own.items():
        check(f"{lang}: --help is translated (cindrova_{lang}.ts built into the program)",
              text[0] != english[0], text[0])
    for lang, text in [("en", english), *own.items()]:
        wide = [f"{columns(line)}: {line}" for part in text for line in part.splitlines()
                if columns(line) > WIDTH]
        check(f"{lang}: no line wider than {WIDTH} columns", not wide, "\n".join(wide))
    for name, locale, lang in CASES:
        want = own[lang] if lang else english
        got = texts(locale)
        check(f"{name} ({locale}): --help in {lang or 'English'}", got[0] == want[0],
              "\n".join(got[0].splitlines()[:3]))
        check(f"{name} ({locale}): an unknown option said in {lang or 'English'}",
              got[1] == want[1], got[1])
    print("failed" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
