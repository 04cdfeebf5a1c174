#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program (release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target cindrova
exec build/default/app/cindrova
