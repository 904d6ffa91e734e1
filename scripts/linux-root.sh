#!/usr/bin/env bash
# The Debian 11 root the portable Linux program is built in, made once by
# scripts/debian-root.sh and kept in the user's cache: glibc 2.31 and GCC 10,
# so that what is built there runs on every desktop Linux with that glibc or
# a later one. Prints the root on the last line of stdout;
# scripts/in-build-root.sh --debian11 runs a command inside.
set -euo pipefail

# The compilers and build tools (CMake is Debian 12's, built there by
# scripts/linux-qt.sh: Debian 11's is older than Qt 6 needs); Qt's syncqt is
# Perl. The headers of what the program uses from the system (X, xcb and its
# extensions, xkbcommon, fontconfig, FreeType, D-Bus, AT-SPI for the screen
# reader bridge); the xcb libraries that desktops without Qt often lack are
# linked in from their static archives (the list is in scripts/linux-qt.sh).
# What makes the tarball and its icon; the copyright files of what is linked
# in come with the packages themselves.
packages=(g++ make ninja-build pkg-config perl dpkg-dev xz-utils file
          libx11-dev libx11-xcb-dev libxcb1-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev
          libxcb-icccm4-dev libxcb-image0-dev libxcb-keysyms1-dev libxcb-render-util0-dev libxcb-util-dev
          libxcb-randr0-dev libxcb-render0-dev libxcb-shape0-dev libxcb-shm0-dev libxcb-sync-dev
          libxcb-xfixes0-dev libxcb-xinerama0-dev libxcb-xinput-dev
          libfontconfig1-dev libfreetype-dev libdbus-1-dev libatspi2.0-dev)
# The xcb libraries the program links in (packaging/linux/static-libraries.txt):
# without their .so links the linker takes the .a, for Qt's build and the
# program's alike.
static_xcb=$(sed -n 's/^libxcb-//p' "$(dirname "$0")/../packaging/linux/static-libraries.txt" | paste -sd ' ')
then="cd /usr/lib/\$(dpkg-architecture -qDEB_HOST_MULTIARCH) && for lib in $static_xcb; do test -f libxcb-\$lib.a && rm libxcb-\$lib.so; done"
exec "$(dirname "$0")/debian-root.sh" --then "$then" debian11-build bullseye "${packages[@]}"
