#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the code's layout, then builds and runs the whole test suite twice: the release build
# (warnings as errors) and the AddressSanitizer + UndefinedBehaviorSanitizer build, then the fuzz
# targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh test
tools/format-check.sh
jobs=$(nproc)

for preset in ci asan fuzz; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done
