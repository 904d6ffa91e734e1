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
wait_centred "$main_window"
wait_focused "$main_window"
key Return
wait_centred '^Инструкция$'
wait_focused '^Инструкция$'
close_by_enter '^Инструкция$'
answer_every_item
wait_centred '^Результаты теста$'
close_by_enter '^Результаты теста$'
key alt Right Return # the menu "Тест"
wait_menu
key Down Return      # "Показать инструкцию"
wait_centred '^Инструкция$'
wait_focused '^Инструкция$'
close_by_enter '^Инструкция$'
leave_by_menu
wait_program
