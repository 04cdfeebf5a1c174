# SPDX-License-Identifier: MIT
"""The fire's settings as the program's table gives them, read from the JSON file the build writes
from it (CTest names it in CINDROVA_SETTINGS_JSON): where each setting's menu item is, as the
keyboard walks its menu, and its key and range in the settings file; and the burn-out timer's
choices."""

import json
import os
import sys


def _load():
    path = os.environ.get("CINDROVA_SETTINGS_JSON")
    if not path:
        sys.exit("CINDROVA_SETTINGS_JSON names no file: run the test through CTest, or set it to "
                 "the build's generators/settingsgen/fire_settings.json")
    with open(path) as f:
        return json.load(f)


_table = _load()


def item_position(menu, item):
    """The place of a setting's item in its menu, from 0, as Down walks it (separators skipped)."""
    items = _table["menus"][menu]["items"]
    if item not in items:
        sys.exit(f"the settings table has no item {item} in {menu}: {sorted(items)}")
    return items[item]


def settings_items(menu):
    """How many items of the menu come from the table; what the window adds follows them."""
    return _table["menus"][menu]["count"]


def burn_out_minutes():
    """The Burn Out submenu's choices in menu order, in minutes: Off (0) first, then the timers."""
    return _table["burn_out_minutes"]
