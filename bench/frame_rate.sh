#!/usr/bin/env bash
# Frames per second of the program's window against a bare GLX window drawing the same quad, both
# 1280 x 800 on the same private X server in the same run, alternating; then the CPU the program
# uses while its window is minimized. Software OpenGL makes the figures vary from run to run: the
# ratio of the medians is what counts. The same for the fire drawn into another program's window
# (--window-id) against the program's window. Last, the CPU it uses while another window covers
# it.
# Usage: bench/frame_rate.sh [PRESET]   (default: ci)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
build=build/$preset

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target cindrova window_frame_bench bare_quad_bench host_window \
    >/dev/null

measure() {
    local rounds=3 seconds=5 window=() bare=() hosted=()
    # Another program's window of the same size, driven through a pipe; it is shown only while
    # the fire is drawn into it, so that it covers no other window.
    local ids
    ids=$(mktemp)
    exec {host_in}> >("$build/tests/host_window" 0 0 1280 800 >"$ids")
    local host=""
    for _ in $(seq 50); do
        host=$(head -1 "$ids") && [[ -n $host ]] && break
        sleep 0.1
    done
    echo unmap >&"$host_in"
    for _ in $(seq $rounds); do
        window+=("$("$build/bench/window_frame_bench" 1280 800 $seconds 2>/dev/null)")
        bare+=("$("$build/bench/bare_quad_bench" 1280 800 $seconds)")
        echo map >&"$host_in"
        hosted+=("$("$build/bench/window_frame_bench" 1280 800 $seconds "$host" 2>/dev/null)")
        echo unmap >&"$host_in"
    done
    exec {host_in}>&-
    rm -f "$ids"
    median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
    local w b
    w=$(median "${window[@]}")
    b=$(median "${bare[@]}")
    echo "window frames/s: ${window[*]} (median $w)"
    echo "bare   frames/s: ${bare[*]} (median $b)"
    awk -v w="$w" -v b="$b" 'BEGIN { printf "ratio window/bare: %.3f (target >= 0.9)\n", w / b }'
    local h
    h=$(median "${hosted[@]}")
    echo "--window-id frames/s: ${hosted[*]} (median $h)"
    awk -v w="$w" -v h="$h" 'BEGIN { printf "ratio --window-id/window: %.3f\n", h / w }'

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
