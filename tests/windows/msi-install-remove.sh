#!/usr/bin/env bash
# The MSI as a school's IT department uses it, in a fresh Wine prefix: silent
# install into Program Files (the program's folder, as the ZIP has it) with a
# Start-menu shortcut and an entry in the list of programs; the installed
# program starts and ends by Файл > Выход; a newer version made from the same
# files replaces it; silent removal leaves
# nothing of ours in Program Files, the Start menu or the registry. With a
# DPI, all that on a Russian Windows at that system DPI (wine-common.sh).
# Usage: msi-install-remove.sh MSI [DPI]
set -euo pipefail
msi=$1 dpi=${2:-}
USER=${USER:-$(id -un)}
source "$(dirname "$0")/fresh-prefix.sh"
[ -z "$dpi" ] || russian_windows

msi_places "$msi"
registered() { reg_query "$uninstall\\$1"; }

if [ -n "$dpi" ]; then
    make_wine_prefix set_system_dpi "$dpi"
    check_russian_windows "$dpi"
else
    make_wine_prefix
fi
# One display for everything of this Wine session, the installer's windows too.
start_display
start_window_manager
code=$(product_code "$msi")
[ -n "$code" ] || fail "no ProductCode in $msi"

msiexec /i "$msi" /qn
[ -f "$program_dir/orientation-test.exe" ] || fail "not installed into $program_dir"
check_program_folder "$program_dir"
[ -f "${shortcuts[0]}" ] || [ -f "${shortcuts[1]}" ] || fail "no Start-menu shortcut: ${shortcuts[*]}"
registered "$code" || fail "no entry $code in the list of programs"
reg_query "$uninstall\\$code" /v UninstallString ||
    fail "the entry $code has no uninstall command"

start_session wine "$program_dir/orientation-test.exe"
wait_window '^Тест по методике Смекала-Кучера$'
wait_focused '^Тест по методике Смекала-Кучера$'
leave_by_menu
wait_program

# The same files as a newer version, as the build would make it (a version, a
# product code, a package code, and the version range of what it replaces):
# it replaces the installed one.
newer=$work/newer.msi
cp "$msi" "$newer"
upgrade_code=$(msi_property "$msi" UpgradeCode)
msibuild "$newer" \
    -q "UPDATE Property SET Value = '99.0.0' WHERE Property = 'ProductVersion'" \
    -q "UPDATE Property SET Value = '{00000000-0000-4000-8000-000000000099}' WHERE Property = 'ProductCode'" \
    -q "DELETE FROM Upgrade" \
    -q "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('$upgrade_code', '99.0.0', 1, 'WIX_UPGRADE_DETECTED')" \
    -q "INSERT INTO Upgrade (UpgradeCode, VersionMin, Attributes, ActionProperty) VALUES ('$upgrade_code', '99.0.0', 2, 'WIX_DOWNGRADE_DETECTED')" \
    -s orientation-test orientation-test "$platform;1033" '{00000000-0000-4000-8000-000000000098}'
msiexec /i "$newer" /qn
registered '{00000000-0000-4000-8000-000000000099}' || fail "the newer version is not registered"
! registered "$code" || fail "the older version is still registered after the newer one was installed"
[ -f "$program_dir/orientation-test.exe" ] || fail "the newer version left no program"

msiexec /x "$newer" /qn
wineserver --wait
[ ! -e "$program_dir" ] || fail "left in Program Files: $(find "$program_dir")"
[ ! -e "${shortcuts[0]}" ] && [ ! -e "${shortcuts[1]}" ] || fail "the Start-menu shortcut is left"
! registered '{00000000-0000-4000-8000-000000000099}' || fail "the entry is left in the list of programs"
! reg_query 'HKLM\Software\orientation-test' || fail "our registry key is left"
