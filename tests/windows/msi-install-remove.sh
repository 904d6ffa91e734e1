#!/usr/bin/env bash
# The MSI as a school's IT department uses it, in a fresh Wine prefix: silent
# install into Program Files with a Start-menu shortcut and an entry in the
# list of programs; the installed program starts and ends by Файл > Выход; a
# newer version made from the same files replaces it; silent removal leaves
# nothing of ours in Program Files, the Start menu or the registry.
# Usage: msi-install-remove.sh MSI
set -euo pipefail
msi=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../desktop/session.sh"
export WINEPREFIX=$work/wineprefix
source "$here/wine-common.sh"
trap wine_cleanup EXIT
fail() { echo "$1" >&2; exit 1; }

program_dir="$WINEPREFIX/drive_c/Program Files/orientation-test"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Тест по методике Смекала-Кучера.lnk"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
product_code() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t\(.*\)\r\?$/\1/p'; }
registered() { wine reg query "$uninstall\\$1" >/dev/null 2>&1; }
msiexec() { wine msiexec "$@" || fail "msiexec $* failed with $?"; }

make_wine_prefix
code=$(product_code "$msi")
[ -n "$code" ] || fail "no ProductCode in $msi"

msiexec /i "$msi" /qn
[ -f "$program_dir/orientation-test.exe" ] || fail "not installed into $program_dir"
[ -f "$program_dir/platforms/qwindows.dll" ] || fail "the platform plugin is not installed"
[ -f "$shortcut" ] || fail "no Start-menu shortcut: $shortcut"
registered "$code" || fail "no entry $code in the list of programs"
wine reg query "$uninstall\\$code" /v UninstallString >/dev/null 2>&1 ||
    fail "the entry $code has no uninstall command"

start_display
start_window_manager
start_session wine "$program_dir/orientation-test.exe"
wait_window '^Тест по методике Смекала-Кучера$'
key alt                               # Файл > Выход
sleep 0.2
key Return
sleep 0.2
key Return
wait_program

# The same files as a newer version: it replaces the installed one.
newer=$work/newer.msi
cp "$msi" "$newer"
msibuild "$newer" -q "UPDATE Property SET Value = '99.0.0' WHERE Property = 'ProductVersion'"
msibuild "$newer" -q "UPDATE Property SET Value = '{00000000-0000-4000-8000-000000000099}' WHERE Property = 'ProductCode'"
msiexec /i "$newer" /qn
registered '{00000000-0000-4000-8000-000000000099}' || fail "the newer version is not registered"
! registered "$code" || fail "the older version is still registered after the newer one was installed"
[ -f "$program_dir/orientation-test.exe" ] || fail "the newer version left no program"

msiexec /x "$newer" /qn
wineserver --wait
[ ! -e "$program_dir" ] || fail "left in Program Files: $(find "$program_dir")"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left"
! registered '{00000000-0000-4000-8000-000000000099}' || fail "the entry is left in the list of programs"
! wine reg query 'HKLM\Software\orientation-test' >/dev/null 2>&1 || fail "our registry key is left"
