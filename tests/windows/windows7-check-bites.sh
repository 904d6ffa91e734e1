#!/usr/bin/env bash
# The Windows 7 check refuses what Windows 7 cannot start: each program given,
# alone in a folder, fails the check with the reason given beside it.
# Usage: windows7-check-bites.sh OBJDUMP PROGRAM REASON [PROGRAM REASON ...]
set -euo pipefail
objdump=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
while [ $# -ge 2 ]; do
    program=$1 reason=$2
    shift 2
    rm -rf "$work/folder" && mkdir "$work/folder" && cp "$program" "$work/folder/"
    if output=$(bash "$(dirname "$0")/windows7-compatible.sh" "$work/folder" "$objdump" 2>&1); then
        echo "passed the check, though Windows 7 cannot start it: $(basename "$program")" >&2
        status=1
    elif ! grep -qF "$reason" <<<"$output"; then
        echo "$(basename "$program") failed the check, but not for \"$reason\":" >&2
        echo "$output" >&2
        status=1
    else
        echo "$(basename "$program"): refused, $(head -n 1 <<<"$output")"
    fi
done
exit $status
