#!/usr/bin/env bash
# Runs the program through a whole test on a real X display, under strace, and
# fails if it opens any file for writing, creates, removes or renames any file
# or directory, opens a network socket, or connects to a local socket other
# than the display's and the session bus's.
# Usage: no-files-no-network.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
for tool in Xvfb xdotool strace dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
session_pid=
cleanup() {
    # The session's group: the bus daemon, strace and the program.
    [ -n "$session_pid" ] && kill -- -"$session_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The real display, whatever platform the other tests use.
export QT_QPA_PLATFORM=xcb
# A desktop session has its own runtime directory; without one Qt makes one.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=$(cat "$work/display")
export DISPLAY=:$display

log=$work/strace.log
setsid dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0/bus"; exec strace -f -qq -o "$0/strace.log" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,socket,connect,bind \
    "$1"' "$work" "$program" 2>"$work/session.log" &
session_pid=$!

wait_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "$1" >/dev/null ||
        { echo "window '$1' did not show" >&2; exit 1; }
}
wait_gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "$1" >/dev/null || return 0
        sleep 0.05
    done
    echo "window '$1' did not close" >&2
    exit 1
}
key() { xdotool key --delay 30 "$@"; }

wait_window '^Тест по методике Смекала-Кучера$'
key Return                        # "Тест", the start screen's default button
wait_window '^Инструкция$'
key Return                        # "Ок"
wait_gone '^Инструкция$'
for _ in $(seq 29); do key 1 2; done
key 1 2
wait_window '^Результаты теста$'
key Return
wait_gone '^Результаты теста$'
key alt                           # the menu bar, "Файл", "Выход"
sleep 0.2
key Return
sleep 0.2
key Return
if ! timeout 10 tail --pid="$session_pid" -f /dev/null; then
    echo "the program did not end after Файл > Выход" >&2
    exit 1
fi
wait "$session_pid" || { echo "the program failed:" >&2; cat "$work/session.log" >&2; exit 1; }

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
