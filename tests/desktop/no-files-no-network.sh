#!/usr/bin/env bash
# Runs the program through a whole test on a real X display, under strace, and
# fails if it opens any file for writing, creates, removes or renames any file
# or directory, opens a network socket, or connects to a local socket other
# than the display's and the session bus's. The result dialog's Ctrl+C copies
# the scores the answers give.
# Usage: no-files-no-network.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
command -v strace >/dev/null || { echo "missing tool: strace (run scripts/setup.sh --tests)" >&2; exit 1; }
work=$(mktemp -d)
source "$(dirname "$0")/session.sh"

start_display
start_window_manager
# The scores too: a program that writes nothing still has to count.
shown() { [ "$1" != results ] || check_copied_scores; }
log=$work/strace.log
start_session strace -f -qq -o "$log" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,socket,connect,bind \
    "$program"
take_whole_test
wait_program

bus=$(sed -n 's/^unix:\(path\|abstract\)=\([^,]*\).*/\2/p' "$work/bus")
# Qt asks for the runtime directory with mkdir; one that exists is not created.
bad=$(grep -E '(open|openat|openat2)\(.*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)|^[0-9]+ +(creat|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate)\(' "$log" |
      grep -v -E '^[0-9]+ +mkdir(at)?\(.*= -1 EEXIST' || true)
bad+=$(grep -E '^[0-9]+ +socket\(' "$log" | grep -v 'socket(AF_UNIX' || true)
while read -r line; do
    path=$(sed -n 's/.*sun_path=@\?"\([^"]*\)".*/\1/p' <<<"$line")
    case "$path" in
        /tmp/.X11-unix/X"$display") ;;
        "$bus") ;;
        *) bad+=$'\n'"$line" ;;
    esac
done < <(grep -E '^[0-9]+ +connect\(' "$log" || true)

echo "display :$display, session bus $bus"
echo "calls traced: $(wc -l <"$log"); connections:"
grep -E '^[0-9]+ +connect\(' "$log" | sed 's/^/  /' || true
if [ -n "${bad//[$'\n ']/}" ]; then
    echo "the program wrote, created or connected where it must not:" >&2
    echo "$bad" >&2
    exit 1
fi
echo "no file written or created, no network socket"
