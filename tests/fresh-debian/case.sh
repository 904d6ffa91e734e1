#!/usr/bin/env bash
# One of the README's commands as a newcomer runs it: on a minimal Debian with
# nothing of the project installed (scripts/debian-root.sh, seen afresh each
# time through an overlay whose changes are dropped), in a clone of the tree,
# on an X display of the test's own with openbox. apt's downloads are kept
# between runs in the user's cache, the installed state never.
#
# Cases after debian12-run-sh start where it left Debian 12 (its overlay's
# changes, kept until the cleanup case): what the program needs is there, what
# their own command adds is not, and the program is compiled once.
# Usage: case.sh SOURCE_DIR STATE_DIR CASE
#   debian12-run-sh         ./run.sh until the main window shows; closed, it ends with 0
#   debian12-package-sh     ./package.sh installs the package; the installed program shows its window
#   debian12-build-only     ./package.sh --build-only makes the package, installs nothing
#   debian12-setup-windows  scripts/setup.sh --windows: what enters the Windows build's root
#   debian12-setup-bench    scripts/setup.sh --bench: the benchmarks configure
#   debian13-run-sh         ./run.sh on Debian 13
#   debian13-install-deb    Debian 12's package installs on a bare Debian 13 with apt; the program shows its window
#   debian13-tests          on Debian 13, scripts/setup.sh --tests, then the normal build's tests but those
#                           of the Windows builds, the roots and the reproducibility (the window suites,
#                           the desktop tests, metainfo, lintian), and lintian on Debian 12's package.
#                           DEBIAN13_TESTS_EXCLUDE: a regular expression of more tests to leave out
#   debian-cleanup          removes what the cases kept in STATE_DIR
set -euo pipefail
src=$(realpath "$1") state=$2 case=$3
here=$(dirname "$(realpath "$0")")
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "these tests need root or sudo: they install packages in a Debian root" >&2; exit 1; }
    as_root=(sudo)
fi
mkdir -p "$state"
state=$(realpath "$state")

if [ "$case" = debian-cleanup ]; then
    "${as_root[@]}" rm -rf "$state"/debian12 "$state"/debian13
    exit 0
fi
debian=${case:6:2}
case $debian in
    12) suite=bookworm ;;
    13) suite=trixie ;;
    *) echo "unknown case: $case" >&2; exit 2 ;;
esac
root=$("$src/scripts/debian-root.sh" --lists "debian$debian-plain" "$suite" | tail -n 1)
# In use: not removed as stale by another checkout's newer root meanwhile.
exec 7<"$root/.complete"
flock -s 7
debs=$cache/debian$debian-debs
mkdir -p "$debs"
chain=$state/debian$debian
after_run=$chain/after-run
logs=$state/logs
mkdir -p "$logs"
log=$logs/$case.log
: >"$log"
upper=$state/$case.upper

work=$(mktemp -d)
source "$here/../desktop/session.sh"
source "$here/../desktop/openbox.sh"
command=
cmd_pid=
# A failure names the command and the Debian, with the last lines of its output.
finish() {
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAILED on Debian $debian ($suite): ${command:-the set-up of the case}" >&2
        if [ -s "$log" ]; then
            echo "--- the last lines of its output (all of it: $log):" >&2
            tail -n 40 "$log" >&2
        fi
    fi
    [ -z "$cmd_pid" ] || kill "$cmd_pid" 2>/dev/null || true
    cleanup
    keep_downloads
    [ -z "$upper" ] || "${as_root[@]}" rm -rf "$upper"
}
trap finish EXIT
fail() { echo "$1" >&2; exit 1; }

# The packages apt fetched for this case join the cache, each whole or not at all.
keep_downloads() {
    [ -d "$upper/debs" ] || return 0
    local f
    for f in "$upper"/debs/*.deb; do
        [ -f "$f" ] && [ ! -e "$debs/${f##*/}" ] || continue
        "${as_root[@]}" cp "$f" "$debs/.${f##*/}.$$" && "${as_root[@]}" mv "$debs/.${f##*/}.$$" "$debs/${f##*/}"
    done
}

# start LAYERS UPPER CLONE NAME CMD...: CMD runs in the root in the background,
# its output to $log; NAME is what a failure calls it. root_binds: the host's
# files bound in (in-fresh-root.sh --bind).
root_binds=()
start() {
    local layers=$1 up=$2 clone=$3
    command=$4
    shift 4
    echo "=== $command" >>"$log"
    "${as_root[@]}" env DISPLAY="${DISPLAY:-}" "$here/in-fresh-root.sh" "${root_binds[@]}" "$layers" "$up" "$debs" "$clone" "$@" \
        </dev/null >>"$log" 2>&1 &
    cmd_pid=$!
}
# run ...: as start, and waits for the command to end with 0.
run() {
    start "$@"
    finish_with_0
}
finish_with_0() {
    local status=0
    wait "$cmd_pid" || status=$?
    cmd_pid=
    [ "$status" -eq 0 ] || fail "it ended with exit code $status"
}
# check_absent LAYERS UPPER CLONE PATTERN...: no package of these names is
# installed at the start: the command has to install them itself.
absent_script='for p in "$@"; do
    dpkg-query -W -f="\${db:Status-Abbrev} \${Package}\n" "$p" 2>/dev/null | grep "^ii" && exit 1
done; exit 0'
check_absent() {
    local layers=$1 up=$2 clone=$3
    shift 3
    run "$layers" "$up" "$clone" "the check that $* are not installed yet" bash -c "$absent_script" _ "$@"
}

# The program's main window shows while the command runs, then a click on the
# close button of openbox's frame ends the command with 0. (Alt+F4 as the first
# key on a fresh display was lost 3 times in 20.)
main_window='^Тест по методике Смекала-Кучера$'
shows_window_then_ends_with_0() {
    local deadline=$((SECONDS + 1800))
    until xdotool search --onlyvisible --name "$main_window" >/dev/null 2>&1; do
        if ! kill -0 "$cmd_pid" 2>/dev/null; then
            local status=0
            wait "$cmd_pid" || status=$?
            cmd_pid=
            fail "it ended with exit code $status before the main window showed"
        fi
        [ $SECONDS -lt $deadline ] || fail "the main window did not show in 30 min"
        sleep 0.5
    done
    echo "Debian $debian: $command: the main window is up"
    wait_centred "$main_window" >/dev/null
    local x y
    read -r x y <<<"$(close_button_of "$main_window")" || fail "no close button on the main window's frame"
    xdotool mousemove "$x" "$y" click 1
    timeout 60 tail --pid="$cmd_pid" -f /dev/null ||
        fail "it did not end in 60 s after a click on the frame's close button; windows shown: $(
            xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | paste -sd '|')"
    finish_with_0
    echo "Debian $debian: $command: closed by the frame's close button, ended with 0"
}

# A clean clone for the chain of a Debian, made by its run.sh case.
new_clone() {
    "${as_root[@]}" rm -rf "$chain"
    mkdir -p "$chain"
    bash "$here/../clone-tree.sh" "$src" "$chain/clone"
}
layers_after_run() {
    [ -d "$after_run/fs" ] || fail "no Debian $debian after ./run.sh in $after_run: the case debian$debian-run-sh makes it"
    echo "$after_run/fs:$root"
}
start=$SECONDS
case $case in
    debian12-run-sh | debian13-run-sh)
        new_clone
        # Its changes are what the other cases of this Debian start from.
        upper=$after_run
        check_absent "$root" "$upper" "$chain/clone" cmake g++ qt6-base-dev
        start_display
        start_window_manager
        start "$root" "$upper" "$chain/clone" "./run.sh" ./run.sh
        shows_window_then_ends_with_0
        keep_downloads
        "${as_root[@]}" rm -rf "$upper"/{fs-work,debs,debs-work,merged,tmp}
        upper=
        ;;
    debian12-package-sh)
        layers=$(layers_after_run)
        check_absent "$layers" "$upper" "$chain/clone" dpkg-dev file orientation-test
        run "$layers" "$upper" "$chain/clone" "./package.sh" ./package.sh
        deb=$(cd "$chain/clone/build-package" && ls orientation-test_*.deb)
        mkdir -p "$chain/deb"
        cp "$chain/clone/build-package/$deb" "$chain/deb/"
        echo "Debian 12: ./package.sh built and installed $deb"
        start_display
        start_window_manager
        start "$layers" "$upper" "$chain/clone" "the installed orientation-test" bash -c \
            '[ "$(command -v orientation-test)" = /usr/bin/orientation-test ] && exec orientation-test'
        shows_window_then_ends_with_0
        ;;
    debian12-build-only)
        layers=$(layers_after_run)
        check_absent "$layers" "$upper" "$chain/clone" dpkg-dev file
        "${as_root[@]}" rm -f "$chain"/clone/build-package/orientation-test_*.deb
        run "$layers" "$upper" "$chain/clone" "./package.sh --build-only" ./package.sh --build-only
        ls "$chain"/clone/build-package/orientation-test_*.deb >/dev/null 2>&1 || fail "no package in build-package/"
        check_absent "$layers" "$upper" "$chain/clone" orientation-test
        echo "Debian 12: ./package.sh --build-only made $(cd "$chain/clone/build-package" && ls orientation-test_*.deb), installed nothing"
        ;;
    debian12-setup-windows)
        layers=$(layers_after_run)
        check_absent "$layers" "$upper" "$chain/clone" debootstrap bubblewrap
        run "$layers" "$upper" "$chain/clone" "scripts/setup.sh --windows" scripts/setup.sh --windows
        # What makes the build root (scripts/debian-root.sh) and enters it (scripts/in-build-root.sh).
        run "$layers" "$upper" "$chain/clone" "the build root's tools after scripts/setup.sh --windows" bash -c '
            for tool in /usr/sbin/debootstrap bwrap flock; do
                command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }
            done'
        echo "Debian 12: scripts/setup.sh --windows installed what makes and enters the Windows build's root"
        ;;
    debian12-setup-bench)
        layers=$(layers_after_run)
        check_absent "$layers" "$upper" "$chain/clone" libbenchmark-dev xvfb
        run "$layers" "$upper" "$chain/clone" "scripts/setup.sh --bench" scripts/setup.sh --bench
        run "$layers" "$upper" "$chain/clone" "the benchmarks' configuration after scripts/setup.sh --bench" bash -c '
            for tool in Xvfb dbus-run-session; do command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 1; }; done
            cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBENCHMARKS=ON -DBUILD_TESTING=OFF'
        echo "Debian 12: scripts/setup.sh --bench installed what the benchmarks configure with"
        ;;
    debian13-install-deb)
        [ -d "$state/debian12/deb" ] || fail "no package from Debian 12 in $state/debian12/deb: the case debian12-package-sh makes it"
        deb=$(cd "$state/debian12/deb" && ls orientation-test_*.deb)
        check_absent "$root" "$upper" "$state/debian12/deb" orientation-test 'libqt6widgets6*'
        run "$root" "$upper" "$state/debian12/deb" "apt-get install ./$deb" \
            bash -c 'apt-get update -q && apt-get install -y -q "./$1"' _ "$deb"
        start_display
        start_window_manager
        start "$root" "$upper" "$state/debian12/deb" "the installed orientation-test" orientation-test
        shows_window_then_ends_with_0
        ;;
    debian13-tests)
        layers=$(layers_after_run)
        [ -d "$state/debian12/deb" ] || fail "no package from Debian 12 in $state/debian12/deb: the case debian12-package-sh makes it"
        deb=$(cd "$state/debian12/deb" && ls orientation-test_*.deb)
        check_absent "$layers" "$upper" "$chain/clone" xvfb orca lintian appstream
        run "$layers" "$upper" "$chain/clone" "scripts/setup.sh --tests" scripts/setup.sh --tests
        # run.sh's build, with the tests added; CTest's list of failures names them.
        # Qt's own frame under sway is not what Debian 13's desktops show:
        # sway grants a frame of its own first and takes it back as the window
        # maps (border csd), and Qt 6.8, drawing its frame then, keeps sway's
        # size from before, the frame inside it (the notes' Wayland section).
        # GNOME never offers a frame; KDE draws its own.
        excluded='^(packages_are_reproducible|fresh_.*|frame_on_wayland_native)$'
        [ -z "${DEBIAN13_TESTS_EXCLUDE:-}" ] || excluded="$excluded|$DEBIAN13_TESTS_EXCLUDE"
        failed_list=$chain/clone/build/Testing/Temporary/LastTestsFailed.log
        "${as_root[@]}" rm -f "$failed_list"
        # The Orca test inside takes its turn with the host's (orca-speaks.sh):
        # the host's sees the root's Orca, a process of the same user, as its own
        # reader's, and would fail under CI.
        orca_turn=/tmp/orientation-test-orca-0.lock
        "${as_root[@]}" touch "$orca_turn"
        root_binds=(--bind "$orca_turn" "$orca_turn")
        start "$layers" "$upper" "$chain/clone" "the tests of the normal build" bash -c '
            export QT_QPA_PLATFORM=offscreen
            cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
            cmake --build build --parallel "$(nproc)"
            ctest --test-dir build --output-on-failure --parallel "$(nproc)" -E "$1"' _ "$excluded"
        # Each failure by name, lintian's on Debian 12's package too, once both have run.
        failures=()
        status=0
        wait "$cmd_pid" || status=$?
        cmd_pid=
        root_binds=()
        if [ "$status" -ne 0 ]; then
            [ -s "$failed_list" ] || fail "it ended with exit code $status"
            while IFS= read -r test; do failures+=("$test"); done < <(cut -d: -f2- "$failed_list")
        else
            echo "Debian 13: the tests of the normal build passed, but those matching $excluded"
        fi
        mkdir -p "$chain/clone/debian12-deb"
        cp "$state/debian12/deb/$deb" "$chain/clone/debian12-deb/"
        start "$layers" "$upper" "$chain/clone" "lintian on Debian 12's $deb" \
            bash tests/packaging/lintian.sh --deb "debian12-deb/$deb"
        if wait "$cmd_pid"; then
            echo "Debian 13: lintian finds no error or warning in Debian 12's $deb"
        else
            failures+=("lintian on Debian 12's $deb")
        fi
        cmd_pid=
        if [ ${#failures[@]} -gt 0 ]; then
            command="the tests named above"
            fail "failed on Debian 13: $(printf '%s\n' "${failures[@]}" | paste -sd ',' | sed 's/,/, /g')"
        fi
        ;;
    *) echo "unknown case: $case" >&2; exit 2 ;;
esac
command=
echo "$case: passed in $((SECONDS - start)) s"
