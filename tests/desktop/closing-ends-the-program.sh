#!/usr/bin/env bash
# On a real window manager (openbox), closing the main window ends the
# program with exit code 0: by a click on the close button of the frame on
# the start screen, and by Alt+F4 in the middle of a test.
# Usage: closing-ends-the-program.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/openbox.sh"

title='^Тест по методике Смекала-Кучера$'
ends_with_success() {
    if ! timeout 20 tail --pid="$session_pid" -f /dev/null; then
        echo "the program did not end after $1" >&2
        exit 1
    fi
    local status=0
    wait "$session_pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "the program ended with exit code $status after $1:" >&2
        cat "$work/session.log" >&2
        exit 1
    fi
    echo "$1: the program ended, exit code 0"
}

start_display
start_window_manager

start_session "$program"
wait_centred "$title"
read -r x y <<<"$(close_button_of "$title")" || { echo "no close button on the frame" >&2; exit 1; }
xdotool mousemove "$x" "$y" click 1
ends_with_success "a click on the frame's close button at $x,$y"

start_session "$program"
wait_centred "$title"
wait_focused "$title"
key Return
wait_focused '^Инструкция$'
key Return
wait_gone '^Инструкция$'
wait_focused "$title"
key 1 2 3
key alt+F4
ends_with_success "Alt+F4 in the middle of a test"
