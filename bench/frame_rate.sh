#!/usr/bin/env bash
# Frames per second of the program's window against a bare GLX window drawing the same quad, both
# 1280 x 800 on the same private X server in the same run, alternating; then the CPU the program
# uses while its window is minimized. Software OpenGL makes the figures vary from run to run: the
# ratio of the medians is what counts. Last, the CPU it uses while another window covers it.
# Usage: bench/frame_rate.sh [PRESET]   (default: ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
build=build/$preset

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target cindrova window_frame_bench bare_quad_bench \
    >/dev/null

measure() {
    local rounds=3 seconds=5 window=() bare=()
    for _ in $(seq $rounds); do
        window+=("$("$build/bench/window_frame_bench" 1280 800 $seconds 2>/dev/null)")
        bare+=("$("$build/bench/bare_quad_bench" 1280 800 $seconds)")
    done
    median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
    local w b
    w=$(median "${window[@]}")
    b=$(median "${bare[@]}")
    echo "window frames/s: ${window[*]} (median $w)"
    echo "bare   frames/s: ${bare[*]} (median $b)"
    awk -v w="$w" -v b="$b" 'BEGIN { printf "ratio window/bare: %.3f (target >= 0.9)\n", w / b }'

    "$build/app/cindrova" 2>/dev/null &
    local pid=$!
    local id=""
    for _ in $(seq 50); do
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [[ -n $id ]] && break
        sleep 0.1
    done
    sleep 2
    xdotool windowminimize "$id"
    sleep 1
    local hz before after
    hz=$(getconf CLK_TCK)
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep 10
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v t=$((after - before)) -v hz="$hz" \
        'BEGIN { printf "CPU while minimized: %.2f%% of one core over 10 s (target < 2%%)\n", 100 * t / hz / 10 }'

    "$build/app/cindrova" 2>/dev/null &
    pid=$!
    sleep 3
    xmessage -geometry 1700x1100+0+0 cover &
    local cover=$!
    sleep 2
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep 10
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill "$cover" "$pid"
    wait "$cover" "$pid" 2>/dev/null || true
    awk -v t=$((after - before)) -v hz="$hz" \
        'BEGIN { printf "CPU while covered: %.2f%% of one core over 10 s (target < 2%%)\n", 100 * t / hz / 10 }'
}

export -f measure
export build
SCREEN_SIZE=1600x1000 tools/with-display.sh bash -c measure
