#!/usr/bin/env bash
# Wine prefixes made from the same shared layers (wine-common.sh) are the
# Windows their settings say and apart from each other: a prefix is set to
# this build's Windows version with the crash dialog off; what one writes (a
# file, a registry value, a file of the layers it removes) goes to its own
# changes, never into the shared layers; a second prefix made beside it, and
# one made after it has ended, have none of it; its changes go when it ends.
# The base's copies of Wine's DLLs are the Wine root's own files.
# Usage: prefix-layers.sh (inside the Wine root: in-wine-root.sh)
set -euo pipefail
source "$(dirname "$0")/fresh-prefix.sh"
first=$work/wineprefix second=$work/second

# The shared layers' files this test writes or removes, as they were.
shared_state() {
    local dir
    for dir in "${prefix_layers[@]}"; do
        for file in user.reg system.reg drive_c/windows/win.ini; do
            [ ! -f "$dir/$file" ] || sha256sum "$dir/$file"
        done
        [ ! -e "$dir/drive_c/probe.txt" ] || echo "$dir/drive_c/probe.txt"
    done
}

make_wine_prefix
# The Windows a program asks the registry for: 7 SP1 (win7), else Wine's default.
product=$(saved_value system.reg 'Software\\Microsoft\\Windows NT\\CurrentVersion' ProductName)
case ${WINE_WINDOWS_VERSION:-} in
win7) [ "$product" = 'Microsoft Windows 7' ] ;;
'') [[ $product == 'Windows 10 '* ]] ;;
*) fail "no Windows known here for WINE_WINDOWS_VERSION '$WINE_WINDOWS_VERSION'" ;;
esac || fail "the prefix is '$product', not the Windows of WINE_WINDOWS_VERSION '${WINE_WINDOWS_VERSION:-}'"
[ "$(saved_value user.reg 'Software\\Wine\\WineDbg' ShowCrashDialog)" = 0 ] ||
    fail "the prefix shows Wine's crash dialog"
[ -f "$first/drive_c/windows/win.ini" ] || fail "no win.ini in the new prefix"
# The base's bulk, Wine's DLLs, is the Wine root's own files, not copies.
own=$(find "${prefix_layers[1]}" -type f -links 1 -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1048576) }')
[ "$own" -lt 200 ] || fail "the base layer holds $own MB of its own, not hard links to Wine's files:
$(find "${prefix_layers[1]}" -type f -links 1 -size +1M | head -n 5)"
before=$(shared_state)

echo probe >"$first/drive_c/probe.txt"
rm "$first/drive_c/windows/win.ini"
DISPLAY= wine reg add 'HKCU\Software\LayerProbe' /v Written /t REG_SZ /d first /f >/dev/null 2>&1 ||
    fail "could not write the first prefix's registry"
wineserver --wait
[ "$(saved_value user.reg 'Software\\LayerProbe' Written)" = first ] || fail "the first prefix did not keep its value"
changes=$first.layer/changes
[ -f "$changes/drive_c/probe.txt" ] && grep -q LayerProbe "$changes/user.reg" ||
    fail "the first prefix's file and value are not in its own changes: $(cd "$changes" && find . | head -n 20)"
[ "$before" = "$(shared_state)" ] || fail "writing to a prefix changed the shared layers:
$(diff <(echo "$before") <(shared_state))"

# Another prefix from the same layers while the first one is still mounted.
export WINEPREFIX=$second
make_wine_prefix
[ ! -e "$second/drive_c/probe.txt" ] || fail "the second prefix has the first one's file"
[ -f "$second/drive_c/windows/win.ini" ] || fail "the second prefix lacks the file the first one removed"
grep -q LayerProbe "$second/user.reg" && fail "the second prefix has the first one's registry value"
DISPLAY= wine reg add 'HKCU\Software\LayerProbe' /v Written /t REG_SZ /d second /f >/dev/null 2>&1 ||
    fail "could not write the second prefix's registry"
wineserver --wait
[ "$(saved_value user.reg 'Software\\LayerProbe' Written)" = second ] || fail "the second prefix did not keep its value"
export WINEPREFIX=$first
[ "$(saved_value user.reg 'Software\\LayerProbe' Written)" = first ] ||
    fail "the second prefix's value reached the first: $(saved_value user.reg 'Software\\LayerProbe' Written)"

# The first one ends as a test does; one made afresh in its place has nothing of it.
wineserver -k 2>/dev/null || true
wineserver --wait
unmount_prefix "$first"
rm -rf "$first" "$first.layer"
make_wine_prefix
[ ! -e "$first/drive_c/probe.txt" ] && [ -f "$first/drive_c/windows/win.ini" ] &&
    ! grep -q LayerProbe "$first/user.reg" || fail "a prefix made after one ended has what that one wrote"
[ "$before" = "$(shared_state)" ] || fail "the shared layers changed"
echo "two prefixes from the same layers: each with its own changes, the shared layers as they were"
