#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fire over a display that shares no memory with the program, reached over TCP as over ssh -X:
# a private 1280x800 Xvfb listening on TCP, the program (window_frame_bench) drawing into its root
# window through a relay that counts the bytes it sends. For --renderer cpu and --renderer gl: MB/s
# sent, frames/s, and the CPU of the program and of the X server (from /proc/PID/stat), medians
# over alternated rounds; then the processor's targets (at most 20 MB/s, at least 30 frames/s).
# LATENCY_MS delays what crosses the relay each way, as a network between program and display does.
# FRAME_BENCH=PATH measures another build's window_frame_bench (an older one, for a before figure).
# Usage: bench/x_over_tcp.sh [ROUNDS] [SECONDS] [LATENCY_MS]   (defaults: 3 5 0)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-5}
latency=${3:-0}

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target window_frame_bench >/dev/null
bench=${FRAME_BENCH:-build/ci/bench/window_frame_bench}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
X_TCP=1 NO_WM=1 SCREEN_SIZE=1280x800 tools/with-display.sh python3 bench/x_over_tcp.py \
    "$bench" "$rounds" "$seconds" "$latency"
