#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches the recordings of real fires that bench/fire_sound.sh and fire_texture compare the
# program with: clips from Debian's game data packages, each package downloaded with
# `apt-get download` and unpacked with `dpkg-deb -x` into DIR (nothing is installed, nothing lands
# in the repository), then written as float WAVE files DIR/NAME.wav, one per clip, mono at its
# own rate. Their licences are in DIR/root/usr/share/doc/PACKAGE/copyright; they are references
# for measuring only, never to be copied into the program or the repository.
# Usage: bench/fire_recordings.sh DIR     then: bench/fire_sound.sh 60 DIR/*.wav
set -euo pipefail
dir=${1:?usage: bench/fire_recordings.sh DIR}
command -v sox >/dev/null || { echo "fire_recordings.sh: sox is missing (tools/deps.sh test)" >&2; exit 1; }
mkdir -p "$dir/debs" "$dir/root"
dir=$(cd "$dir" && pwd)

# NAME PACKAGE PATH: each clip, the package it comes in and where in it.
clips=(
    "mt-small minetest-data usr/share/games/minetest/games/minetest_game/mods/fire/sounds/fire_small.ogg"
    "mt-large minetest-data usr/share/games/minetest/games/minetest_game/mods/fire/sounds/fire_large.ogg"
    "mt-fire1 minetest-data usr/share/games/minetest/games/minetest_game/mods/fire/sounds/fire_fire.1.ogg"
    "mt-fire2 minetest-data usr/share/games/minetest/games/minetest_game/mods/fire/sounds/fire_fire.2.ogg"
    "mt-fire3 minetest-data usr/share/games/minetest/games/minetest_game/mods/fire/sounds/fire_fire.3.ogg"
    "wes-campfire wesnoth-1.16-data usr/share/games/wesnoth/1.16/data/core/sounds/ambient/campfire.ogg"
    "flare flare-game usr/share/games/flare/mods/fantasycore/soundfx/environment/open_fire.ogg"
    "flare-loop flare-game usr/share/games/flare/mods/fantasycore/soundfx/environment/open_fire_loop.ogg"
    "ardent ardentryst usr/share/games/ardentryst/Sounds/fire_loop.ogg"
    "qabcs qabcs-data usr/share/qabcs/abcs/all/noises/fire.ogg"
)

for package in $(printf '%s\n' "${clips[@]}" | awk '{ print $2 }' | sort -u); do
    if ! compgen -G "$dir/debs/${package}_*.deb" >/dev/null; then
        (cd "$dir/debs" && apt-get download "$package")
    fi
    dpkg-deb -x "$dir"/debs/"${package}"_*.deb "$dir/root"
done
for clip in "${clips[@]}"; do
    read -r name package path <<<"$clip"
    sox "$dir/root/$path" -e floating-point -b 32 "$dir/$name.wav" remix -
    printf '%-13s %-18s %6.1f s  licence: %s\n' "$name" "$package" \
        "$(soxi -D "$dir/$name.wav")" "$dir/root/usr/share/doc/$package/copyright"
done
