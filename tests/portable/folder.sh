#!/usr/bin/env bash
# What the portable tarball holds: one folder, named as the tarball, and in
# it exactly the program (an executable file), licenses/ (LICENSES.txt and the
# texts, in folders of their own or not, none a link or executable), the icon (a 256 px PNG) and the desktop entry, valid,
# which starts orientation-test with that icon. What the program links to:
# system-libraries.sh.
# Usage: folder.sh PACKAGE NAME
set -euo pipefail
package=$1 name=$2
fail() { echo "$1" >&2; exit 1; }
command -v desktop-file-validate >/dev/null || fail "missing tool: desktop-file-validate (run scripts/setup.sh --tests)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xJf "$package" -C "$work"
[ "$(ls -A "$work")" = "$name" ] || fail "the tarball holds, beside or instead of the folder $name: $(ls -A "$work" | paste -sd ' ')"
folder=$work/$name

# Each name with its type (d folder, f file, l link...) and permissions.
held=$(cd "$folder" && find . -mindepth 1 -not -path './licenses/*' -printf '%y %m %P\n' | sort)
expected='d 755 licenses
f 644 ru.orientest.OrientationTest.desktop
f 644 ru.orientest.OrientationTest.png
f 755 orientation-test'
[ "$held" = "$expected" ] || fail "the folder $name holds:"$'\n'"$held"$'\n'"not:"$'\n'"$expected"
others=$(cd "$folder/licenses" && find . -mindepth 1 \( -type f -perm /111 -o -not -type f -not -type d \) -printf '%y %m %P\n')
[ -z "$others" ] || fail "licenses/ holds more than texts and their folders:"$'\n'"$others"
[ -s "$folder/licenses/LICENSES.txt" ] || fail "no licenses/LICENSES.txt"
echo "$name/: the program, the icon, the desktop entry and licenses/ ($(ls "$folder/licenses" | paste -sd ' '))"

[ "$(head -c 4 "$folder/orientation-test" | od -An -c | tr -d ' ')" = '177ELF' ] ||
    fail "orientation-test is not a program (no ELF header)"
# A PNG's size is in its header, after the signature and the IHDR's length and type.
icon=$folder/ru.orientest.OrientationTest.png
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the icon is not a PNG"
[ "$(od -An -tu1 -j 16 -N 8 "$icon" | tr -s ' ' | sed 's/^ //')" = '0 0 1 0 0 0 1 0' ] ||
    fail "the icon is not 256x256 px"

entry=$folder/ru.orientest.OrientationTest.desktop
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate refuses the desktop entry:"$'\n'"$validation"
[ -z "$validation" ] || fail "desktop-file-validate warns of the desktop entry:"$'\n'"$validation"
grep -qx 'Exec=orientation-test' "$entry" || fail "the desktop entry does not start orientation-test: $(grep '^Exec=' "$entry")"
grep -qx 'Icon=ru.orientest.OrientationTest' "$entry" || fail "the desktop entry's icon is not the folder's: $(grep '^Icon=' "$entry")"
echo "the desktop entry is valid, starts orientation-test with the icon ru.orientest.OrientationTest"
