#!/usr/bin/env bash
# On a real window manager (openbox), the main window and both dialogs come up
# centred on the screen with the frame the window manager draws around them,
# on their first showing as on later ones.
# Usage: centred-with-frame.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/openbox.sh"

start_display
start_window_manager
start_session "$program"
main='^Тест по методике Смекала-Кучера$'
wait_centred "$main"
wait_focused "$main"
key Return
wait_centred '^Инструкция$'
wait_focused '^Инструкция$'
key Return
wait_gone '^Инструкция$'
wait_focused "$main"
for _ in $(seq 30); do key 1 2; done
wait_centred '^Результаты теста$'
wait_focused '^Результаты теста$'
key Return
wait_gone '^Результаты теста$'
wait_focused "$main"
key alt Right Return # the menu "Тест"
wait_menu
key Down Return      # "Показать инструкцию"
wait_centred '^Инструкция$'
wait_focused '^Инструкция$'
key Return
wait_gone '^Инструкция$'
wait_focused "$main"
leave_by_menu
wait_program
