#!/usr/bin/env bash
# Keys held down on a real X display. The X server repeats a held key as a
# release and a press with one time; with the program on the display server's
# CPU, as on a single-core machine, the program reads the press only after it
# has handled the release, and Qt leaves both unflagged. A held Enter on the
# start screen leaves the instruction open, a held Enter in the instruction
# shows item 1 and answers nothing, a held digit answers only the prompt it was
# pressed on; a new press of the same key still acts.
# A repeat that slips through answers a prompt more than the keys typed (a
# digit typed while the instruction should be open tells a held Enter's), and
# the results show before the last answer.
# Usage: held-keys.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
command -v taskset >/dev/null || { echo "missing tool: taskset (util-linux)" >&2; exit 1; }
work=$(mktemp -d)
source "$(dirname "$0")/session.sh"

# The first CPU this test may run on: the display server's and the program's.
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
start_display
taskset -apc "$cpu" "$xvfb_pid" >/dev/null
start_window_manager
start_session taskset -c "$cpu" "$program"

# A key held as a person holds it, long enough for the X server to repeat it.
hold() {
    xdotool keydown "$1"
    sleep 1.6
    xdotool keyup "$1"
}

results='^Результаты теста$'
# Waits until a menu of the program is open or the results show, and says which.
menu_or_results() {
    local w
    for _ in $(seq 200); do
        if xdotool search --onlyvisible --name "$results" >/dev/null 2>&1; then
            echo results
            return
        fi
        for w in $(xdotool search --onlyvisible --class '^orientation-test' 2>/dev/null); do
            if xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
                echo menu
                return
            fi
        done
        sleep 0.05
    done
    echo neither
}

# From the start screen to item 1, by held Enters. The digit after the first
# hold goes to the instruction, where it does nothing; had the hold closed it,
# the digit would answer item 1.
start_by_held_enter() {
    wait_focused "$main_window"
    hold Return
    wait_focused '^Инструкция$'
    key 1
    hold Return
    wait_gone '^Инструкция$'
    wait_focused "$main_window"
}

wait_window "$main_window"

# First test: each of items 1 to 4 has its least choice held, each digit
# another than the one before, so that every key answers a prompt wherever the
# answers stand. Then items 5 to 30, but for the last answer.
start_by_held_enter
for pair in "2 3" "1 2" "3 1" "2 3"; do
    read -r most least <<<"$pair"
    key "$most"
    hold "$least"
done
key 1
for _ in $(seq 25); do key 2 1; done
# A menu opened by the keys ("Тест") shows that the program has taken every key
# before: had a repeat answered a prompt more, the results would be there.
key alt Right Down
case $(menu_or_results) in
    menu) ;;
    results)
        echo "the results showed before the last answer: a held key answered a prompt it was not pressed on" >&2
        exit 1 ;;
    *)
        echo "neither the menu nor the results showed; the keyboard is with" \
             "'$(xdotool getwindowfocus getwindowname 2>/dev/null)'" >&2
        exit 1 ;;
esac
key Escape Escape
key 2
wait_focused "$results"
close_by_enter "$results"

# Second test: the held key's digit, pressed anew, makes the next item's most
# choice; were it taken for a repeat, the results would not show.
key Return
wait_focused '^Инструкция$'
close_by_enter '^Инструкция$'
for pair in "1 2" "2 3" "3 1"; do
    read -r most least <<<"$pair"
    key "$most"
    hold "$least"
done
key 1 2
for _ in $(seq 26); do key 1 2; done
wait_focused "$results"
close_by_enter "$results"
leave_by_menu
wait_program
