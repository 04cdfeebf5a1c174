#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The translations shipped are complete and up to date: lupdate finds no text in the code that a
# .ts file lacks, and none a .ts file keeps that the code no longer has; every text is translated,
# none left unfinished, and each translation keeps its source's placeholders and line breaks. The
# desktop entry and the software-centre listing speak every language the program does.
# Usage: translations_test.py LUPDATE TS_FILES LUPDATE_ARGUMENTS DESKTOP_ENTRY METAINFO
#        (the lists |-separated)
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def text_of(element):
    """An element's text as the program sees it: lupdate writes a carriage return as <byte/>."""
    if element is None:
        return ""
    parts = [element.text or ""]
    for child in element:
        if child.tag == "byte":
            parts.append(chr(int(child.get("value").lstrip("x"), 16)))
        parts.append(child.tail or "")
    return "".join(parts)


def messages(path):
    """(context, source) -> (translation, type) of every message of a .ts file."""
    result = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            result[(name, text_of(message.find("source")))] = (
                text_of(translation), translation.get("type") if translation is not None else "none")
    return result


def placeholders(text):
    return sorted(re.findall(r"%(?:\d+|n|L\d+)", text))


def shown(key):
    context, source = key
    return f"{context}: {source!r}"


def main():
    lupdate, ts_files, arguments = sys.argv[1], sys.argv[2].split("|"), sys.argv[3].split("|")
    desktop_entry, metainfo = sys.argv[4], sys.argv[5]
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for ts in ts_files:
            copies.append(os.path.join(scratch, os.path.basename(ts)))
            shutil.copy(ts, copies[-1])
        run = subprocess.run([lupdate, *arguments, "-ts", *copies], capture_output=True, text=True)
        if run.returncode != 0:
            print(f"lupdate failed ({run.returncode}):\n{run.stdout}{run.stderr}")
            return 1
        for ts, copy in zip(ts_files, copies):
            name = os.path.basename(ts)
            kept, wanted = messages(ts), messages(copy)
            for key in wanted.keys() - kept.keys():
                faults.append(f"{name} lacks a text of the code: {shown(key)}")
            for key in kept.keys() - wanted.keys():
                faults.append(f"{name} keeps a text the code no longer has: {shown(key)}")

    for ts in ts_files:
        name = os.path.basename(ts)
        for key, (translation, kind) in messages(ts).items():
            if kind is not None or not translation.strip():
                faults.append(f"{name} has no finished translation of {shown(key)} "
                              f"({kind or 'empty'})")
                continue
            source = key[1]
            if placeholders(translation) != placeholders(source):
                faults.append(f"{name} translates {shown(key)} with the placeholders "
                              f"{placeholders(translation)}, not {placeholders(source)}")
            if translation.count("\n") != source.count("\n"):
                faults.append(f"{name} translates {shown(key)} over "
                              f"{translation.count(chr(10)) + 1} lines, not "
                              f"{source.count(chr(10)) + 1}")

    languages = [re.fullmatch(r"cindrova_(.+)\.ts", os.path.basename(ts)).group(1)
                 for ts in ts_files]
    with open(desktop_entry, encoding="utf-8") as entry:
        keys = {line.split("=", 1)[0] for line in entry if "=" in line}
    listing = ET.parse(metainfo).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    for language in languages:
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            if f"{key}[{language}]" not in keys:
                faults.append(f"{os.path.basename(desktop_entry)} has no {key}[{language}]")
        for path in ("name", "summary", "description/p"):
            if not any(e.get(lang) == language and (e.text or "").strip()
                       for e in listing.findall(path)):
                faults.append(f"{os.path.basename(metainfo)} has no {path} in {language}")

    for fault in faults:
        print(fault)
    if faults:
        print("Bring the .ts files up to date with `cmake --build --preset ci --target "
              "update_translations`, then translate what is new (docs/HACKING.md, Translations).")
        return 1
    print(f"{len(ts_files)} translations complete and up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
