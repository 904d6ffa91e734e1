#!/usr/bin/env bash
# The portable program has only Qt's xcb platform in it. A desktop whose
# session asks Qt programs for Wayland (QT_QPA_PLATFORM=wayland, as some
# KDE and Wayland set-ups do) still gets its window through the X display
# (XWayland there): the whole test by keys, exit code 0.
# Usage: asked-for-another-platform.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/../desktop/session.sh"

start_display
start_window_manager
# No Wayland compositor is there to answer: the program must not need one.
start_session env QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-none \
    "$program"
take_whole_test
wait_program
echo "asked for Wayland, the program ran on the X display: a whole test, exit code 0"
