# Sourced by the Wine tests (WINEPREFIX set): the prefix, made in layers that
# Wine prefixes share (overlayfs, mounted in the test's own mount namespace):
# a base, the Unix locale's and the user's (`wineboot --init`, the bulk of a
# prefix: Wine's DLLs); over it a layer of the settings, the Windows version
# WINE_WINDOWS_VERSION names, if set (win7: what the 32-bit build is for), and
# those the caller asks for; over both the test's own changes, in a folder
# beside the prefix that goes when the test ends. The base and the layers of
# settings are made once each, in WINE_PREFIXES (in-wine-root.sh), under a
# lock, and appear complete: made in a scratch folder, stamped, then renamed.
for tool in wine wineboot wineserver flock mount umount; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --windows)" >&2; exit 1; }
done
[ -d "${WINE_PREFIXES:-}" ] || { echo "no folder for the shared Wine prefixes (WINE_PREFIXES): run through in-wine-root.sh" >&2; exit 1; }
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: the prefix is made offline and nothing here needs them. No
# menu builder: it would write the Start menu's entries into the host's desktop.
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'

# made_once DEST TEXT CMD...: DEST, made by CMD into the folder $made (which it
# creates) under DEST's lock, then stamped with TEXT and renamed into place. A
# DEST stamped otherwise, or a scratch folder left by an interrupted run, is
# removed first.
made_once() {
    local dest=$1 text=$2 scratch
    shift 2
    [ -f "$dest/.made" ] && [ "$(cat "$dest/.made")" = "$text" ] && return 0
    exec 8>"$dest.lock"
    flock 8
    if ! { [ -f "$dest/.made" ] && [ "$(cat "$dest/.made")" = "$text" ]; }; then
        rm -rf "$dest" "$dest".make.*
        scratch=$(mktemp -d "$dest.make.XXXXXX")
        made=$scratch/made
        "$@"
        printf '%s' "$text" >"$made/.made"
        mv -T "$made" "$dest"
        rm -rf "$scratch"
    fi
    exec 8>&-
}

# mount_layers LOWER... : the prefix $made_at, the folders LOWER (uppermost
# first) under the changes that go to $made_at.layer.
mount_layers() {
    local lower
    lower=$(IFS=:; echo "$*")
    mkdir -p "$made_at" "$made_at.layer/changes" "$made_at.layer/work"
    mount -t overlay overlay -o "index=off,metacopy=off,lowerdir=$lower,upperdir=$made_at.layer/changes,workdir=$made_at.layer/work" \
        "$made_at" || { echo "could not mount the Wine prefix's layers at $made_at (overlayfs, as root)" >&2; exit 1; }
}

# The base: a new prefix of the Wine that runs, in the Unix locale and under
# the user's name it runs with. Nearly all of it (1.4 GB) is copies of Wine's
# own DLLs and programs: those become hard links to the Wine root's files (on
# the same mount: in-wine-root.sh binds the cache whole), the rest that equals
# a prefix made before (in another locale) hard links to that one's. Neither
# the root nor a layer under an overlay is ever written to.
make_base_prefix() {
    WINEPREFIX=$made DISPLAY= wineboot --init >/dev/null 2>&1 || { echo "wineboot --init failed for $made" >&2; exit 1; }
    WINEPREFIX=$made wineserver --wait
    local -A same_size=()
    local other file key candidate
    # The layers of an earlier layout are never used again.
    for other in "$WINE_PREFIXES"/base-* "$WINE_PREFIXES"/settings-*; do
        if [ -f "$other/.made" ] && [ "$(head -n 1 "$other/.made")" != "${base_text%%$'\n'*}" ]; then
            rm -rf "$other"
        fi
    done
    # Wine's PE files by name and size, which a prefix's copy keeps.
    while IFS=/ read -r -d '' key file; do
        same_size[${file##*/} $key]+=$file$'\n'
    done < <(find "$WINE_ROOT"/usr/lib/*/wine/*-windows -type f -size +16k -printf '%s/%p\0')
    while IFS=/ read -r -d '' key file; do
        while IFS= read -r candidate; do
            if [ -n "$candidate" ] && link_if_same "$candidate" "$made/$file"; then break; fi
        done <<<"${same_size[${file##*/} $key]:-}"
    done < <(cd "$made" && find . -type f -size +16k -printf '%s/%P\0')
    for other in "$WINE_PREFIXES"/*/; do
        [ -f "$other/.made" ] && [ -d "$other/drive_c/windows/system32" ] || continue
        while IFS= read -r -d '' file; do
            [ ! -f "$other/$file" ] || link_if_same "$other/$file" "$made/$file" || true
        done < <(cd "$made" && find . -type f -links 1 -size +16k -print0)
        break
    done
}
# link_if_same FILE COPY: COPY, if it equals FILE in bytes, mode and owner,
# becomes a hard link to it.
link_if_same() {
    [ "$(stat -c '%s %a %u %g' "$1")" = "$(stat -c '%s %a %u %g' "$2")" ] && cmp -s "$1" "$2" && ln -f "$1" "$2"
}

# A layer of settings over the base: what CMD sets up, made as the test's own
# changes would be, then kept.
make_settings_layer() {
    local made_at=$made.prefix
    mount_layers "$base"
    export WINEPREFIX=$made_at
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
    # The server gone, its last processes may still be letting go of the
    # prefix (seen once on two loaded cores): unmounted once nothing holds it.
    local tries
    for tries in $(seq 100); do
        umount "$made_at" 2>/dev/null && break
        [ "$tries" -lt 100 ] || { echo "the prefix $made_at stays busy: $(umount "$made_at" 2>&1)" >&2; exit 1; }
        sleep 0.1
    done
    mv -T "$made_at.layer/changes" "$made"
    rm -rf "$made_at" "$made_at.layer"
}

# make_wine_prefix [CMD...]: the prefix WINEPREFIX, a Windows of the settings
# above and those CMD, if given, sets up. Its own changes go when the test
# ends (wine_cleanup).
make_wine_prefix() {
    local prefix=$WINEPREFIX base_text base layer_text layer made made_at
    # What a new prefix takes from the Unix side: the Wine, the locale, the
    # user's name (Wine names the profile after $USER, else the account).
    base_text=$(printf '%s\n' "layout 2" "wine ${WINE_ROOT:-}" "user ${USER:-$(id -un)}" &&
        { env | grep -E '^(LANG|LANGUAGE|LC_[A-Z_]+)=' || true; } | LC_ALL=C sort)
    base=$WINE_PREFIXES/base-$(printf '%s' "$base_text" | sha256sum | cut -c1-16)
    made_once "$base" "$base_text" make_base_prefix
    layer_text=$(printf '%s\n' "$base_text" "windows ${WINE_WINDOWS_VERSION:-}" "then $*")
    layer=$WINE_PREFIXES/settings-$(printf '%s' "$layer_text" | sha256sum | cut -c1-16)
    made_once "$layer" "$layer_text" make_settings_layer "$@"
    export WINEPREFIX=$prefix
    made_at=$prefix
    mount_layers "$layer" "$base"
    prefixes_mounted+=("$prefix") prefix_layers=("$layer" "$base")
    # Its wineserver's folder is its own: the name a layer keeps would be that
    # of the session which made it.
    rm -f "$WINEPREFIX/wineserver"
}
# unmount_prefix PREFIX: a prefix made here, its Wine session ended, goes: the
# folder of its wineserver's socket, which the prefix names (made for it
# alone), and its mount.
unmount_prefix() {
    local name
    name=$(cat "$1/wineserver" 2>/dev/null) || name=
    [[ $name != wine-* ]] || rm -rf "${TMPDIR:-/tmp}/$name"
    umount "$1" 2>/dev/null || umount -l "$1" 2>/dev/null || true
}
# The prefixes made, and the shared layers under the last one.
prefixes_mounted=() prefix_layers=()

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

# Ends what the Wine tests started: the prefix's wineserver, the prefix's
# mount, and (session.sh's cleanup) the session, the window manager, the display and the scratch folder.
wine_cleanup() {
    # Gone before the test ends: the next test of the prefix would reach a
    # wineserver that is going away, and its first Wine call fail.
    wineserver -k 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
    local prefix
    for prefix in "${prefixes_mounted[@]}"; do
        unmount_prefix "$prefix"
    done
    cleanup
}
