#!/usr/bin/env bash
# The format check fails on each kind of fault .clang-format rules out, one at
# a time, naming the file and line, and passes the same file formatted.
# Usage: check-bites.sh FORMAT_SCRIPT CLANG_FORMAT_FILE
set -euo pipefail
format=$1 style=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$style" "$work/.clang-format"
mkdir "$work/forms"
formatted='#include "Bites.h"

int Sum(const int* values, int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum;
}
'
printf '%s' "$formatted" >"$work/forms/Bites.cpp"
"$format" --check "$work" >/dev/null || fail "the formatted file is refused"

# Each fault, as a line of the file replaced: what it breaks | the line | the faulty line.
faults=(
    "indent of 2|    int sum = 0;|  int sum = 0;"
    "pointer on the name|int Sum(const int* values, int count)|int Sum(const int *values, int count)"
    "brace of a function on its line|{|"
    "line over 110 columns|    return sum;|    return sum + values[0] + values[1] + values[2] + values[3] + values[4] + values[5] + values[6] * 1000;"
)
for fault in "${faults[@]}"; do
    IFS='|' read -r what line faulty <<<"$fault"
    FAULTY=$faulty LINE=$line awk '$0 == ENVIRON["LINE"] && !done { if (ENVIRON["FAULTY"] != "") print ENVIRON["FAULTY"]; done = 1; next } { print }' \
        <<<"$formatted" >"$work/forms/Bites.cpp"
    ! cmp -s "$work/forms/Bites.cpp" <(printf '%s' "$formatted") || fail "$what: the fault was not made"
    if out=$("$format" --check "$work" 2>&1); then
        fail "$what: the check passed"
    fi
    grep -q '^forms/Bites.cpp:[0-9]*:[0-9]*: ' <<<"$out" || fail "$what: the check did not name the place: $out"
    echo "refused: $what"
done
