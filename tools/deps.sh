#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building (and, with "test", testing, with "package",
# packaging) the program needs.
# Only missing packages are installed, so a second run changes nothing.
set -euo pipefail

# libxcb1-dev: the drawing surface asks the X server whether its window is covered; libxcb-shm0-dev:
# pictures drawn by the processor reach the X server through shared memory; libxcb-render0-dev:
# where it shares none (a remote display), the X server scales the fire's texture itself.
# libxcb-screensaver0-dev, libwayland-dev, wayland-protocols, qt6-base-private-dev: the screen kept
# awake on X11 and Wayland (Qt 6.4 has no interface to the Wayland surface but its private one).
# qt6-tools-dev and qt6-l10n-tools: the translations are compiled with lrelease (and brought up to
# date with lupdate); qt6-translations-l10n: Qt's own texts, such as the command line's usage line,
# in the user's language.
build_pkgs=(cmake g++ make pkgconf qt6-base-dev libqt6opengl6-dev libgl-dev libopenal-dev
    libopenal1 qt6-qpa-plugins libxcb1-dev libxcb-shm0-dev libxcb-render0-dev fonts-dejavu-core
    libxcb-screensaver0-dev libwayland-dev wayland-protocols qt6-base-private-dev qt6-tools-dev
    qt6-l10n-tools qt6-translations-l10n)
# dpkg-dev and lintian make and check the Debian package; weston and qt6-wayland run the window's
# end-to-end tests a second time on Wayland; clang-format-14 checks the code's layout. dbus-x11's
# dbus-launch is what libdbus launches a bus with when none is named: e2e_session_bus checks that
# the program never has it do so. wmctrl asks the window manager for full screen as its own key
# binding would (e2e_full_screen). at-spi2-core (the accessibility bus and its registry) and
# python3-pyatspi let e2e_accessibility read the window as a screen reader does. gnome-shell,
# gnome-session-bin, gnome-settings-daemon (its screen-saver proxy), dconf-service and
# dconf-gsettings-backend (the session's settings) and libglib2.0-bin (gsettings) bring up GNOME's
# own sessions for e2e_gnome_wayland and e2e_gnome_x11 (tools/with-gnome.sh). kwin-wayland,
# kwin-x11 and plasma-wayland-protocols (KWin's fake input, for tests/e2e/kwin_probe.cpp) run the
# KDE lanes (tools/with-kwin.sh); xdg-desktop-portal with its KDE backend, powerdevil (KDE's power
# manager, which the portal's Inhibit reaches) and qtwayland5 (both are Qt 5 programs, on KWin's
# Wayland too) check the keep-awake through the portal.
test_pkgs=(python3 libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev xvfb
    xauth openbox xdotool x11-utils procps imagemagick sox libxfixes-dev desktop-file-utils
    appstream xscreensaver groff-base libxdamage-dev acl dpkg-dev lintian weston qt6-wayland
    suckless-tools x11-xserver-utils sway swayidle dbus-daemon dbus-x11 python3-dbus python3-gi
    clang-format-14 wmctrl at-spi2-core python3-pyatspi gnome-shell gnome-session-bin
    gnome-settings-daemon dconf-service dconf-gsettings-backend libglib2.0-bin kwin-wayland kwin-x11
    plasma-wayland-protocols xdg-desktop-portal xdg-desktop-portal-kde powerdevil qtwayland5)

# What tools/package.sh needs besides the build: dpkg-shlibdeps.
package_pkgs=(dpkg-dev)

want=("${build_pkgs[@]}")
case "${1:-}" in
test) want+=("${test_pkgs[@]}") ;;
package) want+=("${package_pkgs[@]}") ;;
esac

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
