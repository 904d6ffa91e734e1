#!/usr/bin/env bash
# Qt's own frame: natively under a compositor that leaves the frame to its
# clients (sway told `border csd`, as GNOME does with every Wayland client),
# the main window, «Инструкция» and «Результаты теста» each in the frame of
# Qt's decoration plugin, larger than the window by 3 px on the sides and
# below and a 30 px title bar above, with the title and three buttons in it;
# the dialogs at their fixed size with it, centred over the main window, the
# instruction on its later showing as on its first. Inside the frame each
# window shows, pixel for pixel, what it shows on X11 (Xvfb, openbox) at the
# same step: the start screen, the instruction, the scores 8, 10, 3 of the
# answers 1 2. FRAME_SCREENSHOTS=DIR keeps the pictures.
# Usage: wayland-frame.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
mode=native # in_menu opens the menu by Alt and its letter
here=$(dirname "$0")
work=$(mktemp -d)
source "$here/wayland.sh"
for tool in import compare identify; do
    command -v "$tool" >/dev/null || fail "missing tool: $tool (imagemagick)"
done

keep() { [ -z "${FRAME_SCREENSHOTS:-}" ] || cp "$1" "$FRAME_SCREENSHOTS/$2"; }

# The pictures on X11, taken by the X tests' own steps, in a process of its
# own: session.sh has its own waits, keys and cleanup.
reference=$work/reference
mkdir "$reference"
(
    work=$(mktemp -d)
    source "$here/../portable/screens.sh"
    start_display
    start_window_manager
    start_session "$program"
    wait_window "$main_window"
    wait_focused "$main_window"
    settled_picture "$main_window" "$reference/main.png"
    key Return
    wait_focused '^Инструкция$'
    settled_picture '^Инструкция$' "$reference/instruction.png"
    close_by_enter '^Инструкция$'
    answer_every_item
    check_copied_scores
    settled_picture '^Результаты теста$' "$reference/results.png"
    close_by_enter '^Результаты теста$'
    leave_by_menu
    wait_program
)
for name in main instruction results; do keep "$reference/$name.png" "x11-$name.png"; done

compositor_config='for_window [title=".*"] border csd'
start_compositor
start_keyboard
start_program native "$program"

# Waits until the window with this title is the size of its X11 picture with
# Qt's frame around it and shows that picture inside the frame; then looks
# for the title and the three buttons in the title bar and, for a dialog, its
# place over the main window.
# Usage: check_framed TITLE NAME WHAT
check_framed() {
    local title=$1 name=$2 what=$3 cw ch x y w h differ= got=
    read -r cw ch <<<"$(identify -format '%w %h' "$reference/$name.png")"
    local framed="$((cw + 6)) $((ch + 33))"
    for _ in $(seq 200); do
        read -r x y w h <<<"$(window_of "$title")"
        got="$w $h"
        if [ "$got" = "$framed" ]; then
            grim -g "$((x + 3)),$((y + 30)) ${cw}x$ch" "$work/$name.png"
            differ=$(compare -metric AE "$reference/$name.png" "$work/$name.png" "$work/$name-diff.png" 2>&1) && break
        fi
        sleep 0.05
    done
    grim -g "$x,$y ${w}x$h" "$work/$name-framed.png"
    keep "$work/$name-framed.png" "wayland-$name.png"
    [ "$got" = "$framed" ] ||
        fail "$what: ${got/ /x} with its frame, not ${framed/ /x} (${cw}x$ch as on X11 and Qt's frame)"
    if [ "$differ" != 0 ]; then
        keep "$work/$name-diff.png" "differ-$name.png"
        fail "$what: inside Qt's frame ${differ:-?} pixels differ from the window on X11"
    fi
    # The title bar: the title's colour (dark on the grey bar) in its middle
    # and in the squares of minimise, maximise and close at its right end.
    local marks
    marks=$(grim -g "$x,$y ${w}x30" -t ppm - | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, w, h, depth, pixels = data.split(maxsplit=4)
w, h = int(w), int(h)
dark = lambda px, py: sum(pixels[3 * (py * w + px):3 * (py * w + px) + 3]) < 3 * 100
def marked(x0, x1):
    return any(dark(px, py) for px in range(x0, x1) for py in range(6, 24))
# The buttons are 18 px squares 5 px apart, 8 px from the right edge.
buttons = [w - 8 - 18 * k - 5 * (k - 1) for k in (3, 2, 1)]
print("title" if marked(8, buttons[0] - 5) else "",
      *("button%d" % i if marked(b, b + 18) else "" for i, b in enumerate(buttons, 1)))')
    [ "$(echo $marks)" = "title button1 button2 button3" ] ||
        fail "$what: Qt's title bar lacks its title or a button (found: $(echo $marks))"
    if [ "$title" != "$main_window" ]; then
        local mx my mw mh
        read -r mx my mw mh <<<"$(window_of "$main_window")"
        local dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
        ((${dx#-} <= 1 && ${dy#-} <= 1)) ||
            fail "$what: its frame ${w}x$h+$x+$y is not centred over the main window's ${mw}x$mh+$mx+$my"
    fi
    echo "$what: in Qt's frame ${w}x$h+$x+$y (${cw}x$ch and the frame), title and three buttons in its bar," \
        "inside the same as on X11 to the pixel"
}

wait_toplevel "$main_window"
wait_focused "$main_window"
check_framed "$main_window" main "the main window"
key Return
wait_focused "$instruction"
check_framed "$instruction" instruction "«Инструкция»"
key Return
wait_gone "$instruction"
wait_focused "$main_window"
for _ in $(seq 30); do key 1 2; done
wait_focused "$results"
check_framed "$results" results "«Результаты теста»"
key Return
wait_gone "$results"
wait_focused "$main_window"
# Тест > Показать инструкцию: the second item.
in_menu Тест -k Down -k Return
wait_focused "$instruction"
check_framed "$instruction" instruction "«Инструкция» shown again"
key Return
wait_gone "$instruction"
wait_focused "$main_window"
chord alt F4
wait_program "Alt+F4"
