#!/usr/bin/env bash
# A release holds the Debian sources of what its programs link in, as its
# build-info names them: in both its Qt-Sources and its
# Qt-Translations-Sources, one source package for each of x64, x86 and the
# portable Linux program (linux, the same source as x64), its .dsc first;
# each named file in the release with that SHA-256; each .dsc passing
# scripts/check-dsc.sh, its files the very ones the build-info lists.
# Usage: release-has-sources.sh DIST
set -euo pipefail
dist=$1
check_dsc=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-dsc.sh
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

buildinfos=("$dist"/orientation-test-*.buildinfo)
[[ ${#buildinfos[@]} -eq 1 && -f ${buildinfos[0]} ]] ||
    { echo "FAIL: not one orientation-test-*.buildinfo in $dist" >&2; exit 1; }
buildinfo=${buildinfos[0]}

# Each entry as "SECTION ARCH NAME VERSION", its files' lines after it.
entries=$(awk '
    /^(Qt-Sources|Qt-Translations-Sources):$/ { section = substr($0, 1, length($0) - 1); next }
    /^[^ ]/ { section = "" }
    section != "" && /^ [^ ]/ { sub(/:$/, "", $1); print section, $1, $2, $3; next }
    section != "" && /^  [^ ]/ { print "file", $1, $2, $3 }' "$buildinfo")

for section in Qt-Sources Qt-Translations-Sources; do
    for arch in x64 x86 linux; do
        count=$(grep -c "^$section $arch " <<<"$entries" || true)
        [ "$count" -eq 1 ] || fail "$buildinfo: $count entries for $arch in $section instead of one"
    done
done

# check ENTRY LISTED: the entry's files in the release as listed, its .dsc
# naming exactly them.
check() {
    local listed=$2 section arch name version dsc sum file checked
    read -r section arch name version <<<"$1"
    [ -n "$listed" ] || { fail "$1: no files listed"; return; }
    dsc=${name}_${version#*:}.dsc
    [ "$(head -n 1 <<<"$listed" | cut -d " " -f 2)" = "$dsc" ] || fail "$1: the first file listed is not $dsc"
    local missing=
    while read -r sum file state; do
        if [ "$state" = missing ]; then
            # Only a release made with RELEASE_SOURCES_MAY_BE_MISSING=1 from a
            # partial archive says so, and that file must then be absent.
            [ "${RELEASE_SOURCES_MAY_BE_MISSING:-}" = 1 ] || fail "$1: $file is missing from the release"
            [ ! -e "$dist/$file" ] || fail "$1: $file is listed as missing but is in the release"
            missing=1
        elif [ ! -f "$dist/$file" ]; then
            fail "$1: $file is not in the release"
        elif [ "$(sha256sum <"$dist/$file" | cut -d " " -f 1)" != "$sum" ]; then
            fail "$1: $file in the release is not the one the build-info names"
        fi
    done <<<"$listed"
    [ -f "$dist/$dsc" ] || return 0
    if [ -n "$missing" ]; then
        # The files listed are those the .dsc names, with its sums.
        checked=$(head -n 1 <<<"$listed" | cut -d " " -f 1-2
            bash "$check_dsc" --names "$dist/$dsc")
        [ "$checked" = "$(cut -d " " -f 1-2 <<<"$listed")" ] ||
            fail "$1: the build-info lists"$'\n'"$listed"$'\n'"but $dsc names"$'\n'"$checked"
        return 0
    fi
    if ! checked=$(bash "$check_dsc" "$dist/$dsc" 2>&1); then
        fail "$1: $checked"
    elif [ "$checked" != "$listed" ]; then
        fail "$1: the build-info lists"$'\n'"$listed"$'\n'"but $dsc has"$'\n'"$checked"
    fi
}

entry="" listed=""
while read -r kind rest; do
    if [ -z "$kind" ]; then
        continue
    elif [ "$kind" = file ]; then
        listed+=${listed:+$'\n'}$rest
    else
        [ -z "$entry" ] || check "$entry" "$listed"
        entry="$kind $rest" listed=""
    fi
done <<<"$entries"
[ -z "$entry" ] || check "$entry" "$listed"

[ "$failures" -eq 0 ] || exit 1
echo "$dist: the Debian sources of the Qts and of their Russian texts, each as its .dsc has it"
