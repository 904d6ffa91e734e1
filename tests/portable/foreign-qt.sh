#!/usr/bin/env bash
# Debian's own Qt 6.4 beside the program, with its GTK platform theme and a
# style of its own, and every variable that points a Qt program at them set
# (QT_PLUGIN_PATH, QT_QPA_PLATFORMTHEME, QT_STYLE_OVERRIDE): the program maps
# no file of that Qt, loads no plugin (QT_DEBUG_PLUGINS says a static Qt
# ignores them), draws its start screen as it does without them, and a whole
# test by keys gives the scores and ends with 0.
# Usage (in the foreign-Qt root, by unpacked.sh): foreign-qt.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/screens.sh"

plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
for plugin in platforms/libqxcb.so platformthemes/libqgtk3.so styles/adwaita.so; do
    [ -f "$plugins/$plugin" ] || fail "the root has no $plugins/$plugin: the test would offer the program nothing"
done

start_display
start_window_manager
# The start screen as the program draws it by itself.
start_session "$program"
wait_centred "$main_window" >/dev/null
wait_focused "$main_window"
settled_picture root "$work/own.png"
keep_picture "$work/own.png" start-own.png
leave_by_menu
wait_program

shown() {
    case $1 in
        start)
            local pid maps qt
            pid=$(window_pid "$main_window")
            maps=$(cat "/proc/$pid/maps")
            grep -q 'libxcb\.so' <<<"$maps" || fail "/proc/$pid/maps is not the program's: no libxcb in it"
            qt=$(grep -E 'libQt|/qt6/' <<<"$maps" | awk '{ print $6 }' | sort -u)
            [ -z "$qt" ] || fail "the program mapped Debian's Qt:"$'\n'"$qt"
            echo "the program (PID $pid) maps no file of Debian's Qt"
            wait_centred "$main_window" >/dev/null
            settled_picture root "$work/offered.png"
            keep_picture "$work/offered.png" start-offered.png
            local differ
            differ=$(compare -metric AE "$work/own.png" "$work/offered.png" "$work/difference.png" 2>&1 || true)
            if [ "$differ" != 0 ]; then
                keep_picture "$work/difference.png" start-difference.png
                fail "with Debian's Qt offered the start screen differs in $differ pixels"
            fi
            echo "its start screen is the same, pixel for pixel"
            ;;
        results) check_copied_scores ;;
    esac
}
start_session env QT_PLUGIN_PATH="$plugins" QT_QPA_PLATFORMTHEME=gtk3 QT_STYLE_OVERRIDE=Adwaita QT_DEBUG_PLUGINS=1 \
    "$program"
take_whole_test
wait_program
grep -q 'since plugins are disabled in static builds' "$work/session.log" ||
    fail "QT_DEBUG_PLUGINS=1 did not say that plugins are ignored; the program's output:"$'\n'"$(cat "$work/session.log")"
# Not counted: libXcursor, which Qt loads from the system by design.
loaded=$(grep -E 'looking at|Got keys from plugin|/plugins/' "$work/session.log" || true)
[ -z "$loaded" ] || fail "the program looked at plugins:"$'\n'"$loaded"
echo "a whole test with Debian's Qt offered: its plugins ignored, the scores right, exit code 0"
