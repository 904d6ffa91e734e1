#!/usr/bin/env bash
# The program draws with the system's fonts through its fontconfig: the font
# file it maps covers Russian (fontconfig's languages), its stderr says
# nothing of fonts, and its start screen differs from the same drawn with a
# fontconfig that finds no font at all, where Qt draws every letter as a box.
# Usage (in a root, by unpacked.sh): fonts.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/screens.sh"

start_display
start_window_manager
# The main window as the program draws it with this fontconfig, into $1.
main_window_with() {
    local picture=$1
    shift
    start_session env "$@" "$program"
    wait_centred "$main_window" >/dev/null
    wait_focused "$main_window"
    settled_picture "$main_window" "$picture"
    fonts=$(awk '$6 ~ /^\/usr\/share\/fonts\// { print $6 }' "/proc/$(window_pid "$main_window")/maps" | sort -u)
    leave_by_menu
    wait_program
}

main_window_with "$work/fonts.png" FONTCONFIG_FILE=/etc/fonts/fonts.conf
keep_picture "$work/fonts.png" start.png
[ -n "$fonts" ] || fail "the program maps no font file of /usr/share/fonts"
for font in $fonts; do
    fc-query --format '%{lang}\n' "$font" | tr '|' '\n' | grep -x ru >/dev/null ||
        fail "the program draws with $font, which has no Russian letters"
    echo "the program draws with $font, which covers Russian"
done
said=$(grep -i 'font' "$work/session.log" || true)
[ -z "$said" ] || fail "the program's stderr speaks of fonts:"$'\n'"$said"

printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig/>\n' >"$work/no-fonts.conf"
main_window_with "$work/no-fonts.png" FONTCONFIG_FILE="$work/no-fonts.conf"
keep_picture "$work/no-fonts.png" start-no-fonts.png
[ -z "$fonts" ] || fail "with a fontconfig that finds no font the program still maps: $fonts"
differ=$(compare -metric AE "$work/fonts.png" "$work/no-fonts.png" null: 2>&1 || true)
[ "$differ" != 0 ] || fail "the start screen is drawn the same with the system's fonts as with none"
echo "the start screen drawn with the system's fonts differs from one with none in $differ pixels"
