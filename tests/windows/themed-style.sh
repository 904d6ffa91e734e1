#!/usr/bin/env bash
# The program from the ZIP draws with Qt's Vista style, which a static Qt
# links in only when told to and otherwise replaces, without a word, with its
# plain Windows style; and a screen reader finds it through UI Automation. On
# Windows' classic look both styles draw alike: the Vista style shows itself
# only under a visual style. So in a prefix with Wine's own visual style
# ("Light") on, the main window as the program draws it must differ from the
# same window drawn with the plain style (QT_STYLE_OVERRIDE=windows), which
# ignores visual styles.
# Usage: themed-style.sh ZIP UIA-READER
set -euo pipefail
zip=$1 reader_exe=$2
source "$(dirname "$0")/fresh-prefix.sh"
source "$(dirname "$0")/../desktop/openbox.sh" # client_of
source "$(dirname "$0")/uia/reader.sh"

mkdir "$work/usb"
unzip -q "$zip" -d "$work/usb"
program=$work/usb/$(basename "$zip" .zip)/orientation-test.exe

# Wine's visual style in its colour scheme $1 and size $2, as its
# configuration dialog turns it on (named in the call, which keys the prefix's
# layer of settings).
visual_style() {
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' name value
    for name in ThemeActive=1 'DllName=C:\windows\resources\themes\light\light.msstyles' \
                ColorName="$1" SizeName="$2"; do
        value=${name#*=}
        DISPLAY= wine reg add "$key" /v "${name%%=*}" /t REG_SZ /d "$value" /f >/dev/null 2>&1 ||
            { echo "could not turn the visual style on in $WINEPREFIX" >&2; exit 1; }
    done
}
make_wine_prefix visual_style Blue NormalSize
[ -f "$WINEPREFIX/drive_c/windows/resources/themes/light/light.msstyles" ] ||
    fail "Wine's visual style is not in the prefix"

start_display
start_window_manager
xdotool mousemove 0 0 # no button under the pointer
# The start screen as the program draws it, into $1; with $2, the keyboard
# focus read through UI Automation first.
draw_start_screen() {
    start_session wine "$program"
    wait_window "$main_window"
    wait_focused "$main_window"
    if [ -n "${2:-}" ]; then
        start_reader "$reader_exe"
        ask "wait	Тест по методике Смекала-Кучера	Button	Тест	nothing	$uia_wait"
        grep -q '^ok$' <<<"$answer" || fail "UI Automation does not find the focus on «Тест»: $answer"
        stop_reader
    fi
    # Drawn once the button shows its focus: pictures taken until two agree.
    local id
    id=$(client_of "$main_window")
    [ -n "$id" ] || fail "no main window to take a picture of"
    import -window "$id" "$1"
    for _ in $(seq 50); do
        sleep 0.1
        import -window "$id" "$1.next.png"
        [ "$(pixels_between "$1" "$1.next.png")" = 0 ] && break
        mv "$1.next.png" "$1"
    done
    leave_by_menu
    wait_program
}
# How many pixels of two pictures differ; fails on what is no such count (a
# picture not taken, say).
pixels_between() {
    local n
    n=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [[ $n =~ ^[0-9]+$ ]] || fail "could not compare $1 with $2: $n"
    echo "$n"
}
draw_start_screen "$work/vista.png" reader
export WINEQT_STYLE_OVERRIDE=windows
draw_start_screen "$work/plain.png"
unset WINEQT_STYLE_OVERRIDE
[ -z "${WINE_SCREENSHOTS:-}" ] || cp "$work/vista.png" "$work/plain.png" "$WINE_SCREENSHOTS/"
differ=$(pixels_between "$work/vista.png" "$work/plain.png")
[ "$differ" -gt 0 ] ||
    fail "under a visual style the program draws as Qt's plain Windows style: the Vista style is not in it"
echo "under Wine's visual style the program's own style draws $differ px otherwise than the plain one"
