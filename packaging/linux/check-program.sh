#!/usr/bin/env bash
# Whether a Linux program runs on every desktop the portable build is for: it
# needs no shared library but those of LIST (packaging/linux/system-libraries.txt),
# no glibc symbol newer than MAX_GLIBC, no libstdc++ at all (no GLIBCXX_ or
# CXXABI_ version), and has no RPATH or RUNPATH. Prints the newest glibc
# version it needs and what needs it; each fault on a line of its own.
# Usage: check-program.sh PROGRAM LIST MAX_GLIBC
set -euo pipefail
program=$1 list=$2 max=$3
command -v readelf >/dev/null || { echo "check-program: no readelf (binutils)" >&2; exit 2; }
dynamic=$(LC_ALL=C readelf --dynamic --wide "$program") || { echo "check-program: readelf cannot read $program" >&2; exit 2; }
symbols=$(LC_ALL=C readelf --dyn-syms --wide "$program")
faults=()
needed=$(sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' <<<"$dynamic")
[ -n "$needed" ] || faults+=("no NEEDED entry read: not a dynamic program, or readelf's layout unknown")
for lib in $needed; do
    grep -qxF "$lib" <(grep -v '^#' "$list") || faults+=("needs $lib, which is not in $list")
done
grep -qE '\((RPATH|RUNPATH)\)' <<<"$dynamic" && faults+=("has an RPATH or RUNPATH: $(grep -E '\((RPATH|RUNPATH)\)' <<<"$dynamic" | sed 's/.*\[//; s/\]$//')")
# An undefined symbol's version (name@VERSION (n)), as readelf prints it.
versions=$(awk '$7 == "UND" && $8 ~ /@/ { split($8, v, "@"); sub(/ \(.*/, "", v[2]); print v[2], v[1] }' <<<"$symbols" | sort -u)
cxx=$(grep -E '^(GLIBCXX|CXXABI)_' <<<"$versions" || true)
[ -z "$cxx" ] || faults+=("needs libstdc++: $(cut -d' ' -f2 <<<"$cxx" | head -n 3 | paste -sd' ')…")
newest=$(sed -n 's/^GLIBC_\([0-9.]*\) .*/\1/p' <<<"$versions" | sort -V | tail -n 1)
if [ -n "$newest" ]; then
    echo "newest glibc version needed: $newest ($(grep "^GLIBC_$newest " <<<"$versions" | cut -d' ' -f2 | paste -sd' '))"
    if [ "$(printf '%s\n' "$newest" "$max" | sort -V | tail -n 1)" != "$max" ]; then
        faults+=("needs glibc $newest, newer than $max: $(grep "^GLIBC_$newest " <<<"$versions" | cut -d' ' -f2 | paste -sd' ')")
    fi
fi
if [ ${#faults[@]} -gt 0 ]; then
    for fault in "${faults[@]}"; do echo "${program##*/}: $fault" >&2; done
    exit 1
fi
echo "${program##*/}: needs only $(paste -sd' ' <<<"$needed")"
