#!/usr/bin/env bash
# Takes two whole tests with the real Orca screen reader, by the keyboard only,
# and checks what Orca says at each step, from its debug log: the instruction
# line by line, every item with its options and the awaited choice, the
# switch to the least prompt with the option taken, each scale once with its
# score, the administrator item's state, and item 1 when the administrator
# cycle starts the next test by itself. Never a word of the containers between
# the window and its controls ("layered pane", "0 items"), and nothing of the
# last item once the results close. Orca calls a button "push button" up to
# at-spi2-core 2.46 (Debian 12) and "button" from 2.56 (Debian 13).
# Speech goes to speech-dispatcher's dummy module on an ALSA null device; the
# display, buses, window manager and Orca are this test's own, stopped by PID.
# The display is Xvfb with openbox (x11), or a Wayland compositor (wayland.sh)
# with the program as a native Wayland client or through XWayland, its keys
# sent as wayland-keys.sh sends them; Orca itself runs on XWayland there.
# Usage: orca-speaks.sh PROGRAM [x11|wayland-native|wayland-xwayland]
set -euo pipefail
program=$(realpath "$1")
rig=${2:-x11}
case $rig in
    x11 | wayland-native | wayland-xwayland) ;;
    *) echo "no such display: $rig (x11, wayland-native or wayland-xwayland)" >&2; exit 2 ;;
esac
for tool in orca speech-dispatcher dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done
# Orca refuses to start beside another Orca of the same user: this test run
# from two checkouts at once takes turns. flock holds the turn while the
# script runs, and hands its lock to nothing the script starts.
if [ -z "${ORCA_TEST_TURN:-}" ]; then
    export ORCA_TEST_TURN=1
    exec flock --verbose --close --timeout 480 "${TMPDIR:-/tmp}/orientation-test-orca-$(id -u).lock" bash "$0" "$@"
fi
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "another Orca of this user is running; this test needs its own" >&2
    # On a desktop that is the user's own reader; in CI nothing may skip.
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
work=$(mktemp -d)
if [ "$rig" = x11 ]; then
    source "$(dirname "$0")/session.sh"
else
    mode=${rig#wayland-}
    source "$(dirname "$0")/wayland.sh"
fi

pids=()
orca_pid=
# Orca and what this script started, then the display by the rig's cleanup.
stop() {
    if [ -n "$orca_pid" ] && kill -TERM "$orca_pid" 2>/dev/null; then
        # Orca may hang in its shutdown and then ignores SIGTERM.
        for _ in $(seq 30); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$orca_pid" 2>/dev/null || true
    fi
    # Reaped here: an Orca left to the system's init may stay a zombie long
    # enough for the next run to see it and take it for the user's reader.
    [ -n "$orca_pid" ] && wait "$orca_pid" 2>/dev/null || true
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    cleanup
}
trap stop EXIT

# A private home: speech to the dummy module, sound to nowhere, settings in memory.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export GSETTINGS_BACKEND=memory
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
DefaultModule dummy
AddModule "dummy" "sd_dummy"
AudioOutputMethod "alsa"
DisableAutoSpawn
EOF
# Orca writes its debug log block-buffered; its customizations file makes it
# line-buffered, so the log can be read while Orca runs.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'EOF'
import orca.debug
import orca.settings
orca.settings.enableBraille = False
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
EOF
# Natively each wtype gives XWayland, where Orca runs, a keymap of its own
# keys only; Orca 48 mapping its modifier (Insert) on such a keymap as it
# takes the window crashes in libatspi. No key of the test is Orca's own.
[ "$rig" = wayland-native ] && echo 'orca.settings.orcaModifierKeys = []' >>"$XDG_DATA_HOME/orca/orca-customizations.py"

if [ "$rig" = x11 ]; then
    start_display
else
    start_compositor
    # Before Orca: it keeps the X keymap it finds, and sets it back as it ends.
    if [ "$mode" = native ]; then start_keyboard; else start_x_keyboard; fi
    # Orca needs an X display (its keymap by xkbcomp $DISPLAY) and its GTK
    # one to match: XWayland's, whichever way the program runs.
    export DISPLAY=$xwayland_display GDK_BACKEND=x11
fi
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nopidfile)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")
if [ "$rig" = x11 ]; then
    start_window_manager
    pids+=("$wm_pid")
fi
speech-dispatcher --run-single --timeout 0 >"$work/speechd.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] ||
    { echo "speech-dispatcher did not start:" >&2; cat "$work/speechd.log" >&2; exit 1; }

log=$work/orca.log
orca --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!

# The utterances in the log's lines $1..$2, one a line.
utterances() { sed -n "$1,$2p" "$log" 2>/dev/null | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{.*/\1/p"; }
# Waits until Orca says something matching the extended regular expression
# (^ anchors it at the start of an utterance); what Orca said in this step is
# kept in $step, and the next step listens after it.
said=0
expect() {
    local pattern=$1 what=$2 timeout=${3:-20} line
    if [ "${pattern:0:1}" = "^" ]; then pattern=${pattern:1}; else pattern=".*$pattern"; fi
    for _ in $(seq $((timeout * 10))); do
        line=$(sed -n "$((said + 1)),\$p" "$log" 2>/dev/null |
               grep -a -n -E -m1 " - SPEECH OUTPUT: '$pattern" | cut -d: -f1 || true)
        if [ -n "$line" ]; then
            step=$(utterances $((said + 1)) $((said + line)))
            said=$((said + line))
            printf '%s:\n%s\n' "$what" "$(sed 's/^/    /' <<<"$step")"
            if grep -q -E 'layered pane|(^|[^0-9])0 items' <<<"$step"; then
                echo "FAIL: $what: Orca named a container of the window" >&2
                exit 1
            fi
            return 0
        fi
        kill -0 "$orca_pid" 2>/dev/null || { echo "Orca ended:" >&2; tail -20 "$work/orca.out" >&2; exit 1; }
        sleep 0.1
    done
    [ "$timeout" -lt 20 ] && return 1
    echo "FAIL: $what: Orca did not say /$1/; it said:" >&2
    utterances $((said + 1)) '$' | sed 's/^/    /' >&2
    exit 1
}
# Opens the menu "Тест" with Alt+Т. Orca's key grab sometimes makes Qt drop
# the menu as it opens; the keys are pressed again until Orca reads its first item.
open_test_menu() {
    for _ in 1 2 3 4 5; do
        case $rig in
            # DISPLAY is XWayland's under the compositor: Orca's.
            x11 | wayland-xwayland) xdotool keydown alt sleep 0.3 key Cyrillic_te sleep 0.3 keyup alt ;;
            wayland-native) send -P Alt_L -M alt -s 300 -k Cyrillic_te -s 300 -m alt -p Alt_L ;;
        esac
        expect 'Начать тестирование' "Alt+Т opens the menu" 3 && return 0
        key Escape
    done
    echo "FAIL: the menu did not open" >&2
    exit 1
}

# Orca 48 keeps what it said of each object for up to 2 s, and says that
# again if the object comes back sooner: the start button's description as
# it was before the administrator item toggled. A person is slower; the test
# waits until Orca has dropped it (its log says so; Orca 43 keeps nothing).
orca_forgets() {
    grep -a -q 'GENERATOR: Clearing cache\.' "$log" || return 0
    local from
    from=$(wc -l <"$log")
    for _ in $(seq 100); do
        awk -v from="$from" 'NR > from && /GENERATOR: Clearing cache\./ { found = 1; exit } END { exit !found }' \
            "$log" && return 0
        sleep 0.1
    done
    echo "FAIL: Orca kept what it said for 10 s" >&2
    exit 1
}

expect 'Screen reader on' "Orca starts"
if [ "$rig" = x11 ]; then
    "$program" >"$work/program.log" 2>&1 &
    pids+=($!)
    wait_window "$main_window"
else
    start_program "$mode" "$program"
    wait_toplevel "$main_window"
    wait_focused "$main_window"
fi
expect 'Тест (push )?button' "the start screen"
expect '^Режим администратора выключен' "  the button's description"

key Return
expect 'Инструкция read only text' "the instruction opens"
expect 'Вам предлагается ответить на 30 вопросов' "  with its first line"
key Down
expect '^3 варианта ответа, обозначенных буквами' "Down: its second line"
key Down
expect '^вопрос, вначале выберите тот вариант' "Down: its third line"
key Up
expect '^3 варианта ответа' "Up: the second line again"

letters=(а б в)
item_pattern() { echo "Вопрос $1: .* а: .*\. б: .*\. в: .*\. Выберите вариант ответа, который в большей степени"; }
# Answers item $1 with the keys $2 (most) and $3 (least), checking what Orca
# says after each choice.
answer() {
    local item=$1 most=$2 least=$3
    key "$most"
    expect "который в меньшей степени отражает вашу точку зрения\. Уже выбран вариант ${letters[most - 1]}: " \
           "item $item, key $most: the least prompt, the option taken"
    key "$least"
}

key Return
expect "$(item_pattern 1)" "the instruction closes: item 1"
for item in $(seq 1 29); do
    most=$(((item % 3) + 1))
    answer "$item" "$most" $(((most % 3) + 1))
    expect "$(item_pattern $((item + 1)))" "  the least choice: item $((item + 1))"
done
answer 30 1 2
scales='Шкала направленности на себя \(НС\): [0-9]+\.? Шкала направленности на взаимодействие \(ВД\): [0-9]+\.? Шкала направленности на дело \(НД\): [0-9]+'
# Each scale once, with its score: no caption and no score read twice.
results_once() {
    local dialog
    dialog=$(sed -n '/Результаты теста/,$p' <<<"$step")
    local from=$said
    if expect 'Ок (push )?button' "  its button" 5; then
        dialog=$dialog$'\n'$step
    else
        # Orca 48 echoing the key that opened the dialog may find the focus
        # on the button first and move there without a word; then it never
        # speaks it. That is Orca's choice, not a focus elsewhere.
        awk -v from="$from" -v moved="to [button: 'Ок']. Notify: False" \
            'NR > from && index($0, moved) { found = 1; exit } END { exit !found }' "$log" ||
            { echo "FAIL:   its button: Orca did not say /Ок (push )?button/" >&2; exit 1; }
        echo "  its button: Orca went to it in silence as it echoed the key"
    fi
    for caption in 'на себя \(НС\)' 'на взаимодействие \(ВД\)' 'на дело \(НД\)'; do
        count=$(grep -o -E "Шкала направленности $caption" <<<"$dialog" | wc -l || true)
        [ "$count" -eq 1 ] || { echo "FAIL: the caption /$caption/ was read $count times" >&2; exit 1; }
    done
    # Not counted: the echo of the digit key, which Orca 48 may say after the dialog.
    count=$(grep -v -x -E '[1-3] ?' <<<"$dialog" | grep -o -E '[0-9]+' | wc -l || true)
    [ "$count" -eq 3 ] || { echo "FAIL: the result dialog read $count numbers, not its 3 scores" >&2; exit 1; }
}
# What Orca said as the results closed: nothing of item 30 behind them.
nothing_of_the_last_item() {
    if grep -q -E 'Вопрос 30|Уже выбран вариант' <<<"$step"; then
        echo "FAIL: as the results closed, Orca read the last item" >&2
        exit 1
    fi
}
expect "Результаты теста\\. $scales dialog" "  the least choice: the result dialog"
results_once

key Return
expect 'Тест (push )?button' "the result dialog closes: the start screen"
nothing_of_the_last_item
open_test_menu
key Down Down
# Orca names the unchecked state itself where Qt's bridge tells it the item
# is checkable (Qt 6.8); the item's description names it where not (Qt 6.4).
expect '^Режим администратора( not checked)?\.' "Down, Down: the administrator item"
grep -q 'not checked' <<<"$step" || expect '^не отмечено' "  unchecked"
orca_forgets
key Return
expect 'Режим администратора включён' "Enter: the item is checked, the menu closes"
if grep -q -E 'не отмечено|not checked' <<<"$step"; then
    echo "FAIL: the unchecked state was said more than once" >&2
    exit 1
fi
open_test_menu
key Up
expect 'Режим администратора checked' "Up: the administrator item, checked"
key Escape
expect '^Тест\.' "Esc: back on the menu bar"
key Escape
expect 'Тест (push )?button' "Esc: back on the start screen"

key Return
expect "$(item_pattern 1)" "administrator mode, Enter: item 1, no instruction"
for item in $(seq 1 29); do
    answer "$item" 3 1
    expect "$(item_pattern $((item + 1)))" "  the least choice: item $((item + 1))"
done
answer 30 2 3
expect "Результаты теста\\. $scales dialog" "  the least choice: the result dialog"
results_once
key Return
expect "$(item_pattern 1)" "the result dialog closes: the next test starts, item 1"
nothing_of_the_last_item
echo "Orca said every step"
