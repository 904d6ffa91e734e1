#!/usr/bin/env bash
# One test of the portable program as it ships, the .tar.xz, in a minimal
# Debian root of its own (roots.sh), seen afresh through an overlay whose
# changes are dropped (tests/fresh-debian/in-fresh-root.sh). There unpacked.sh
# unpacks it into a folder named in Cyrillic with spaces and runs the test's
# script on its program from another folder. PORTABLE_SCREENSHOTS=DIR keeps
# the tests' pictures in DIR/CASE.
# Usage (as root): case.sh PACKAGE NAME CASE
#   NAME          the folder the tarball holds (the build's LINUX_PACKAGE_NAME)
#   whole-test-debian11, -debian12, -debian13
#                 a whole test by keys under strace: the scores, exit code 0,
#                 no file written (tests/desktop/no-files-no-network.sh)
#   orca-debian12, orca-debian13
#                 the program holds Qt's AT-SPI bridge; Orca 43 or 48 says
#                 every step (tests/desktop/orca-speaks.sh)
#   held-keys     held keys on one CPU with the X server (tests/desktop/held-keys.sh)
#   foreign-qt    Debian's own Qt and its platform theme offered: none of it taken
#   keyboard      the Russian layout: digits, keypad digits, Alt+Ф, Ctrl+С
#   fonts         the system's fonts found and drawn with
#   scale         150 % (Xft.dpi) and QT_SCALE_FACTOR=2: every window scaled, on the screen
#   folder        what the tarball holds (folder.sh); the README's menu entry
#                 made as a plain user, valid, and it starts the program (menu-entry.sh)
set -euo pipefail
package=$(realpath "$1") name=$2 case=$3
here=$(dirname "$(realpath "$0")")
source "$here/roots.sh"
[ "$(id -u)" -eq 0 ] || { echo "this test needs root: it mounts a Debian root's overlay" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tests=/root/orientation-test/tests

binds=(--bind "$package" /root/package.tar.xz)
environment=(${CI:+CI="$CI"})
if [ -n "${PORTABLE_SCREENSHOTS:-}" ]; then
    mkdir -p "$PORTABLE_SCREENSHOTS/$case"
    binds+=(--bind "$(realpath "$PORTABLE_SCREENSHOTS/$case")" /root/screenshots)
    environment+=(PORTABLE_SCREENSHOTS=/root/screenshots)
fi
# in_root ROOT SCRIPT: the script run in the root on the unpacked program.
in_root() {
    local root
    root=$(portable_root "$1")
    # In use: not removed as stale by another checkout's newer root meanwhile.
    exec 7<"$root/.complete"
    flock -s 7
    mkdir "$scratch/archives"
    "$here/../fresh-debian/in-fresh-root.sh" "${binds[@]}" "$root" "$scratch/upper" "$scratch/archives" "$here/../.." \
        env "${environment[@]}" bash "$tests/portable/unpacked.sh" "$1" "$name" "$2"
}

case $case in
    whole-test-debian1[123])
        in_root "${case#whole-test-}" "$tests/desktop/no-files-no-network.sh" ;;
    orca-debian12 | orca-debian13)
        # Without the bridge Qt says nothing to a screen reader, and Orca
        # would read only the window's title.
        tar -xJf "$package" -C "$scratch" "$name/orientation-test"
        for symbol in QSpiAccessibleBridge org.a11y.atspi.Accessible; do
            grep -q -a -F "$symbol" "$scratch/$name/orientation-test" ||
                { echo "the program has no AT-SPI bridge: no '$symbol' in it" >&2; exit 1; }
        done
        rm -r "${scratch:?}/$name"
        # Orca's turn, shared with the host's Orca tests (tests/desktop/orca-speaks.sh).
        lock=/tmp/orientation-test-orca-0.lock
        touch "$lock"
        binds+=(--bind "$lock" "$lock")
        in_root "${case#orca-}" "$tests/desktop/orca-speaks.sh" ;;
    held-keys) in_root debian12 "$tests/desktop/held-keys.sh" ;;
    foreign-qt) in_root debian12-qt "$tests/portable/foreign-qt.sh" ;;
    keyboard) in_root debian11 "$tests/portable/keyboard.sh" ;;
    fonts) in_root debian13 "$tests/portable/fonts.sh" ;;
    scale) in_root debian12 "$tests/portable/scale.sh" ;;
    folder)
        bash "$here/folder.sh" "$package" "$name"
        in_root debian13 "$tests/portable/menu-entry.sh" ;;
    *) echo "unknown case: $case" >&2; exit 2 ;;
esac
