#!/usr/bin/env bash
# The Debian 12 root every Windows build and every release runs in, made once
# by scripts/debian-root.sh and kept in the user's cache: the same compilers,
# Qt and tools whatever the machine has installed. Prints the root on the last
# line of stdout; scripts/in-build-root.sh runs a command inside.
set -euo pipefail

# The cross compilers (posix thread model) of both Windows builds and the
# host Qt 6 tools (moc, uic, rcc) the 64-bit build uses; Qt's own texts in
# Russian; the build tools; what makes the ZIP and the MSI (the icon from the
# SVG, the MSI dated by faketime); the Debian package's own build (CPack's
# dependency scan runs file); GoogleTest's sources for the test programs.
packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix qt6-base-dev qt6-base-dev-tools
          qt6-translations-l10n qttranslations5-l10n
          cmake ninja-build make g++ dpkg-dev git
          zip wixl msitools imagemagick faketime file googletest)
# Debian's sources of Qt 6 and Qt 5 come from the root's own archive
# (scripts/windows-qt.sh fetches them with apt-get source): its version of
# them is the root's.
then='sed -n "s/^deb /deb-src /p" /etc/apt/sources.list >/etc/apt/sources.list.d/deb-src.list'
exec "$(dirname "$0")/debian-root.sh" --lists --then "$then" debian12-build bookworm "${packages[@]}"
