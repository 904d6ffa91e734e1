#!/usr/bin/env bash
# Checks a Debian source package against its .dsc: every file its
# Checksums-Sha256 names is beside it, of that size and SHA-256. A release
# publishes the sources of what it links only as Debian has them, byte for
# byte. Prints "SHA-256 NAME" of the .dsc and then of each of its files, in
# the .dsc's order, once all are checked: what there is to copy, and its
# record for the build-info. Fails, naming the file, at the first one missing
# or different, and prints nothing then. With --names it checks nothing and
# prints "SHA-256 NAME" of each file as the .dsc names them (not of the .dsc).
# Usage: scripts/check-dsc.sh [--names] DSC
set -euo pipefail
names_only=
[ "${1:-}" != --names ] || { names_only=1; shift; }
dsc=${1:?usage: scripts/check-dsc.sh [--names] DSC}
fail() { echo "check-dsc: $1" >&2; exit 1; }
[[ -f $dsc && -r $dsc ]] || fail "не читается $dsc"
dir=$(dirname "$dsc")

# The field's lines, each "SHA-256 SIZE NAME". A name is a plain file name,
# so that a damaged .dsc cannot point outside its folder.
entries=$(awk '
    /^Checksums-Sha256:/ { inside = 1; next }
    inside && /^[ \t]/ { print; next }
    { inside = 0 }' "$dsc")
[ -n "$entries" ] || fail "в $dsc нет файлов в поле Checksums-Sha256"
if [ -n "$names_only" ]; then
    while read -r sum _ name _; do echo "$sum $name"; done <<<"$entries"
    exit 0
fi

checked="$(sha256sum <"$dsc" | cut -d " " -f 1) ${dsc##*/}"
while read -r sum size name rest; do
    [[ $sum =~ ^[0-9a-f]{64}$ && $size =~ ^[0-9]+$ && $name =~ ^[A-Za-z0-9][A-Za-z0-9.+~_-]*$ && -z $rest ]] ||
        fail "в $dsc непонятная строка Checksums-Sha256: «$sum $size $name${rest:+ $rest}»"
    file=$dir/$name
    [ -f "$file" ] || fail "нет файла $name, названного в $dsc (ищу в $dir)"
    actual_size=$(stat -c %s "$file")
    [ "$actual_size" = "$size" ] ||
        fail "$file — $actual_size байт, а в $dsc — $size: файл не тот, что в исходниках Debian"
    actual=$(sha256sum <"$file" | cut -d " " -f 1)
    [ "$actual" = "$sum" ] ||
        fail "SHA-256 файла $file — $actual, а в $dsc — $sum: файл не тот, что в исходниках Debian"
    checked+=$'\n'"$sum $name"
done <<<"$entries"
echo "$checked"
