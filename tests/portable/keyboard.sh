#!/usr/bin/env bash
# The keys with the Russian layout active (ru,us, as a Russian desktop sets
# it): the digits of the top row answer items 1 to 15, those of the keypad
# (NumLock on) items 16 to 30, Ctrl+С copies the scores, Alt+Ф opens the menu
# "Файл", whose Enter ends the program with 0. The program finds the system's
# keyboard data: nothing on its stderr about XKB.
# Usage (in a root, by unpacked.sh): keyboard.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/screens.sh"

start_display
start_window_manager
setxkbmap -layout ru,us
grep -q '^layout: *ru,us$' <<<"$(setxkbmap -query)" || fail "the Russian layout is not set: $(setxkbmap -query)"
# A keypad digit is a digit with NumLock on.
key Num_Lock
grep -q 'Num Lock: *on' <<<"$(xset q)" || fail "NumLock did not come on"
# The keypad's keys by their keycodes, as a hand presses them: asked for KP_1,
# Debian 11's xdotool adds a Shift (the keypad's second level), which with
# NumLock on gives KP_End.
# awk reads the whole keymap: one that stopped at the key would leave xmodmap
# writing into a closed pipe (SIGPIPE, the test's end under pipefail).
keypad() { xmodmap -pke | awk -v sym="$1" '!found { for (i = 4; i <= NF; i++) if ($i == sym) { found = $2 } } END { print found }'; }
kp1=$(keypad KP_1) kp2=$(keypad KP_2)
[ -n "$kp1" ] && [ -n "$kp2" ] || fail "no keypad keys in the keymap"

start_session "$program"
wait_window "$main_window"
wait_focused "$main_window"
key Return
wait_focused '^Инструкция$'
close_by_enter '^Инструкция$'
for _ in $(seq 15); do key 1 2; done
for _ in $(seq 15); do key "$kp1" "$kp2"; done
wait_focused '^Результаты теста$'
# The key C/С, as Ctrl+С is pressed with the Russian layout.
check_copied_scores ctrl+Cyrillic_es
close_by_enter '^Результаты теста$'
key alt+Cyrillic_ef
wait_menu
key Return
wait_program
xkb=$(grep -i 'xkb' "$work/session.log" || true)
[ -z "$xkb" ] || fail "the program's stderr speaks of XKB:"$'\n'"$xkb"
echo "Russian layout: top-row and keypad digits answered, Ctrl+С copied the scores, Alt+Ф opened «Файл»"
