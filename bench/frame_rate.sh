#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program's window against a bare GLX window drawing the same quad, both 1280 x 800 on the same
# private X server in the same run, alternating: paced (the window at its screen's refresh rate,
# the bare window with the same pacer at the same rate) and flat out (the window with
# --max-fps 0). For each: frames per second, the CPU of the whole process (all threads, the
# software renderer's included) and the 95th percentile of the time between frames. Then the CPU
# the program uses while its window is minimized, and while another window covers it. The fire
# drawn into another program's window (--window-id) is measured beside the program's window.
# Software OpenGL makes the figures vary from run to run, and other work on the machine makes the
# CPU figures vary more: the ratios of the medians are what counts, on a machine otherwise idle.
# Usage: bench/frame_rate.sh [PRESET] [ROUNDS] [SECONDS]   (defaults: ci 3 5)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
rounds=${2:-3}
seconds=${3:-5}
build=build/$preset

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target cindrova window_frame_bench bare_quad_bench \
    host_window >/dev/null

measure() {
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
    local window_paced=() bare_paced=() window_flat=() bare_flat=() hosted=() hz
    # Another program's window of the same size, driven through a pipe; it is shown only while
    # the fire is drawn into it, so that it covers no other window.
    local ids host=""
    ids=$(mktemp)
    exec {host_in}> >("$build/tests/host_window" 0 0 1280 800 >"$ids")
    for _ in $(seq 50); do
        host=$(head -1 "$ids") && [[ -n $host ]] && break
        sleep 0.1
    done
    echo unmap >&"$host_in"
    for _ in $(seq "$rounds"); do
        window_paced+=("$("$build/bench/window_frame_bench" 1280 800 "$seconds" 2>/dev/null)")
        hz=${window_paced[-1]##* }
        bare_paced+=("$("$build/bench/bare_quad_bench" 1280 800 "$seconds" "$hz")")
        window_flat+=("$("$build/bench/window_frame_bench" 1280 800 "$seconds" 0 2>/dev/null)")
        bare_flat+=("$("$build/bench/bare_quad_bench" 1280 800 "$seconds")")
        echo map >&"$host_in"
        hosted+=("$("$build/bench/window_frame_bench" 1280 800 "$seconds" -1 "$host" 2>/dev/null)")
        echo unmap >&"$host_in"
    done
    exec {host_in}>&-
    rm -f "$ids"
    echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
    # Median of one column (1 frames/s, 2 CPU %, 3 p95 ms) over the rounds of one kind.
    median() {
        local column=$1
        shift
        printf '%s\n' "$@" | awk -v c="$column" '{ print $c }' | sort -g |
            sed -n "$((($# + 1) / 2))p"
    }
    show() {
        local name=$1
        shift
        printf '%-22s %8s %7s %7s   rounds: %s\n' "$name" "$(median 1 "$@")" "$(median 2 "$@")" \
            "$(median 3 "$@")" "$(printf '%s; ' "$@")"
    }
    printf '%-22s %8s %7s %7s\n' "" "frames/s" "CPU %" "p95 ms"
    show "window, paced" "${window_paced[@]}"
    show "bare, paced" "${bare_paced[@]}"
    show "window, --max-fps 0" "${window_flat[@]}"
    show "bare, flat out" "${bare_flat[@]}"
    show "--window-id, paced" "${hosted[@]}"
    awk -v hz="$hz" -v f="$(median 1 "${window_paced[@]}")" \
        -v c="$(median 2 "${window_paced[@]}")" -v p="$(median 3 "${window_paced[@]}")" \
        -v cb="$(median 2 "${bare_paced[@]}")" -v cf="$(median 2 "${window_flat[@]}")" \
        -v ff="$(median 1 "${window_flat[@]}")" -v fb="$(median 1 "${bare_flat[@]}")" \
        -v fh="$(median 1 "${hosted[@]}")" 'BEGIN {
        printf "refresh rate: %.2f Hz\n", hz
        printf "paced frames/s / refresh rate: %.3f (target >= 0.95)\n", f / hz
        printf "paced CPU, window / bare: %.3f (target <= 1.1)\n", c / cb
        printf "paced CPU / window flat out: %.3f (target <= 0.6)\n", c / cf
        printf "p95 time between frames / refresh interval: %.3f (target 0.85 to 1.15)\n",
            p * hz / 1000
        printf "flat-out frames/s, window / bare: %.3f (target >= 0.9)\n", ff / fb
        printf "paced frames/s, --window-id / window: %.3f\n", fh / f
    }'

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
export build rounds seconds
SCREEN_SIZE=1600x1000 tools/with-display.sh bash -c measure
