#!/usr/bin/env bash
# The portable folder from the ZIP, as a psychologist unpacks it: nothing in it
# but the program (Qt's Russian texts built in), its DLLs and plugins and the
# licences; every DLL any of its binaries imports is in it or is Windows' own.
# Under Wine
# on an X display the whole test is taken with real keys, Enter held down at
# the start and each dialog closed by one Enter, then a second test begun; the
# program ends with 0 and the folder is unchanged afterwards.
# Usage: zip-whole-test.sh ZIP SYSTEM-DLL-LIST OBJDUMP WINDRES
set -euo pipefail
zip=$1 system_dlls=$2 objdump=$3 windres=$4
source "$(dirname "$0")/fresh-prefix.sh"

mkdir "$work/usb"
unzip -q "$zip" -d "$work/usb"
name=$(basename "$zip" .zip)
folder=$work/usb/$name
[ "$(ls "$work/usb")" = "$name" ] || fail "the ZIP holds more than the folder $name: $(ls "$work/usb")"

# Nothing else in the folder.
check_program_folder "$folder"

grep -q 'Subsystem.*(Windows GUI)' <<<"$("$objdump" -p "$folder/orientation-test.exe")" ||
    fail "orientation-test.exe is not a GUI program: it would open a console window"
# Its icon and Russian version information, as Explorer shows them.
resources=$("$windres" -i "$folder/orientation-test.exe" -O rc)
grep -q '"IDI_ICON1" 14 /\* RT_GROUP_ICON' <<<"$resources" || fail "orientation-test.exe has no icon"
# "Тест по методике Смекала-Кучера" as windres writes it.
grep -qF 'VALUE "ProductName", L"\x0422\x0435\x0441\x0442 \x043f\x043e' <<<"$resources" ||
    fail "orientation-test.exe has no Russian product name"
grep -q 'VALUE "ProductVersion", "[0-9]' <<<"$resources" || fail "orientation-test.exe has no version"

shipped=$(cd "$folder" && find . -maxdepth 1 -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')
system=$(grep -v '^#' "$system_dlls" | tr 'A-Z' 'a-z')
while IFS= read -r binary; do
    if grep -q '\.debug_' <<<"$("$objdump" -h "$binary")"; then
        fail "not stripped: ${binary#"$folder"/}"
    fi
    for dll in $("$objdump" -p "$binary" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'); do
        grep -qxF "$dll" <<<"$shipped" || grep -qxF "$dll" <<<"$system" || [[ $dll == api-ms-win-* ]] ||
            fail "${binary#"$folder"/} imports $dll, which is neither in the folder nor Windows' own"
    done
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \))

snapshot() { (cd "$folder" && find . -printf '%y %p\n' | sort && find . -type f -exec sha256sum {} + | sort); }
snapshot >"$work/before"

make_wine_prefix
start_display
start_window_manager
# WINE_SCREENSHOTS=DIR keeps a picture of each screen, to look at.
if [ -n "${WINE_SCREENSHOTS:-}" ]; then
    shown() { sleep 0.5; import -window root "$WINE_SCREENSHOTS/$1.png"; }
fi
start_session wine "$folder/orientation-test.exe"
wait_window "$main_window"
wait_focused "$main_window"
step start
# A held Enter opens the instruction once; its repeats (the display repeats a
# key held down, as a keyboard does) leave it open.
xdotool keydown Return
wait_focused '^Инструкция$'
sleep 1.5                             # held as long as a slow hand holds it
xdotool keyup Return
xdotool search --onlyvisible --name '^Инструкция$' >/dev/null ||
    fail "a held Enter closed the instruction it opened"
step instruction
# Each dialog closes at the first press of Enter, the results too.
close_by_enter '^Инструкция$'
step item
answer_every_item
step results
close_by_enter '^Результаты теста$'
# "Тест" again, by Enter: the instruction of a second test.
key Return
wait_focused '^Инструкция$'
close_by_enter '^Инструкция$'
leave_by_menu
wait_program
wineserver --wait

snapshot >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the program changed its own folder"
