#!/usr/bin/env bash
# Under a Wayland compositor (sway), the program as a native Wayland client or
# as an X11 one through XWayland, at output scales 1, 1.5 and 2: the main
# window and both dialogs, «Инструкция» and «Результаты теста», each with its
# caption as title, at their own fixed logical size, wholly on the output,
# each dialog the main window's child (natively xdg_toplevel.set_parent, read
# from the program's WAYLAND_DEBUG log; through XWayland WM_TRANSIENT_FOR)
# and centred over it, with no way to maximise it (minimum and maximum size
# alike; through XWayland also no maximise in its Motif hints). The sizes at
# 1.5 and 2 are those at 1. One compositor, its scale set between the runs.
# Usage: wayland-dialogs.sh PROGRAM native|xwayland
set -euo pipefail
program=$(realpath "$1")
mode=$2
work=$(mktemp -d)
source "$(dirname "$0")/wayland.sh"
if [ "$mode" = xwayland ]; then
    command -v xprop >/dev/null || fail "missing tool: xprop (run scripts/setup.sh --tests)"
fi

start_compositor
if [ "$mode" = native ]; then start_keyboard; else start_x_keyboard; fi

# "x y width height" of the output, in logical pixels.
output_rect() {
    swaymsg -t get_outputs | python3 -c '
import json, sys
r = json.load(sys.stdin)[0]["rect"]
print(r["x"], r["y"], r["width"], r["height"])'
}
# The shown window with this title: "frame_x frame_y frame_w frame_h x y w h
# X-window", the frame with the compositor's title bar and borders, then the
# window's own surface, then its X window (0 for a Wayland client).
placement() {
    swaymsg -t get_tree | python3 -c '
import json, re, sys
def walk(n):
    if n.get("pid") and n.get("visible", True) and re.search(sys.argv[1], n.get("name") or ""):
        r, w, d = n["rect"], n["window_rect"], n["deco_rect"]
        top = r["y"] - d["height"] if d["height"] else r["y"]
        print(r["x"], top, r["width"], r["y"] + r["height"] - top,
              r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], n.get("window") or 0)
        sys.exit(0)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$1"
}
# What the program asked of the compositor for the toplevel with this title,
# natively: "min_w min_h max_w max_h parent's title", from its WAYLAND_DEBUG
# log (an id is used again once its window is gone: the last one counts).
# libwayland writes an object as xdg_toplevel@12 up to 1.22, xdg_toplevel#12
# from 1.23 (Debian 13).
asked_natively() {
    python3 - "$1" "$work/program.log" <<'EOF'
import re, sys
want, log = sys.argv[1], sys.argv[2]
top = {}
for line in open(log, encoding="utf-8", errors="replace"):
    m = re.search(r"-> xdg_surface[@#]\d+\.get_toplevel\(new id xdg_toplevel[@#](\d+)\)", line)
    if m:
        top[m[1]] = {"min": "0 0", "max": "0 0", "parent": None, "title": ""}
        continue
    m = re.search(r"-> xdg_toplevel[@#](\d+)\.(set_min_size|set_max_size|set_parent|set_title)\((.*)\)$", line.rstrip())
    if m and m[1] in top:
        t, arg = top[m[1]], m[3]
        if m[2] == "set_title":
            t["title"] = arg.strip('"')
        elif m[2] == "set_parent":
            p = re.search(r"xdg_toplevel[@#](\d+)", arg)
            t["parent"] = p[1] if p else None
        else:
            t[m[2][4:7]] = arg.replace(",", "")
for t in top.values():
    if re.search(want, t["title"]):
        parent = top.get(t["parent"] or "", {}).get("title", "-")
        print(t["min"], t["max"], parent)
EOF
}
# The same through XWayland from the X window's properties: "min_w min_h
# max_w max_h transient-for maximisable" (maximisable 1 if the Motif hints
# leave it).
asked_of_x() {
    local props min max transient motif
    props=$(DISPLAY=$xwayland_display xprop -id "$1" WM_NORMAL_HINTS WM_TRANSIENT_FOR _MOTIF_WM_HINTS)
    min=$(sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$props")
    max=$(sed -n 's/.*program specified maximum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p' <<<"$props")
    transient=$(sed -n 's/.*WM_TRANSIENT_FOR(WINDOW): window id # \(0x[0-9a-f]*\).*/\1/p' <<<"$props")
    motif=$(sed -n 's/^_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = //p' <<<"$props" | tr -d ,)
    local maximisable=1
    if [ -n "$motif" ]; then
        read -r flags functions decorations _ <<<"$motif"
        # Functions (flag 1): maximise 16; decorations (flag 2): maximise 64.
        # With the bit "all" (1) the listed ones are those left out.
        if { ((flags & 1)) && ((!(functions & 1) == !(functions & 16))); } ||
            { ((flags & 2)) && ((!(decorations & 1) == !(decorations & 64))); }; then
            maximisable=0
        fi
    fi
    echo "${min:-0 0} ${max:-0 0} $((${transient:-0})) $maximisable"
}

declare -A size_at_1
# Waits until the window with this title stands wholly on the output at its
# fixed size (the same as at scale 1), centred on the output as the main
# window is; for a dialog the main window's child, with no maximise.
# Usage: check_window TITLE WHAT
check_window() {
    local title=$1 what=$2 problem= ox oy ow oh
    read -r ox oy ow oh <<<"$(output_rect)"
    for _ in $(seq 200); do
        problem=
        local fx fy fw fh x y w h xid asked min_w min_h max_w max_h parent maximisable=0
        read -r fx fy fw fh x y w h xid <<<"$(placement "$title")"
        if [ "$mode" = native ]; then
            asked=$(asked_natively "$title" | tail -n 1)
            read -r min_w min_h max_w max_h parent <<<"$asked"
            [ "$title" != "$main_window" ] && [ "$parent" != "${main_window:1:-1}" ] &&
                problem="its parent is '$parent', not the main window (set_parent)"
        else
            asked=$(asked_of_x "$xid")
            read -r min_w min_h max_w max_h parent maximisable <<<"$asked"
            [ "$title" != "$main_window" ] && [ "$parent" != "$main_xid" ] &&
                problem="WM_TRANSIENT_FOR is '$parent', not the main window's $main_xid"
        fi
        if [ -z "$w" ]; then
            problem="not shown"
        elif [ -z "$min_w" ]; then
            problem="nothing read of what it asked for; the first of the program's log: $(head -c 600 "$work/program.log")"
        elif [ "$min_w $min_h" != "$w $h" ]; then
            problem="${w}x$h, its minimum size ${min_w}x$min_h"
        elif [ "$title" != "$main_window" ] && [ "$max_w $max_h" != "$w $h" ]; then
            problem="${w}x$h, its maximum size ${max_w}x$max_h: it could be maximised"
        elif [ "$title" != "$main_window" ] && [ "$maximisable" = 1 ]; then
            problem="its Motif hints offer maximise"
        elif [ -n "${size_at_1[$title]:-}" ] && [ "${size_at_1[$title]}" != "$w $h" ]; then
            problem="${w}x$h logical, at scale 1 ${size_at_1[$title]/ /x}"
        elif ((fx < ox || fy < oy || fx + fw > ox + ow || fy + fh > oy + oh)); then
            problem="the frame ${fw}x$fh+$fx+$fy is not wholly on the output ${ow}x$oh+$ox+$oy"
        else
            # Twice the offset of the centres: halving an odd size leaves 1.
            local dx=$((2 * x + w - 2 * ox - ow)) dy=$((2 * y + h - 2 * oy - oh))
            if ((${dx#-} > 1 || ${dy#-} > 1)); then
                problem="${w}x$h+$x+$y is not centred on the output ${ow}x$oh+$ox+$oy"
            elif [ "$title" != "$main_window" ]; then
                local mx my mw mh
                read -r _ _ _ _ mx my mw mh _ <<<"$(placement "$main_window")"
                dx=$((2 * x + w - 2 * mx - mw)) dy=$((2 * y + h - 2 * my - mh))
                ((${dx#-} > 1 || ${dy#-} > 1)) &&
                    problem="${w}x$h+$x+$y is not centred over the main window ${mw}x$mh+$mx+$my"
            fi
        fi
        if [ -z "$problem" ]; then
            size_at_1[$title]=${size_at_1[$title]:-$w $h}
            local kind="fixed, the main window's child"
            [ "$title" = "$main_window" ] && kind="at its minimum size"
            echo "scale $scale, $what: ${w}x$h+$x+$y, $kind, frame ${fw}x$fh+$fx+$fy on the output ${ow}x$oh, centred"
            return 0
        fi
        sleep 0.05
    done
    fail "scale $scale, $what: $problem"
}

for scale in 1 1.5 2; do
    swaymsg output HEADLESS-1 scale "$scale" >/dev/null
    for _ in $(seq 100); do
        [ "$(swaymsg -t get_outputs | python3 -c 'import json, sys; print(json.load(sys.stdin)[0]["scale"])')" = "$(python3 -c "print(float($scale))")" ] && break
        sleep 0.05
    done
    if [ "$mode" = native ]; then
        WAYLAND_DEBUG=client start_program native "$program"
    else
        start_program xwayland "$program"
    fi
    wait_toplevel "$main_window"
    wait_focused "$main_window"
    read -r _ _ _ _ _ _ _ _ main_xid <<<"$(placement "$main_window")"
    check_window "$main_window" "the main window"
    key Return
    wait_focused "$instruction"
    check_window "$instruction" "«Инструкция»"
    key Return
    wait_gone "$instruction"
    wait_focused "$main_window"
    for _ in $(seq 30); do key 1 2; done
    wait_focused "$results"
    check_window "$results" "«Результаты теста»"
    key Return
    wait_gone "$results"
    wait_focused "$main_window"
    # Alt+F4 is the compositor's: through XWayland it is asked for by swaymsg.
    if [ "$mode" = native ]; then chord alt F4; else swaymsg kill >/dev/null; fi
    wait_program "Alt+F4 at scale $scale"
done
