#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a frame costs on software OpenGL (Mesa's llvmpipe on a private Xvfb), the fire drawn into
# the root window: the program on each renderer (--renderer cpu, --renderer gl), the program as
# it was before the processor's renderer (the commit before it, built here in a worktree of its
# own), a bare GLX program drawing the same quad, and a peer: the xflame hack of Debian's
# xscreensaver-data-extra, installed here as a cost baseline only. All paced by the screen, in
# alternated rounds; for each: frames per second (the peer's counted through the X server by
# bench/damage_count), CPU of the process plus the X server in percent of one core, and CPU per
# frame in milliseconds (the medians over the rounds). Then the time to the first frame and the
# resident memory of each, and the targets with their figures.
# Usage: bench/renderer_cost.sh [ROUNDS] [SECONDS] [WxH ...]   (defaults: 3 5 1280x800 1920x1080)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-5}
shift $(($# > 2 ? 2 : $#))
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1280x800 1920x1080)
build=build/ci
peer=/usr/libexec/xscreensaver/xflame

if [[ ! -x $peer ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        xscreensaver-data-extra >/dev/null
fi
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target cindrova window_frame_bench bare_quad_bench \
    damage_count >/dev/null

# The program as it was before the processor's renderer: the parent of the commit that brought
# the processor's scaler.
base_src=$PWD/build/renderer-baseline-src
base_commit=$(git rev-parse "$(git log --diff-filter=A --format=%H -- flame/FlameScaler.cpp | tail -1)^")
if [[ ! -d $base_src ]] || [[ $(git -C "$base_src" rev-parse HEAD) != "$base_commit" ]]; then
    git worktree remove --force "$base_src" 2>/dev/null || true
    git worktree add --detach "$base_src" "$base_commit" >/dev/null 2>&1
fi
(cd "$base_src" && cmake --preset ci >/dev/null &&
    cmake --build --preset ci -j "$(nproc)" --target cindrova window_frame_bench >/dev/null)
base_build=$base_src/build/ci

measure() {
    local size=$1 w h hz xpid
    w=${size%x*}
    h=${size#*x}
    hz=$(getconf CLK_TCK)
    # This display's server: started by tools/with-display.sh, the parent of this shell.
    xpid=$(pgrep -x Xvfb -P "$PPID" | head -1)
    local root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    # One run: the subject in the background, its CPU and the X server's over SECONDS - 0.5 after
    # a warm-up; prints frames/s, CPU % (process + X), ms per frame.
    run() {
        local kind=$1 out fps p0 p1 x0 x1 pid span
        out=$(mktemp)
        span=$(awk -v s="$seconds" 'BEGIN { print s - 0.5 }')
        case $kind in
        cpu | gl) "$build/bench/window_frame_bench" "$w" "$h" "$seconds" -1 "$root" "$kind" \
            >"$out" 2>/dev/null & ;;
        baseline) "$base_build/bench/window_frame_bench" "$w" "$h" "$seconds" -1 "$root" \
            >"$out" 2>/dev/null & ;;
        bare) "$build/bench/bare_quad_bench" "$w" "$h" "$((seconds + 1))" 60 >"$out" & ;;
        peer) "$peer" -root >/dev/null 2>&1 & ;;
        esac
        pid=$!
        sleep 1.3
        [[ $kind == peer ]] && "$build/bench/damage_count" "$span" >"$out" &
        p0=$(ticks "$pid")
        x0=$(ticks "$xpid")
        sleep "$span"
        p1=$(ticks "$pid")
        x1=$(ticks "$xpid")
        if [[ $kind == peer ]]; then
            wait %2 2>/dev/null || sleep 0.3
            kill "$pid"
        fi
        wait "$pid" 2>/dev/null || true
        fps=$(awk '{ print $1 }' "$out")
        rm -f "$out"
        awk -v f="$fps" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$span" 'BEGIN {
            c = 100 * (p + x) / hz / s
            printf "%.1f %.1f %.2f\n", f, c, (f > 0 ? 10 * c / f : 0)
        }'
    }
    declare -A results
    local kinds=(cpu peer gl baseline bare)
    for _ in $(seq "$rounds"); do
        for kind in "${kinds[@]}"; do
            results[$kind]+="$(run "$kind");"
        done
    done
    median() {
        tr ';' '\n' <<<"$1" | awk -v c="$2" 'NF { print $c }' | sort -g |
            awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
    }
    echo "== $size (rounds: $rounds x ${seconds}s)"
    printf '%-26s %8s %8s %10s\n' "" "frames/s" "CPU %" "ms/frame"
    for kind in "${kinds[@]}"; do
        printf '%-26s %8s %8s %10s   rounds: %s\n' "$kind" "$(median "${results[$kind]}" 1)" \
            "$(median "${results[$kind]}" 2)" "$(median "${results[$kind]}" 3)" "${results[$kind]}"
    done
    awk -v c="$(median "${results[cpu]}" 3)" -v p="$(median "${results[peer]}" 3)" \
        -v g="$(median "${results[gl]}" 3)" -v b="$(median "${results[baseline]}" 3)" \
        -v f="$(median "${results[cpu]}" 1)" -v size="$size" 'BEGIN {
        printf "%s: CPU per frame, cpu renderer / peer: %.3f (target <= 1)\n", size, c / p
        printf "%s: CPU per frame, gl renderer / before: %.3f (target <= 0.75)\n", size, g / b
        if (size == "1920x1080")
            printf "%s: frames/s on the cpu renderer: %.1f (target >= 55)\n", size, f
    }'

    # Start-up: from the start of the process to its first drawing on the screen, and its
    # resident memory three seconds later; alternated rounds, medians. The sound only where asked,
    # on OpenAL's null device.
    declare -A starts
    local start_kinds=(auto cpu gl baseline bare cpu+sound)
    for _ in $(seq "$rounds"); do
        for kind in "${start_kinds[@]}"; do
            local cmd=()
            case $kind in
            auto | cpu | gl) cmd=("$build/app/cindrova" --window-id "$root" --renderer "$kind") ;;
            cpu+sound) cmd=(env ALSOFT_DRIVERS=null "$build/app/cindrova" --window-id "$root"
                --renderer cpu --sound) ;;
            baseline) cmd=("$base_build/app/cindrova" --window-id "$root") ;;
            bare) cmd=("$build/bench/bare_quad_bench" "$w" "$h" 30 60) ;;
            esac
            starts[$kind]+="$("$build/bench/damage_count" --start "${cmd[@]}" 2>/dev/null);"
        done
    done
    printf '%-26s %12s %8s\n' "" "first frame" "RSS MB"
    for kind in "${start_kinds[@]}"; do
        printf '%-26s %9s ms %8s   rounds: %s\n' "$kind" "$(median "${starts[$kind]}" 1)" \
            "$(median "${starts[$kind]}" 2)" "${starts[$kind]}"
    done
    awk -v fc="$(median "${starts[cpu]}" 1)" -v fg="$(median "${starts[gl]}" 1)" \
        -v fa="$(median "${starts[auto]}" 1)" -v ra="$(median "${starts[auto]}" 2)" \
        -v fb="$(median "${starts[bare]}" 1)" -v rc="$(median "${starts[cpu]}" 2)" \
        -v rg="$(median "${starts[gl]}" 2)" -v rs="$(median "${starts[cpu+sound]}" 2)" \
        -v rb="$(median "${starts[bare]}" 2)" -v size="$size" 'BEGIN {
        printf "%s: first frame / bare: auto %.2f, cpu renderer %.2f, gl renderer %.2f" \
            " (target <= 1.25)\n", size, fa / fb, fc / fb, fg / fb
        printf "%s: RSS / bare, no sound: auto %.2f, cpu renderer %.2f, gl renderer %.2f" \
            " (target <= 1.15)\n", size, ra / rb, rc / rb, rg / rb
        printf "%s: RSS / bare, with sound: cpu renderer %.2f (target <= 1.3)\n", size, rs / rb
    }'
}

export -f measure
export build base_build rounds seconds peer
for size in "${sizes[@]}"; do
    SCREEN_SIZE=$size NO_WM=1 tools/with-display.sh bash -c "measure $size"
done
