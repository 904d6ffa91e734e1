# Sourced by the Wayland tests: a compositor of their own (sway on its
# headless backend, with XWayland), keys sent through it, and the windows as
# it lists them. The caller sets $work (a scratch folder) and calls
# start_compositor, start_keyboard, start_program MODE CMD... (MODE native or
# xwayland), wait_toplevel, key, wait_program.
# sway refuses to run as root: there it runs as nobody, in folders of its own.

for tool in sway swaymsg Xwayland xhost wtype grim wl-paste python3; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done

sway_pid=
program_pid=
keyboard_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$keyboard_pid" ] && kill "$keyboard_pid" 2>/dev/null || true
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

main_window='^Тест по методике Смекала-Кучера$'
instruction='^Инструкция$'
results='^Результаты теста$'

# The output's scale may be set by the caller: compositor_scale=1.5. Every
# window floats, as on a desktop, and Alt+F4 closes the focused one, as GNOME
# and KDE bind it. compositor_config adds lines (border csd: Qt draws the frame).
start_compositor() {
    local home=$work/compositor
    mkdir -p "$home/runtime"
    chmod 700 "$home/runtime"
    cat >"$home/config" <<EOF
xwayland enable
output HEADLESS-1 resolution 1024x768 scale ${compositor_scale:-1}
for_window [title=".*"] floating enable
bindsym Mod1+F4 kill
${compositor_config:-}
exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null && echo "\$DISPLAY" >$home/xdisplay'
EOF
    # XWayland takes X clients of the compositor's user only: the program
    # runs as the test's. The folder's name tells that it is ready.
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$home"
        chmod o+x "$work" # its own folder in the scratch one
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${as[@]}" sway -c "$home/config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    for _ in $(seq 600); do
        [ -S "$home/runtime/wayland-1" ] && [ -s "$home/xdisplay" ] &&
            ls "$home/runtime"/sway-ipc.*.sock >/dev/null 2>&1 && break
        kill -0 "$sway_pid" 2>/dev/null || { cat "$work/sway.log" >&2; fail "sway ended as it started"; }
        sleep 0.1
    done
    [ -s "$home/xdisplay" ] || { cat "$work/sway.log" >&2; fail "sway was not ready in 60 s"; }
    # The clients are this test's, with a runtime folder of their own: the
    # compositor's sockets by their full paths.
    export WAYLAND_DISPLAY=$home/runtime/wayland-1
    SWAYSOCK=$(ls "$home/runtime"/sway-ipc.*.sock)
    export SWAYSOCK
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    xwayland_display=$(cat "$home/xdisplay")
    unset DISPLAY
}

# Runs the program as a native Wayland client or as an X11 one through XWayland.
start_program() {
    local mode=$1
    shift
    case "$mode" in
        native) QT_QPA_PLATFORM=wayland "$@" >"$work/program.log" 2>&1 & ;;
        xwayland) QT_QPA_PLATFORM=xcb DISPLAY=$xwayland_display "$@" >"$work/program.log" 2>&1 & ;;
        *) fail "no such way to run the program: $mode (native or xwayland)" ;;
    esac
    program_pid=$!
}

# The compositor's windows, one a line: "focused x y width height title", x and
# y of the window's own surface (without the compositor's frame) in the
# layout's logical pixels.
windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("visible", True):
        r, w = n["rect"], n["window_rect"]
        print(int(n["focused"]), r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))'
}
# "x y width height" of the shown window with this title (a regular expression).
window_of() {
    windows | while read -r _ x y w h title; do
        [[ $title =~ $1 ]] && { echo "$x $y $w $h"; break; }
    done
}
wait_toplevel() {
    for _ in $(seq 300); do
        [ -n "$(window_of "$1")" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended"; }
        sleep 0.05
    done
    fail "window '$1' did not show; shown: $(windows | paste -sd '|')"
}
wait_gone() {
    for _ in $(seq 300); do
        [ -z "$(window_of "$1")" ] && return 0
        sleep 0.05
    done
    fail "window '$1' did not close"
}
# Waits until the window with this title has the keyboard.
wait_focused() {
    local f title
    for _ in $(seq 300); do
        while read -r f _ _ _ _ title; do
            [ "$f" = 1 ] && [[ $title =~ $1 ]] && return 0
        done < <(windows)
        sleep 0.05
    done
    fail "window '$1' did not get the keyboard; windows (focused x y w h title): $(windows | paste -sd '|')"
}

keyboards() { swaymsg -t get_seats | grep -c '"type": "keyboard"' || true; }
# Keys go natively through the compositor by wtype (start_keyboard), through
# XWayland by XTEST into its display (start_x_keyboard); key, chord and hold
# send them either way.
keys_by=
# A seat without a keyboard gives the program none: a key sent by a keyboard
# that has just come is lost while the program takes it up, and the menu it
# opened closes as that keyboard goes. One virtual keyboard stays for the
# whole test, made before any key: a wtype that reads its input, held open.
start_keyboard() {
    mkfifo "$work/keyboard"
    wtype - <"$work/keyboard" &
    keyboard_pid=$!
    exec 6>"$work/keyboard"
    for _ in $(seq 200); do
        [ "$(keyboards)" -gt 0 ] && { keys_by=wtype; return 0; }
        sleep 0.05
    done
    fail "the compositor did not list wtype's keyboard"
}
# Through XWayland each wtype uploads a keymap of its own, and on two busy
# CPUs XWayland now and then read a key with the keymap before: keys were
# lost. xdotool on the layouts of a Russian desktop (ru,us), loaded once, has
# one keymap for the whole test; every key the tests send is on its first
# layout, so xdotool borrows no keycode.
start_x_keyboard() {
    for tool in xdotool setxkbmap; do
        command -v "$tool" >/dev/null || fail "missing tool: $tool (run scripts/setup.sh --tests)"
    done
    # It warns that XWayland's keymap follows the compositor's: here no seat
    # keyboard comes to replace it.
    DISPLAY=$xwayland_display setxkbmap -layout ru,us >"$work/setxkbmap.log" 2>&1 ||
        { cat "$work/setxkbmap.log" >&2; fail "setxkbmap -layout ru,us on XWayland's display failed"; }
    keys_by=xtest
}
# wtype's commands (-k KEY, -M MOD, -m MOD, -P KEY, -p KEY, -s MS).
send() { wtype "$@" || fail "wtype $* failed"; }
xtest() { DISPLAY=$xwayland_display xdotool "$@" || fail "xdotool $* failed"; }
# Keys by name, each pressed and released: key Return 1 2.
key() {
    local args=() k
    case $keys_by in
        wtype) for k in "$@"; do args+=(-k "$k"); done; send "${args[@]}" ;;
        xtest) xtest key "$@" ;;
        *) fail "no keyboard started" ;;
    esac
}
# A chord: chord ctrl c. Alt+F4 is the compositor's: it takes it from a
# keyboard of its own seat only (wtype).
chord() {
    local mod=$1
    shift
    local args=(-M "$mod") k
    case $keys_by in
        wtype) for k in "$@"; do args+=(-k "$k"); done; send "${args[@]}" -m "$mod" ;;
        xtest) args=(); for k in "$@"; do args+=("$mod+$k"); done; xtest key "${args[@]}" ;;
        *) fail "no keyboard started" ;;
    esac
}
# A key held as a person holds it, long enough for it to repeat.
hold() {
    case $keys_by in
        wtype) send -P "$1" -s 1600 -p "$1" ;;
        xtest) xtest keydown "$1"; sleep 1.6; xtest keyup "$1" ;;
        *) fail "no keyboard started" ;;
    esac
}

# Checksum of what the compositor shows in a region ("x,y WxH", logical pixels).
region_sum() { grim -g "$1" -t ppm - | md5sum | cut -d' ' -f1; }

# Opens the menu «Файл» or «Тест» by Alt and its letter (Alt+Ф, Alt+Т), waits
# until it is drawn below the menu bar, then sends the keys (-k KEY ...).
# Natively the keys after it go by the same wtype: the menu closes as the
# keyboard that opened it goes. Through XWayland each key comes on its own,
# and after an Esc the next waits until the menu is gone: a key that comes
# while the menu closes is lost with it.
in_menu() {
    local menu=$1 pid x y w h below before opening
    shift
    case "$menu,$mode" in
        Файл,native) opening=(-P Alt_L -M alt -k Cyrillic_ef -m alt -p Alt_L) ;;
        Тест,native) opening=(-P Alt_L -M alt -k Cyrillic_te -m alt -p Alt_L) ;;
        Файл,xwayland) opening=(alt+Cyrillic_ef) ;;
        Тест,xwayland) opening=(alt+Cyrillic_te) ;;
    esac
    read -r x y w h <<<"$(window_of "$main_window")"
    below="$((x + 4)),$((y + 24)) 60x14"
    before=$(region_sum "$below")
    if [ "$mode" = native ]; then
        mkfifo "$work/menu"
        wtype "${opening[@]}" - "$@" <"$work/menu" &
        pid=$!
        exec 5>"$work/menu"
    else
        key "${opening[@]}"
    fi
    local open=
    for _ in $(seq 200); do
        [ "$(region_sum "$below")" != "$before" ] && { open=1; break; }
        sleep 0.05
    done
    if [ "$mode" = native ]; then
        exec 5>&-
        wait "$pid" || true
        rm -f "$work/menu"
    fi
    [ -n "$open" ] || fail "${opening[*]} opened no menu «$menu»"
    [ "$mode" = native ] && return 0
    while [ $# -ge 2 ]; do
        key "$2"
        if [ "$2" = Escape ]; then
            for _ in $(seq 200); do [ "$(region_sum "$below")" = "$before" ] && break; sleep 0.05; done
        fi
        shift 2
    done
}

# The program's end with exit code 0 after what $1 says. It ends in well under
# a second, on two busy CPUs too; one that has not in 20 s hangs, and its
# threads' stacks say where.
wait_program() {
    if ! timeout 20 tail --pid="$program_pid" -f /dev/null; then
        if command -v gdb >/dev/null; then
            echo "the program's threads:" >&2
            timeout 60 gdb -p "$program_pid" -batch -ex "thread apply all bt" 2>&1 | grep '^Thread\|^#' >&2 || true
        fi
        fail "the program did not end after $1"
    fi
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the program ended with exit code $status after $1"; }
}
