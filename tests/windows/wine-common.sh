# Sourced by the Wine tests (WINEPREFIX set): the prefix, made once under a
# lock; complete once its stamp is written, a half-made one is made again.
for tool in wine wineboot wineserver flock; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --windows)" >&2; exit 1; }
done
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the prefix is made offline and nothing here needs them. No
# menu builder: it would write the Start menu's entries into the host's desktop.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

make_wine_prefix() {
    [ -f "$WINEPREFIX/.made" ] && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if [ ! -f "$WINEPREFIX/.made" ]; then
        rm -rf "$WINEPREFIX"
        DISPLAY= wineboot --init >/dev/null 2>&1 || { echo "wineboot --init failed for $WINEPREFIX" >&2; exit 1; }
        wineserver --wait
        touch "$WINEPREFIX/.made"
    fi
    exec 8>&-
}

# A window manager on the display: without one, Wine waits two seconds at each
# window it hides for the manager to mark it withdrawn.
wm_pid=
start_window_manager() {
    command -v openbox >/dev/null || { echo "missing tool: openbox (run scripts/setup.sh --windows)" >&2; exit 1; }
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do [ -f "$work/wm-ready" ] && return 0; sleep 0.05; done
    echo "openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
}
# Ends what the Wine tests started: the prefix's wineserver, the manager, and
# (session.sh's cleanup) the session, the display and the scratch folder.
wine_cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    cleanup
}
