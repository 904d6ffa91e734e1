# Sourced by the tests of the ZIP and the MSI: a scratch folder ($work) with a
# fresh Wine prefix in it, the display and key helpers of the desktop tests,
# and the end of everything started when the test ends.
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/session.sh"
export WINEPREFIX=$work/wineprefix
source "$(dirname "${BASH_SOURCE[0]}")/wine-common.sh"
trap wine_cleanup EXIT
fail() { echo "$1" >&2; exit 1; }

# Fails unless folder $1 holds what the program's folder holds: the one
# program file (Qt, its plugins and Russian texts, the compiler's runtime
# linked in) and the licences, each of those there, nothing else.
check_program_folder() {
    local unexpected f
    unexpected=$(cd "$1" && find . -type f | sed 's|^\./||' |
        grep -Ev '^(orientation-test\.exe|licenses/.+)$' || true)
    [ -z "$unexpected" ] || fail "files that the folder should not have: $unexpected"
    for f in orientation-test.exe licenses/GPL-3.0.txt licenses/LICENSES.txt licenses/qt/LGPL-3.0-only.txt \
             licenses/gcc-runtime.txt licenses/mingw-w64-runtime.txt; do
        [ -f "$1/$f" ] || fail "missing from the folder: $f"
    done
    [ "$(cd "$1" && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | tr '\n' ' ')" = "licenses " ] ||
        fail "the folder's folders are not just licenses: $(ls "$1")"
}

# msi_places MSI: where the tests of the MSI look for what it installs
# (program_dir, the Start-menu shortcuts) and lists (uninstall, in the
# registry view $view), as the Windows of the prefix, its user $USER, has them.
msi_places() {
    # The shortcut of a per-machine install: in the common Start menu on
    # Windows; Wine (8 and 10 alike) puts it in the user's.
    local shortcut_name='Start Menu/Programs/Тест по методике Смекала-Кучера.lnk'
    shortcuts=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/$shortcut_name"
               "$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Microsoft/Windows/$shortcut_name")
    uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    # The platform the MSI is for (x64, Intel), which its summary names, and
    # the registry view its entries are in: `wine reg` is the 32-bit one where
    # Wine has its 32-bit half, and a 32-bit program's HKLM\Software is
    # another key.
    platform=$(msiinfo suminfo "$1" | sed -n 's/^Template: \([^;]*\);.*/\1/p')
    view=/reg:32 program_files="Program Files (x86)"
    [ "$platform" = x64 ] && view=/reg:64 program_files="Program Files"
    program_dir="$WINEPREFIX/drive_c/$program_files/orientation-test"
}
# msi_property MSI NAME: the value of a property of the MSI. msiinfo export
# puts a table's binary cells (the Icon table's files) in the current folder:
# it runs in the test's scratch folder, never in the clone.
msi_property() {
    local msi
    msi=$(realpath "$1")
    (cd "$work" && msiinfo export "$msi" Property) | tr -d '\r' | sed -n "s/^$2\t//p"
}
product_code() { msi_property "$1" ProductCode; }
reg_query() { wine reg query "$@" "$view" >/dev/null 2>&1; }
msiexec() { wine msiexec "$@" || fail "msiexec $* failed with $?"; }
