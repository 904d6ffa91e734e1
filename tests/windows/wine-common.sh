# Sourced by the Wine tests (WINEPREFIX set): the prefix, made once under a
# lock; complete once its stamp is written, a half-made one is made again. It
# is the Windows version WINE_WINDOWS_VERSION names, if set (win7: what the
# 32-bit build is for).
for tool in wine wineboot wineserver flock; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --windows)" >&2; exit 1; }
done
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the prefix is made offline and nothing here needs them. No
# menu builder: it would write the Start menu's entries into the host's desktop.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# A prefix is of the Wine that made it: one that another root's Wine made
# (before the root had Wine's 32-bit half, say) does not load, and is made again.
prefix_made() { [ -f "$WINEPREFIX/.made" ] && [ "$(cat "$WINEPREFIX/.made")" = "${WINE_ROOT:-}" ]; }

# make_wine_prefix [CMD...]: CMD, if given, sets the new prefix up before its
# stamp is written.
make_wine_prefix() {
    prefix_made && return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if ! prefix_made; then
        rm -rf "$WINEPREFIX"
        DISPLAY= wineboot --init >/dev/null 2>&1 || { echo "wineboot --init failed for $WINEPREFIX" >&2; exit 1; }
        if [ -n "${WINE_WINDOWS_VERSION:-}" ]; then
            DISPLAY= winecfg -v "$WINE_WINDOWS_VERSION" >/dev/null 2>&1 ||
                { echo "winecfg -v $WINE_WINDOWS_VERSION failed for $WINEPREFIX" >&2; exit 1; }
        fi
        # A program that crashes ends, Wine's line on the fault on its stderr,
        # instead of standing frozen behind Wine's crash dialog, which no test
        # closes. (Wine's debugger writes the stack to a console, which a GUI
        # program has none of.)
        DISPLAY= wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >/dev/null 2>&1 || { echo "could not turn Wine's crash dialog off in $WINEPREFIX" >&2; exit 1; }
        [ $# -eq 0 ] || "$@"
        wineserver --wait
        printf '%s' "${WINE_ROOT:-}" >"$WINEPREFIX/.made"
    fi
    exec 8>&-
}

# A Russian Windows as its users have it: Wine takes the ANSI code page (1251)
# and the user locale (ru-RU) from the Unix locale, and names the profile
# folder (C:\users\NAME) after $USER. Exported before the prefix is made.
russian_windows() {
    export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 USER=Пользователь
}

# The system DPI as Windows' display settings set it for a scaling of 125 %,
# 150 %, 200 % (120, 144, 192; 96 is 100 %): the user's LogPixels, which Wine
# reads first (without it, HKCC\Software\Fonts, 96 in a new prefix).
set_system_dpi() {
    local desktop='HKCU\Control Panel\Desktop'
    DISPLAY= wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 &&
        DISPLAY= wine reg add "$desktop" /v Win8DpiScaling /t REG_DWORD /d 1 /f >/dev/null 2>&1 ||
        { echo "could not set the system DPI $1 in $WINEPREFIX" >&2; exit 1; }
}

# The data of a value in the prefix's registry as Wine saved it: FILE
# (user.reg for HKCU, system.reg for HKLM), KEY as written there (its
# backslashes doubled), NAME; strings unquoted, DWORDs in decimal. Read from
# the file, no Wine session is started: right after the previous test's
# session ended, a first `wine reg query` now and then answered nothing.
saved_value() {
    local v
    v=$(KEY="[$2] " NAME="\"$3\"=" awk '
        index($0, "[") == 1 { inside = index($0, ENVIRON["KEY"]) == 1; next }
        inside && index($0, ENVIRON["NAME"]) == 1 { print substr($0, length(ENVIRON["NAME"]) + 1); exit }' \
        "$WINEPREFIX/$1")
    case $v in
    dword:*) echo $((16#${v#dword:})) ;;
    *) v=${v#\"} && echo "${v%\"}" ;;
    esac
}

# Fails unless the prefix is the Russian Windows above at system DPI $1.
check_russian_windows() {
    local acp locale dpi
    acp=$(saved_value system.reg 'System\\ControlSet001\\Control\\Nls\\Codepage' ACP)
    locale=$(saved_value user.reg 'Control Panel\\International' LocaleName)
    dpi=$(saved_value user.reg 'Control Panel\\Desktop' LogPixels)
    [ "$acp" = 1251 ] && [ "$locale" = ru-RU ] && [ "$dpi" = "$1" ] &&
        [ -d "$WINEPREFIX/drive_c/users/$USER" ] || {
        echo "not a Russian Windows at $1 DPI: ANSI code page '$acp', user locale '$locale'," \
             "LogPixels '$dpi', profiles: $(ls "$WINEPREFIX/drive_c/users")" >&2
        exit 1
    }
}

# Ends what the Wine tests started: the prefix's wineserver, and (session.sh's
# cleanup) the session, the window manager, the display and the scratch folder.
wine_cleanup() {
    # Gone before the test ends: the next test of the prefix would reach a
    # wineserver that is going away, and its first Wine call fail.
    wineserver -k 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
    cleanup
}
