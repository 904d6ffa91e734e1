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
exec "$(dirname "$0")/debian-root.sh" debian13-wine trixie "${packages[@]}"
