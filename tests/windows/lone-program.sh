#!/usr/bin/env bash
# The program file alone, as a user gets it who runs it from the ZIP opened in
# Explorer (Windows copies it out by itself into a temporary folder) or copies
# only it to the desktop: orientation-test.exe, nothing else, in a folder of
# a fresh prefix with nothing of Qt or of the compiler's runtime anywhere in
# it, started from another working folder. The whole test is taken there by
# keys and the program ends with 0, the folder as it was.
#   empty     a new folder, C:\lone, in Wine's default Windows
#   cyrillic  the desktop of a Russian Windows whose user is named in Cyrillic,
#             in a folder with a space: C:\users\Пользователь\Рабочий стол\тест 1
# Usage: lone-program.sh ZIP empty|cyrillic
set -euo pipefail
zip=$1 place=$2
source "$(dirname "$0")/fresh-prefix.sh"

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
program=$work/unpacked/$(basename "$zip" .zip)/orientation-test.exe
[ -f "$program" ] || fail "no orientation-test.exe in $zip"

case $place in
empty)
    make_wine_prefix
    folder=$WINEPREFIX/drive_c/lone
    ;;
cyrillic)
    russian_windows
    make_wine_prefix set_system_dpi 96
    check_russian_windows 96
    folder="$WINEPREFIX/drive_c/users/$USER/Рабочий стол/тест 1"
    ;;
*) fail "unknown place '$place' (empty or cyrillic)" ;;
esac
# What the program would otherwise need beside it must be nowhere: a prefix
# that had it on its path would let a program that is not whole run.
found=$(find "$WINEPREFIX/" \( -iname 'qt[56]*.dll' -o -iname 'qwindows*.dll' -o -iname 'libstdc++*.dll' \
    -o -iname 'libgcc_s*.dll' -o -iname 'libwinpthread*.dll' \) -print)
[ -z "$found" ] || fail "the prefix has DLLs of Qt or of the compiler's runtime: $found"
[ ! -e "$folder" ] || fail "$folder is there before the program"
mkdir -p "$folder"
cp "$program" "$folder/"
[ "$(ls -A "$folder")" = orientation-test.exe ] || fail "the folder holds more than the program: $(ls -A "$folder")"

start_display
start_window_manager
# Started from elsewhere, as Explorer starts it: the working folder is not
# the program's.
cd "$work"
start_session wine "$folder/orientation-test.exe"
take_whole_test
wait_program
wineserver --wait
[ "$(ls -A "$folder")" = orientation-test.exe ] || fail "the program wrote beside itself: $(ls -A "$folder")"
echo "the program alone in '${folder#"$WINEPREFIX"/}': a whole test, exit code 0"
