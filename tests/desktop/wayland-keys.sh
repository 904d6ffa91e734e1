#!/usr/bin/env bash
# Under a Wayland compositor (sway), the program as a native Wayland client or
# as an X11 one through XWayland, by keys sent through the compositor as a
# person types (natively by wtype, through XWayland by XTEST: wayland.sh says
# why): Esc leaves the instruction open, a held Enter on the start screen opens
# it and a held Enter in it shows item 1; a held digit answers only its own
# prompt (natively Qt repeats a held key in the program, through XWayland the X
# server does); the menus «Файл» and «Тест» open by Alt+Ф and Alt+Т (through
# XWayland on the layouts ru,us, as a Russian desktop has them); Ctrl+C in the
# results puts the scores on the Wayland clipboard, 8, 10, 3 for the keys 1 2
# on every item; a digit typed while a menu is open answers nothing; the
# administrator item starts the next test by itself after the results; Alt+F4,
# the compositor's, ends the program with exit code 0.
# Usage: wayland-keys.sh PROGRAM native|xwayland
set -euo pipefail
program=$(realpath "$1")
mode=$2
work=$(mktemp -d)
source "$(dirname "$0")/wayland.sh"

start_compositor
if [ "$mode" = native ]; then start_keyboard; else start_x_keyboard; fi
start_program "$mode" "$program"

scores=$'Шкала направленности на себя (НС): 8\nШкала направленности на взаимодействие (ВД): 10\nШкала направленности на дело (НД): 3'
# Ctrl+C in the result dialog, read back from the compositor's clipboard.
copied_scores() {
    # Through XWayland the Russian layout is active: the key C/С.
    if [ "$mode" = xwayland ]; then chord ctrl Cyrillic_es; else chord ctrl c; fi
    local got=
    for _ in $(seq 100); do
        got=$(wl-paste --no-newline 2>/dev/null) || true
        [ "$got" = "$scores" ] && { echo "Ctrl+C: the scores 8, 10, 3 on the clipboard"; return 0; }
        sleep 0.05
    done
    fail "Ctrl+C in the results: the clipboard holds '$got', not the scores 8, 10, 3 (a key answered what it was not pressed for)"
}
# Every answer is 1 2; a held least choice that repeats answers the next
# item's most with 2, and the scores are no longer 8, 10, 3.
answer_items() {
    local held=$1 count=$2
    for _ in $(seq "$held"); do
        key 1
        hold 2
    done
    for _ in $(seq $((count - held))); do key 1 2; done
}

wait_toplevel "$main_window"
wait_focused "$main_window"
hold Return
wait_focused "$instruction"
# Had Esc or the held Enter closed the instruction, the 1 would answer item 1.
key Escape 1
hold Return
wait_gone "$instruction"
wait_focused "$main_window"
echo "held Enter: the instruction opened, Esc left it open, a held Enter in it showed item 1"

# Item 1's prompt as it is; a digit in the open menu must leave it so.
read -r x y w h <<<"$(window_of "$main_window")"
screen="$x,$y ${w}x$h"
before=$(region_sum "$screen")
in_menu Тест -k 1 -k Escape -k Escape
for _ in $(seq 100); do [ "$(region_sum "$screen")" = "$before" ] && break; sleep 0.05; done
[ "$(region_sum "$screen")" = "$before" ] ||
    fail "after the menu «Тест», 1, Esc, Esc the main window is not as before: the digit acted in the menu"
echo "the menu «Тест» opened; 1 typed in it answered nothing"
answer_items 4 30
wait_focused "$results"
copied_scores
key Escape
key Return
wait_gone "$results"
wait_focused "$main_window"

in_menu Файл -k Escape -k Escape
echo "the menu «Файл» opened"
# Тест > Режим администратора: the third item; then «Тест» starts item 1 at once.
in_menu Тест -k Down -k Down -k Return
key Return
answer_items 0 30
wait_focused "$results"
copied_scores
key Return
wait_gone "$results"
# The next test by itself: item 1 takes the keys at once, no instruction.
answer_items 0 30
wait_focused "$results"
copied_scores
key Return
wait_gone "$results"
wait_focused "$main_window"
echo "administrator mode: the next test started after the results"
key 1
# X clients' keys do not reach the compositor's bindings: a wtype keyboard.
[ "$mode" = xwayland ] && start_keyboard
chord alt F4
wait_program "Alt+F4 in the middle of a test"
echo "Alt+F4: the program ended, exit code 0"
