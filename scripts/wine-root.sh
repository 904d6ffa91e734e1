#!/usr/bin/env bash
# The Wine the Windows tests run under: Wine 10 from Debian 13's own packages,
# in a minimal Debian 13 root made once by scripts/debian-root.sh and kept in
# the user's cache. Debian 12's Wine 8 loses key releases (a fresh Enter then
# reads as a held one) and serves no UI Automation tree; the build itself stays
# on the host. Prints the root on the last line of stdout.
set -euo pipefail

# What the tests run inside: Wine and the fonts whose metrics a Windows desktop
# has (Arial, Times New Roman, Courier New), the display, window manager, bus
# and key tools of the desktop tests, screenshots (ImageMagick's import reads
# the windows of every depth that Wine makes), and the tools that look into the
# ZIP and the MSI.
packages=(wine wine64 fonts-liberation2 fontconfig
          xvfb openbox x11-utils xdotool dbus-daemon imagemagick
          unzip msitools binutils-mingw-w64-x86-64)
# The Russian locale: Wine takes a Russian Windows' code page (1251) and user
# locale (ru-RU) from the Unix locale it runs in (generated below).
packages+=(locales)
# The 32-bit Windows build (Qt 5.15): the tools that look into its binaries,
# and Wine's 32-bit half, which debootstrap cannot install (another
# architecture), added afterwards.
packages+=(binutils-mingw-w64-i686)
then='echo "ru_RU.UTF-8 UTF-8" >/etc/locale.gen
locale-gen
dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q --no-install-recommends wine32:i386'
exec "$(dirname "$0")/debian-root.sh" --then "$then" debian13-wine trixie "${packages[@]}"
