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
