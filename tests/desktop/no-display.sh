#!/usr/bin/env bash
# Started where it has no desktop, the program says so in Russian on standard
# error and ends with code 1: not with Qt's abort, its English message alone
# and a core dump. Three ways: no display named at all, a display with no
# server, a server that refuses the program (its cookie is not the one asked).
# Usage: no-display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
command -v Xvfb >/dev/null || { echo "missing tool: Xvfb (run scripts/setup.sh --tests)" >&2; exit 1; }

# A server that admits only clients with its cookie.
printf 'add :0 . %s\n' "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" | xauth -f "$work/server.auth" -q 2>/dev/null
exec 3>"$work/display"
Xvfb -displayfd 3 -auth "$work/server.auth" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 600); do
    grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
refusing=:$(cat "$work/display")
# A display number no server has.
free=
for n in $(seq 900 999); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free=:$n; break; }
done

failures=0
# check NAME ENV...: the program run with the environment ENV (on top of one
# without any display).
check() {
    local name=$1 status=0
    shift
    mkdir "$work/$name"
    (cd "$work/$name" && ulimit -c unlimited &&
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XAUTHORITY="$work/none" "$@" \
            timeout 30 "$program" >stdout 2>stderr) || status=$?
    local fault=
    if [ "$status" -ne 1 ]; then
        fault="ended with $status, not 1$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))")"
    elif ! grep -q '^Программе негде открыть окно' "$work/$name/stderr"; then
        fault="said nothing in Russian of the missing desktop"
    elif compgen -G "$work/$name/core*" >/dev/null; then
        fault="left a core dump"
    fi
    if [ -n "$fault" ]; then
        echo "FAIL $name: $fault; its standard error:" >&2
        cat "$work/$name/stderr" >&2
        failures=$((failures + 1))
    else
        echo "ok $name: $(grep -m1 '^Программе' "$work/$name/stderr")"
    fi
}
check no-display-named
check no-server DISPLAY="$free"
check refused DISPLAY="$refusing"
[ "$failures" -eq 0 ]
