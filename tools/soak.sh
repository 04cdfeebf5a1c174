#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long soak: the release build under a stream of random menu, slider, key and mouse events
# for SECONDS (default 1800, half an hour), on a private X server, with the sound captured.
# Usage: tools/soak.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh test
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target cindrova
exec tools/with-display.sh python3 tests/e2e/soak.py build/default/app/cindrova "${1:-1800}"
