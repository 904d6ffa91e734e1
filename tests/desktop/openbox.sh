# Sourced after session.sh by the tests on a real window manager: the frames
# that openbox (session.sh's start_window_manager) draws around the program's
# windows. The caller calls start_display, then start_window_manager.

for tool in xprop xwininfo; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done

# The mapped client window with this title, or nothing. xdotool 3.20160805
# (Debian 12 and 13) stops at a window that goes while it looks, a menu that
# closes, with BadWindow and no window: it is asked again then.
client_of() {
    local out
    for _ in $(seq 20); do
        out=$(xdotool search --onlyvisible --name "$1" 2>&1) || true
        grep -q '^X Error' <<<"$out" || break
    done
    grep -m 1 -x '[0-9]\+' <<<"$out" || true
}

# "x y w h" of the frame around the window with this title, once the window
# is mapped and the window manager has said how large its frame is.
frame_of() {
    local id extents left right top bottom x y w h
    id=$(client_of "$1")
    [ -n "$id" ] || return 1
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || return 1
    read -r left right top bottom <<<"$extents"
    eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "x=" $4}
                                      /Absolute upper-left Y/ {print "y=" $4}
                                      /^ *Width:/ {print "w=" $2}
                                      /^ *Height:/ {print "h=" $2}')"
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Waits until the framed window with this title is centred in the work area,
# to the pixel that halving an odd size leaves, or to SLACK (in twice the
# offset, as halving leaves 1).
# Usage: wait_centred TITLE [SLACK]
wait_centred() {
    local ax ay aw ah frame= slack=${2:-1}
    read -r ax ay aw ah _ <<<"$(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ,)"
    for _ in $(seq 400); do
        if frame=$(frame_of "$1"); then
            read -r x y w h <<<"$frame"
            local dx=$((2 * x + w - 2 * ax - aw)) dy=$((2 * y + h - 2 * ay - ah))
            if [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ]; then
                echo "'$1': frame ${w}x${h}+${x}+${y}, centred in ${aw}x${ah}+${ax}+${ay}"
                return 0
            fi
        fi
        sleep 0.05
    done
    echo "'$1' is not centred with its frame: frame (x y w h) '${frame}', work area ${aw}x${ah}+${ax}+${ay}" >&2
    exit 1
}

# The centre of the close button in the frame's title bar: the rightmost of
# the square button windows along the top of the frame (openbox's stock
# layout puts it last).
close_button_of() {
    local id frame x y w h line best_x= best_y= size=
    id=$(client_of "$1")
    frame=$(xwininfo -id "$id" -tree | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    read -r x y w h <<<"$(frame_of "$1")"
    local geometry='([0-9]+)x([0-9]+)[+-][0-9]+[+-][0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+)'
    while read -r line; do
        [[ $line =~ $geometry ]] || continue
        local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
        if [ "$bw" = "$bh" ] && [ "$bw" -ge 8 ] && [ "$bw" -le 30 ] && [ "$by" -ge "$y" ] && [ "$by" -lt $((y + 30)) ] &&
            { [ -z "$best_x" ] || [ "$bx" -gt "$best_x" ]; }; then
            best_x=$bx best_y=$by size=$bw
        fi
    done < <(xwininfo -id "$frame" -tree)
    [ -n "$best_x" ] || return 1
    echo "$((best_x + size / 2)) $((best_y + size / 2))"
}
