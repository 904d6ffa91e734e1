#!/usr/bin/env bash
# Start-up benchmark: the program against the toolkit's floor (a bare Qt main
# window with one label), from process start until its window is mapped and
# painted on a virtual X display, and peak resident memory by then. Runs the
# two in alternation and prints medians and their ratio.
# With valgrind on the machine it also counts the instructions each executes
# until painted (callgrind), a figure that does not move with the machine's load.
# Usage: bench/startup.sh [RUNS]   (default 31)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-31}

scripts/setup.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null

work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
exec 3>"$work/display"
# -noreset: each run starts on the same server, not on one that is resetting.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work
probe=build-bench/bench/startup_probe

# As on a desktop: a session bus is there.
dbus-run-session -- bash -c '
    probe=$1 runs=$2 out=$3
    for prog in build-bench/orientation-test build-bench/bench/floor-window; do "$probe" "$prog" >/dev/null; done
    for _ in $(seq "$runs"); do
        "$probe" build-bench/orientation-test >>"$out/program"
        "$probe" build-bench/bench/floor-window >>"$out/floor"
    done
    if command -v valgrind >/dev/null; then
        for _ in 1 2 3; do
            for prog in program:build-bench/orientation-test floor:build-bench/bench/floor-window; do
                rm -f "$out/cg"
                "$probe" valgrind --tool=callgrind --callgrind-out-file="$out/cg" "${prog#*:}" >/dev/null || true
                sleep 0.5
                sed -n "s/^totals: //p" "$out/cg" >>"$out/ir-${prog%%:*}"
            done
        done
    fi' _ "$probe" "$runs" "$work" 2>/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
quartiles() { sort -n | awk '{ v[NR] = $1 } END { printf "%s..%s", v[int(NR / 4) + 1], v[int(3 * NR / 4) + 1] }'; }
p_ms=$(cut -d' ' -f1 "$work/program" | median); f_ms=$(cut -d' ' -f1 "$work/floor" | median)
p_kb=$(cut -d' ' -f2 "$work/program" | median); f_kb=$(cut -d' ' -f2 "$work/floor" | median)
printf '%-22s %14s %16s %18s\n' "" "start-up, ms" "peak RSS, KiB" "start-up quartiles"
printf '%-22s %14s %16s %18s\n' \
    "orientation-test" "$p_ms" "$p_kb" "$(cut -d' ' -f1 "$work/program" | quartiles)" \
    "floor (bare window)" "$f_ms" "$f_kb" "$(cut -d' ' -f1 "$work/floor" | quartiles)"
awk -v a="$p_ms" -v b="$f_ms" -v c="$p_kb" -v d="$f_kb" \
    'BEGIN { printf "%-22s %14.2f %16.2f\n", "ratio", a / b, c / d }'
echo "(medians of $runs alternating runs each)"
if [ -s "$work/ir-program" ] && [ -s "$work/ir-floor" ]; then
    p_ir=$(median <"$work/ir-program"); f_ir=$(median <"$work/ir-floor")
    awk -v a="$p_ir" -v b="$f_ir" 'BEGIN {
        printf "instructions until painted (callgrind, median of 3): %.1f M against %.1f M, ratio %.3f\n",
               a / 1e6, b / 1e6, a / b }'
fi
