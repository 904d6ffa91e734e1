#!/usr/bin/env bash
# The README's steps for a menu entry of the portable program, followed by a
# plain user who unpacked it into a folder named in Cyrillic with a space:
# each command as README.md shows it, run in the unpacked folder; the entry
# it makes is valid, names the program and the icon by their real paths, and
# started as a desktop starts it (gio launch) it runs the program from there.
# Usage (in a root, as root, by unpacked.sh): menu-entry.sh PROGRAM
set -euo pipefail
here=$(dirname "$(realpath "$0")")
fail() { echo "$1" >&2; exit 1; }
# The README's lines, to the character.
commands='mkdir -p ~/.local/share/applications
sed -e "s|^Exec=.*|Exec=\"$PWD/orientation-test\"|" -e "s|^Icon=.*|Icon=$PWD/ru.orientest.OrientationTest.png|" ru.orientest.OrientationTest.desktop >~/.local/share/applications/ru.orientest.OrientationTest.desktop'

if [ "${1:-}" != --as-user ]; then
    while IFS= read -r line; do
        # Through the environment: awk -v would take the backslashes as escapes.
        line=$line awk '{ sub(/^[ \t]+/, "") } $0 == ENVIRON["line"] { found = 1 } END { exit !found }' "$here/../../README.md" ||
            fail "README.md does not show the command: $line"
    done <<<"$commands"
    useradd --create-home --shell /bin/bash user
    # The user's copy of what was downloaded; the tests' folder, read through /root.
    install -m 644 /root/package.tar.xz /tmp/package.tar.xz
    chmod o+x /root
    exec runuser -u user -- env -i PATH="$PATH" HOME=/home/user LANG=C.UTF-8 bash "$0" --as-user "$(basename "$(dirname "$1")")"
fi
name=$2
work=$(mktemp -d)
source "$here/screens.sh"
downloads="$HOME/Загрузки/мои программы"
mkdir -p "$downloads"
tar -xJf /tmp/package.tar.xz -C "$downloads"
folder=$downloads/$name
(cd "$folder" && bash -euo pipefail -c "$commands")

entry=$HOME/.local/share/applications/ru.orientest.OrientationTest.desktop
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the menu entry:"$'\n'"$validation"
[ -z "$validation" ] || fail "desktop-file-validate warns of the menu entry:"$'\n'"$validation"
grep -qxF "Exec=\"$folder/orientation-test\"" "$entry" || fail "the menu entry's $(grep '^Exec=' "$entry") is not the program"
grep -qxF "Icon=$folder/ru.orientest.OrientationTest.png" "$entry" || fail "the menu entry's $(grep '^Icon=' "$entry") is not the icon"
echo "the menu entry in $entry is valid, its Exec and Icon the folder's"

start_display
start_window_manager
# gio launch hands the program on and ends; the session's bus stays for it.
start_session bash -c 'gio launch "$0" && exec tail -f /dev/null' "$entry"
wait_window "$main_window"
pid=$(window_pid "$main_window")
[ "$(readlink "/proc/$pid/exe")" = "$folder/orientation-test" ] ||
    fail "the window is not of the folder's program but of $(readlink "/proc/$pid/exe")"
wait_focused "$main_window"
leave_by_menu
# Its parent, gio, has gone: it ends as a zombie nobody reaps here.
ended() { [ ! -e "/proc/$pid" ] || grep -q '^State:.*zombie' "/proc/$pid/status" 2>/dev/null; }
for _ in $(seq 200); do ended && break; sleep 0.1; done
ended || fail "the program did not end after Файл > Выход"
echo "gio launch of the menu entry started $folder/orientation-test as $(id -un); Файл > Выход ended it"
