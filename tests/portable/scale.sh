#!/usr/bin/env bash
# The program on a 1024x768 screen at 100 %, at 150 % (Xft.dpi: 144, as a
# desktop's scaling sets it) and with QT_SCALE_FACTOR=2: at each, a whole
# test by keys, every window centred with its frame wholly on the screen (to
# the rounding of a logical pixel), its
# size 1.5 or 2 times its size at 100 % (to 2 % and a pixel: text sizes round).
# Usage (in a root, by unpacked.sh): scale.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/screens.sh"

start_display
start_window_manager
read -r ax ay aw ah _ <<<"$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ,)"

# Each window of a whole test at this scale ($scale, in per cent).
declare -A size
placed() {
    local title=$1 x y w h cw ch
    # Scaled, the program centres in logical pixels (the frame's too): a
    # logical pixel's rounding, up to scale/100 device pixels off.
    wait_centred "$title" $((scale == 100 ? 1 : 2 * scale / 100)) >/dev/null
    read -r x y w h <<<"$(frame_of "$title")"
    ((x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah)) ||
        fail "'$title' at $scale %: its frame ${w}x${h}+${x}+${y} is not on the work area ${aw}x${ah}+${ax}+${ay}"
    read -r cw ch <<<"$(xwininfo -id "$(client_of "$title")" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')"
    size[$scale $title]="$cw $ch"
    if [ "$scale" != 100 ]; then
        local w1 h1
        read -r w1 h1 <<<"${size[100 $title]}"
        for pair in "$cw $w1" "$ch $h1"; do
            read -r got base <<<"$pair"
            local want=$((base * scale / 100)) slack=$((base * scale / 5000 + 1))
            ((got - want <= slack && want - got <= slack)) ||
                fail "'$title' at $scale % is ${cw}x${ch}, not ${w1}x${h1} scaled"
        done
    fi
    echo "'$title' at $scale %: ${cw}x${ch}, frame ${w}x${h}+${x}+${y} on the screen"
    settled_picture root "$work/picture.png"
    keep_picture "$work/picture.png" "$scale-$2.png"
}
shown() {
    case $1 in
        start) placed 'Тест по методике Смекала-Кучера' start ;;
        instruction) placed 'Инструкция' instruction ;;
        item) placed 'Тест по методике Смекала-Кучера' item ;;
        results) placed 'Результаты теста' results ;;
    esac
}
whole_test_at() {
    scale=$1
    shift
    start_session env "$@" "$program"
    take_whole_test
    wait_program
}

whole_test_at 100
printf 'Xft.dpi: 144\n' | xrdb -merge
whole_test_at 150
xrdb -remove
whole_test_at 200 QT_SCALE_FACTOR=2
