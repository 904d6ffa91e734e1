# Sourced by the desktop tests: a virtual X display with a session bus, and the
# whole test taken there as a person would, with the keyboard.
# The caller sets $work (a scratch folder) and calls: start_display,
# start_session CMD..., take_whole_test, wait_program.

for tool in Xvfb xdotool dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done

xvfb_pid=
wm_pid=
session_pid=
cleanup() {
    # The session's group: the bus daemon and whatever runs the program.
    [ -n "$session_pid" ] && kill -- -"$session_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Fails with what went wrong and what Xvfb said.
display_failed() {
    echo "$1; its log:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
}

# screen_size (WxHxD) may be set by the caller.
start_display() {
    # The real display, whatever platform the other tests use.
    export QT_QPA_PLATFORM=xcb
    # A desktop session has its own runtime directory; without one Qt makes one.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    exec 3>"$work/display"
    # -noreset: by default the server resets when its last client leaves, and
    # drops a client that connects meanwhile (openbox just as a probe leaves).
    Xvfb -displayfd 3 -screen 0 "${screen_size:-1024x768x24}" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    # It tells its number once it takes connections: a loaded machine may take
    # many seconds to get there.
    for _ in $(seq 600); do
        grep -q '^[0-9]\+$' "$work/display" 2>/dev/null && break
        kill -0 "$xvfb_pid" 2>/dev/null || display_failed "Xvfb ended before its display was ready"
        sleep 0.1
    done
    grep -q '^[0-9]\+$' "$work/display" || display_failed "Xvfb did not tell its display number in 60 s"
    display=$(cat "$work/display")
    export DISPLAY=:$display
}

# Openbox on the display, with its stock configuration whatever the user's
# own says; its files go to the scratch folder.
start_window_manager() {
    for tool in openbox xprop; do
        command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
    done
    HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
        openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
        # Ready once it has told the work area, which the windows are centred in.
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= [0-9]' && return 0
        sleep 0.05
    done
    echo "openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    display_failed "Xvfb on $DISPLAY: $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo ended)"
}

# Runs CMD in a new session with its own bus; the bus address goes to $work/bus.
start_session() {
    setsid dbus-run-session -- bash -c 'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0/bus"; shift; exec "$@"' \
        "$work" _ "$@" 2>"$work/session.log" &
    session_pid=$!
}

wait_window() {
    # Asked again and again: xdotool gives up on a window that goes away while
    # it looks (X error BadWindow), as Wine's short-lived windows do. A
    # program pinned to one busy CPU took over 20 s to show its first window.
    for _ in $(seq 600); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "window '$1' did not show" >&2
    exit 1
}
wait_gone() {
    for _ in $(seq 200); do
        xdotool search --onlyvisible --name "$1" >/dev/null || return 0
        sleep 0.05
    done
    echo "window '$1' did not close" >&2
    exit 1
}
# Waits until the window with this title has the keyboard, where the next key
# goes: a window that shows or closes hands it on only when the window manager
# gets to it. Every session that types has one: without it X leaves the
# keyboard with no window, and nothing tells when the program is ready for it.
wait_focused() {
    local name
    for _ in $(seq 200); do
        name=$(xdotool getwindowfocus getwindowname 2>/dev/null) && [[ $name =~ $1 ]] && return 0
        sleep 0.05
    done
    echo "window '$1' did not get the keyboard; it is with '${name:-}'" >&2
    exit 1
}
key() { xdotool key --delay 30 "$@"; }
# A caller may define shown NAME, called as each screen of the test shows.
step() { declare -F shown >/dev/null && shown "$1" || true; }

main_window='^Тест по методике Смекала-Кучера$'
# Enter closes the dialog with this title at its first press, and the keyboard
# goes back to the main window.
close_by_enter() {
    key Return
    wait_gone "$1"
    wait_focused "$main_window"
}
# Every item answered by the keys 1 and 2, up to the result dialog.
answer_every_item() {
    for _ in $(seq 30); do key 1 2; done
    wait_focused '^Результаты теста$'
}

# The scores answer_every_item's answers give, as the result dialog's Ctrl+C
# copies them.
whole_test_scores='Шкала направленности на себя (НС): 8
Шкала направленности на взаимодействие (ВД): 10
Шкала направленности на дело (НД): 3'
# With the result dialog open: Ctrl+C ($1, by default ctrl+c: another
# layout's key for C may be given) puts those scores on the clipboard.
check_copied_scores() {
    command -v xclip >/dev/null || { echo "missing tool: xclip (run scripts/setup.sh --tests)" >&2; exit 1; }
    local copied=
    key "${1:-ctrl+c}"
    for _ in $(seq 100); do
        copied=$(xclip -o -selection clipboard 2>/dev/null) && [ "$copied" = "$whole_test_scores" ] && return 0
        sleep 0.05
    done
    echo "Ctrl+C in the result dialog did not copy the scores of the answers 1, 2; the clipboard holds:" >&2
    echo "${copied:-(nothing)}" >&2
    exit 1
}

take_whole_test() {
    wait_window "$main_window"
    wait_focused "$main_window"
    step start
    key Return                        # "Тест", the start screen's default button
    wait_focused '^Инструкция$'
    step instruction
    close_by_enter '^Инструкция$'     # "Ок"
    step item
    answer_every_item
    step results
    close_by_enter '^Результаты теста$'
    leave_by_menu
}

# Файл > Выход by keys: a tap of Alt arms the menu bar, Enter opens "Файл",
# and once it is open Enter takes "Выход".
leave_by_menu() {
    key alt Return
    wait_menu
    key Return
}

# Waits until a menu of the program is open: a window of its own that the
# window manager does not frame (override-redirect), as every popup is.
wait_menu() {
    local w
    for _ in $(seq 200); do
        for w in $(xdotool search --onlyvisible --class '^orientation-test' 2>/dev/null); do
            xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
        done
        sleep 0.05
    done
    echo "no menu of the program opened; the keyboard is with '$(xdotool getwindowfocus getwindowname 2>/dev/null)'," \
         "windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|')" >&2
    exit 1
}

wait_program() {
    if ! timeout 20 tail --pid="$session_pid" -f /dev/null; then
        echo "the program did not end after Файл > Выход" >&2
        exit 1
    fi
    local status=0
    wait "$session_pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "the program ended with exit code $status after Файл > Выход:" >&2
        cat "$work/session.log" >&2
        exit 1
    fi
}
