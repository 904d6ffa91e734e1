# Sourced by the Wine tests (WINEPREFIX set): the prefix, made once under a
# lock; complete once its stamp is written, a half-made one is made again. It
# is the Windows version WINE_WINDOWS_VERSION names, if set (win7: what the
# 32-bit build is for), at the system DPI TEST_SYSTEM_DPI, if set.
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
        if [ -n "${WINE_WINDOWS_VERSION:-}" ]; then
            DISPLAY= winecfg -v "$WINE_WINDOWS_VERSION" >/dev/null 2>&1 ||
                { echo "winecfg -v $WINE_WINDOWS_VERSION failed for $WINEPREFIX" >&2; exit 1; }
        fi
        if [ -n "${TEST_SYSTEM_DPI:-}" ]; then
            DISPLAY= wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TEST_SYSTEM_DPI" /f \
                >/dev/null 2>&1 || { echo "could not set the DPI to $TEST_SYSTEM_DPI in $WINEPREFIX" >&2; exit 1; }
        fi
        wineserver --wait
        touch "$WINEPREFIX/.made"
    fi
    exec 8>&-
}

# Ends what the Wine tests started: the prefix's wineserver, and (session.sh's
# cleanup) the session, the window manager, the display and the scratch folder.
wine_cleanup() {
    wineserver -k 2>/dev/null || true
    cleanup
}
