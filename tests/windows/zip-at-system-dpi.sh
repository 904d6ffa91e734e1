#!/usr/bin/env bash
# The program from the ZIP as a user of a Russian Windows runs it with the
# display scaled to 100, 125, 150 or 200 %: a fresh prefix at the system DPI
# 96, 120, 144 or 192, with the ANSI code page 1251, the user locale ru-RU and
# a profile folder named in Cyrillic, the ZIP unpacked in its Downloads, and
# no QT_SCALE_FACTOR. A whole test by keys: each window comes up centred at
# its size scaled by DPI/96 and drawn at that DPI, as Windows itself says
# (window-geometry.exe: Wine's frames are not the window manager's); the
# keyboard caret of the instruction and of the item's text draws no pixel on
# the screen; Qt's own texts (the text's context menu, read through UI
# Automation) are Russian. WINE_SCREENSHOTS=DIR keeps a picture of each
# screen as DPI-NAME.png.
# Usage: zip-at-system-dpi.sh ZIP DPI UIA-READER WINDOW-GEOMETRY
set -euo pipefail
zip=$1 dpi=$2 reader_exe=$3 geometry_exe=$4
source "$(dirname "$0")/fresh-prefix.sh"
source "$(dirname "$0")/../desktop/openbox.sh" # client_of
source "$(dirname "$0")/uia/reader.sh"
unset QT_SCALE_FACTOR WINEQT_SCALE_FACTOR

russian_windows
make_wine_prefix set_system_dpi "$dpi"
# What a selection is drawn in: the system colour Qt's Windows style takes.
highlight="rgb($(saved_value user.reg 'Control Panel\\Colors' Hilight | tr ' ' ,))"
[ "$highlight" != 'rgb()' ] || fail "no highlight colour in the prefix"
check_russian_windows "$dpi"
downloads=$WINEPREFIX/drive_c/users/$USER/Downloads
mkdir -p "$downloads"
unzip -q "$zip" -d "$downloads"
folder=$downloads/$(basename "$zip" .zip)

# A logical length in device pixels at this DPI, rounded as Qt rounds it.
scaled() { echo $((($1 * dpi + 48) / 96)); }
# "W H" of the client area of the X window with this title.
client_size() {
    xwininfo -id "$(client_of "$1")" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}
# Waits until Windows has the window with this title centred with its frame
# in the work area, to 4 px: Wine draws a caption a few pixels taller than
# the frame Qt asks it for (2 to 3 px lower at 96 DPI as at 192); a window
# placed by unscaled lengths would be tens of pixels off. Then fails
# unless it is drawn at this DPI and its client area is W x H logical pixels
# scaled, to the pixel. A height of "menu" is the main window's: its panels'
# 275 px and a menu bar of 15 to 30.
placed() {
    local x y w h cw ch wdpi ax ay aw ah line=
    for _ in $(seq 100); do
        line=$(wine "$geometry_exe" "$1" 2>/dev/null | tr -d '\r') || line=
        if [ -n "$line" ]; then
            read -r x y w h cw ch wdpi ax ay aw ah <<<"$line"
            local dx=$((2 * x + w - 2 * ax - aw)) dy=$((2 * y + h - 2 * ay - ah))
            [ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 8 ] && break
        fi
        sleep 0.05
    done
    [ -n "$line" ] && [ "${dx#-}" -le 8 ] && [ "${dy#-}" -le 8 ] ||
        fail "'$1' is not centred with its frame at $dpi DPI: frame, client, DPI, work area: '$line'"
    [ "$wdpi" = "$dpi" ] || fail "'$1' is drawn at $wdpi DPI, not at the system's $dpi"
    local want_h=$ch
    if [ "$3" = menu ]; then
        ((ch >= $(scaled 290) && ch <= $(scaled 305))) || fail "'$1' is ${cw}x${ch} px at $dpi DPI: not 275 px and a menu bar"
    else
        want_h=$(scaled "$3")
    fi
    local want_w
    want_w=$(scaled "$2")
    ((cw - want_w <= 1 && want_w - cw <= 1 && ch - want_h <= 1 && want_h - ch <= 1)) ||
        fail "'$1' is ${cw}x${ch} px at $dpi DPI, not ${want_w}x${want_h} ($2x$3 scaled)"
    echo "'$1' at $dpi DPI: ${cw}x${ch} px, frame ${w}x${h}+${x}+${y}, centred in ${aw}x${ah}+${ax}+${ay}"
}

# The window with this title as the screen shows it, into $2; with $3 and $4,
# only its rows from $3 to $4 (device pixels).
grab() {
    local id
    id=$(client_of "$1")
    # import given no window would wait for a click, the display grabbed.
    [ -n "$id" ] || fail "no window '$1' to take a picture of at $dpi DPI"
    import -window "$id" "$2"
    [ $# -lt 4 ] || mogrify -crop "$(identify -format %w "$2")x$(($4 - $3))+0+$3" +repage "$2"
}
# How many pixels of picture $1 have the selection's colour.
selected_pixels() {
    convert "$1" -fill black +opaque "$highlight" -fill white -opaque "$highlight" -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Waits until rows $2..$3 of the window show a selection ($4 = yes) or none
# (no); the picture of those rows is left in $5.
wait_selection() {
    local n
    for _ in $(seq 200); do
        grab "$1" "$5" "$2" "$3"
        n=$(selected_pixels "$5")
        { [ "$4" = yes ] && [ "$n" -gt 0 ]; } || { [ "$4" = no ] && [ "$n" -eq 0 ]; } && return 0
        sleep 0.05
    done
    [ -z "${WINE_SCREENSHOTS:-}" ] || cp "$5" "$WINE_SCREENSHOTS/$dpi-selection-$4.png"
    fail "'$1': the selection did not $([ "$4" = yes ] && echo show || echo go) (in $highlight)"
}
# Waits until the window no longer looks as picture $2 and keeps it in $3.
wait_changed() {
    for _ in $(seq 200); do
        grab "$1" "$3"
        compare -metric AE "$2" "$3" null: 2>/dev/null || return 0
        sleep 0.05
    done
    fail "'$1' did not change"
}
# The text area in rows $2..$3 of the window with this title has the keyboard,
# its caret at the start. The screen shows its rows the same with the caret
# there and without it (the keyboard on the next control, by Tab). Each state
# is waited for by what it shows: Shift+Down selects the first line, Up clears
# the selection (the same drawing puts the caret at the start), Tab changes
# the next control's look.
caret_draws_nothing() {
    local pictures=$work/caret
    mkdir -p "$pictures"
    key shift+Down
    wait_selection "$1" "$2" "$3" yes "$pictures/selected.png"
    key Up
    wait_selection "$1" "$2" "$3" no "$pictures/caret.png"
    grab "$1" "$pictures/caret-window.png"
    key Tab
    wait_changed "$1" "$pictures/caret-window.png" "$pictures/no-caret-window.png"
    grab "$1" "$pictures/no-caret.png" "$2" "$3"
    local drawn
    drawn=$(compare -metric AE "$pictures/caret.png" "$pictures/no-caret.png" null: 2>&1 || true)
    if [ "$drawn" != 0 ]; then
        [ -z "${WINE_SCREENSHOTS:-}" ] || cp "$pictures/caret.png" "$WINE_SCREENSHOTS/$dpi-caret-$4.png"
        fail "'$1' at $dpi DPI: the caret drew $drawn px in the $4"
    fi
    echo "'$1': the caret of the $4 draws nothing at $dpi DPI"
}

# Qt's own texts: the context menu of the text with the keyboard (the Menu
# key), read by a screen reader's UI Automation. Esc closes it.
qts_texts_are_russian() {
    start_reader "$reader_exe"
    key Menu
    wait_menu
    key Down # its first item
    ask "wait	$1	MenuItem	Копировать	nothing	$uia_wait"
    grep -q '^ok$' <<<"$answer" && grep -q 'MenuItem "Выделить всё' <<<"$answer" ||
        fail "Qt's context menu is not in Russian at $dpi DPI; UI Automation read: $answer"
    [ -z "${WINE_SCREENSHOTS:-}" ] || import -window root "$WINE_SCREENSHOTS/$dpi-context-menu.png"
    stop_reader
    key Escape # the keyboard back to the text, as the caret's test needs
}

shown() {
    case $1 in
    start)
        placed 'Тест по методике Смекала-Кучера' 476 menu
        ;;
    instruction)
        placed 'Инструкция' 408 187
        ;;
    results)
        placed 'Результаты теста' 372 226
        ;;
    esac
    [ -z "${WINE_SCREENSHOTS:-}" ] || import -window root "$WINE_SCREENSHOTS/$dpi-$1.png"
    case $1 in
    instruction)
        qts_texts_are_russian 'Инструкция'
        # Its label and text, above Ок.
        caret_draws_nothing '^Инструкция$' 0 "$(scaled 140)" instruction
        ;;
    item)
        # The item's text, by Tab from the prompt; the rows above the options.
        local w h
        read -r w h <<<"$(client_size "$main_window")"
        key Tab
        caret_draws_nothing "$main_window" 0 $((h - $(scaled 37))) item
        ;;
    esac
}

start_display
start_window_manager
start_session wine "$folder/orientation-test.exe"
take_whole_test
wait_program
