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
wait_centred '^Тест по методике Смекала-Кучера$'
key Return
wait_centred '^Инструкция$'
key Return
wait_gone '^Инструкция$'
for _ in $(seq 30); do key 1 2; done
wait_centred '^Результаты теста$'
key Return
wait_gone '^Результаты теста$'
key alt Right Return Down Return # Тест > Показать инструкцию
wait_centred '^Инструкция$'
key Return
wait_gone '^Инструкция$'
key alt Return Return # Файл > Выход
wait_program
