#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fire's sound as the program really plays it, measured against its targets: the program runs
# in its window on a private X server at burning rates 1, 5 and 10 (default settings otherwise,
# volume 100), OpenAL's wave backend writes what it plays, and fire_sound_measure prints every
# figure beside its target. Recordings of real fires given as further arguments are measured the
# same way (any WAVE file; convert others first, e.g. `sox in.ogg -e floating-point out.wav`), and
# a spectrogram of each is written beside the captures for looking at side by side. Last, every
# figure in one table: the program at each rate and each recording side by side, "!" marking a
# value that misses its target (the targets are each rate's, printed above). With two recordings
# or more, fire_texture then holds each capture against them: the long-term spectrum, the texture
# statistics of a hearing model's bands and a model trained to tell them apart (bench/
# fire_recordings.sh fetches the recordings).
# Usage: bench/fire_sound.sh [SECONDS] [RECORDING.wav...]   (default 40 s a rate; at least 36 s
# are needed for every lag from 5 to 30 s)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-40}
shift || true
build=build/ci
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target cindrova fire_sound_measure fire_texture >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/fire-sound-XXXXXX")
echo "captures and spectrograms in $out"
spectrogram() {
    if command -v sox >/dev/null; then
        sox "$1" -n remix - trim 0 8 spectrogram -x 1200 -y 513 -z 90 -t "$(basename "$1")" \
            -o "${1%.wav}.png" 2>/dev/null || true
    fi
}

for rate in 1 5 10; do
    capture=$out/program-rate$rate.wav
    printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$capture" >"$out/alsoft.conf"
    mkdir -p "$out/home$rate"
    # The settings file of a first run: the defaults. The window is shown and active, so the
    # crackle sounds; the program ends on SIGTERM, which lets OpenAL finish the file.
    HOME=$out/home$rate ALSOFT_CONF=$out/alsoft.conf tools/with-display.sh \
        timeout -s TERM "$((seconds + 4))" "$build/app/cindrova" --rate "$rate" \
        >/dev/null 2>&1 || true
    echo
    echo "== the program at burning rate $rate"
    "$build/bench/fire_sound_measure" "$capture" "$rate" | tee "$out/figures-rate$rate.txt"
    spectrogram "$capture"
done

columns=(rate1 rate5 rate10)
for recording in "$@"; do
    name=$(basename "$recording" .wav)
    echo
    echo "== $name"
    "$build/bench/fire_sound_measure" "$recording" | tee "$out/figures-$name.txt"
    cp "$recording" "$out/" && spectrogram "$out/$(basename "$recording")"
    columns+=("$name")
done

# One column a measurement, the figures matched by name (a mono recording has no stereo ones):
# its value, "!" after it when it misses its target.
echo
printf '%-42s' figure
for column in "${columns[@]}"; do
    printf ' %12.12s' "$column"
done
echo
awk 'FNR == 1 { ++file }
    {
        name = substr($0, 1, 42); value = substr($0, 44, 9); sub(/^ +/, "", value)
        if (file == 1) order[++count] = name
        cell[file, name] = value ($0 ~ /MISSED$/ ? "!" : " ")
    }
    END {
        for (k = 1; k <= count; ++k) {
            printf "%-42s", order[k]
            for (i = 1; i <= file; ++i) {
                printf " %12s", ((i, order[k]) in cell) ? cell[i, order[k]] : "- "
            }
            printf "\n"
        }
    }' $(for column in "${columns[@]}"; do echo "$out/figures-$column.txt"; done)

if [ "$#" -ge 2 ]; then
    for rate in 1 5 10; do
        echo
        echo "== the program at burning rate $rate against the recordings"
        "$build/bench/fire_texture" "$out/program-rate$rate.wav" "$@" | tee "$out/texture-rate$rate.txt"
    done
fi
