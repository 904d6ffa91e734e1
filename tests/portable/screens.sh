# Sourced by the portable program's tests run in a root, once they have set
# $work: the desktop tests' display, session and steps (tests/desktop/session.sh,
# openbox.sh), and failing, pictures of the screen, the program's process.
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/openbox.sh"

fail() { echo "$1" >&2; exit 1; }

# The window with this title (the whole screen for root) into FILE once it
# has stopped changing: two pictures in a row the same.
settled_picture() {
    local id=root previous=$work/previous.png
    [ "$1" = root ] || id=$(xdotool search --onlyvisible --name "$1" | sed -n 1p)
    [ -n "$id" ] || fail "no window '$1' to take a picture of"
    import -window "$id" "$previous"
    for _ in $(seq 100); do
        sleep 0.1
        import -window "$id" "$2"
        [ "$(compare -metric AE "$previous" "$2" null: 2>&1 || true)" = 0 ] && return 0
        mv "$2" "$previous"
    done
    fail "'$1' kept changing for 10 s"
}
# A copy of a picture in PORTABLE_SCREENSHOTS (case.sh binds it), to look at.
keep_picture() { [ -z "${PORTABLE_SCREENSHOTS:-}" ] || cp "$1" "$PORTABLE_SCREENSHOTS/$2"; }

# The process that shows the window with this title (Qt sets _NET_WM_PID).
window_pid() {
    local pid
    pid=$(xdotool search --onlyvisible --name "$1" getwindowpid 2>/dev/null | sed -n 1p)
    [ -n "$pid" ] || fail "no process for the window '$1'"
    echo "$pid"
}
