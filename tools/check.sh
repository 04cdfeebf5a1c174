#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The quick inner loop: checks the code's layout (tools/format-check.sh), configures and builds one
# preset (default ci) and runs its tests, or only those whose names match CTEST-REGEX. No packages
# are installed and no other preset is built; tools/test.sh runs the whole suite as CI does.
# Usage: tools/check.sh [PRESET] [CTEST-REGEX]   e.g. tools/check.sh ci 'flame|wave'
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-ci}
jobs=$(nproc)

tools/format-check.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
if [[ $# -ge 2 ]]; then
    ctest --preset "$preset" -j "$jobs" --output-on-failure -R "$2"
else
    ctest --preset "$preset" -j "$jobs" --output-on-failure
fi
