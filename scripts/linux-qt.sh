#!/usr/bin/env bash
# The static Qt of the portable Linux program, and the CMake that builds it and
# the program, built once in the Debian 11 root (scripts/linux-root.sh) from
# Debian 12's sources and kept in the user's cache: Qt's is the source of the
# 64-bit Windows build (and of the Debian 12 package's Qt); Debian 11's own
# CMake is older than a static Qt 6 needs. Prints CMake's prefix, then Qt's,
# on the last two lines of stdout.
#   scripts/linux-qt.sh            builds what is missing
#   scripts/linux-qt.sh --prefix   builds nothing: prints the folders of the
#                                  two Debian sources, then CMake's and Qt's
#                                  prefixes, as this machine sees them
#
# Each prefix is named by a key of its source version, its options and the
# root it is built in, and appears only complete (built in a scratch folder,
# stamped, renamed into place), as scripts/windows-qt.sh does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test

fail() {
    echo "linux-qt: $1" >&2
    [ -n "${2:-}" ] && echo "Выполните вручную, чтобы увидеть ошибку: $2" >&2
    exit 1
}

# In the Debian 12 build root: --fetch PACKAGE VERSION FOLDER puts Debian 12's
# source package into the cache, once (under the lock windows-qt.sh takes for
# the same Qt source).
if [ "${1:-}" = --fetch ]; then
    pkg=$2 version=$3 dir=$cache/$4
    ls "$dir"/*.dsc >/dev/null 2>&1 && exit 0
    exec 9>"$cache/qt.lock"
    flock 9
    ls "$dir"/*.dsc >/dev/null 2>&1 && exit 0
    download=$(mktemp -d "$cache/qt-build.XXXXXX")
    (cd "$download" && apt-get source --download-only "$pkg=$version") >>"$cache/qt-linux-fetch.log" 2>&1 ||
        { rm -rf "$download"; fail "не удалось скачать исходники $pkg $version" "apt-get source --download-only $pkg=$version"; }
    rm -rf "$dir"
    mv "$download" "$dir"
    exit 0
fi

if [ -z "${IN_BUILD_ROOT:-}" ]; then
    print_only=
    [ "${1:-}" != --prefix ] || print_only=1
    # The Windows build's Qt source; CMake's newest in Debian 12.
    qt_src=$("$root/scripts/windows-qt.sh" --prefix x64 | sed -n 1p)
    qt_src=${qt_src##*/}
    cmake_version=$("$root/scripts/in-build-root.sh" apt-cache showsrc cmake |
        sed -n 's/^Version: //p' | sort -V | tail -n 1)
    [ -n "$cmake_version" ] || fail "apt в корне сборки не знает исходников cmake (включены ли deb-src?)"
    cmake_src=src-cmake-$cmake_version
    if [ -z "$print_only" ]; then
        "$root/scripts/in-build-root.sh" "$root/scripts/linux-qt.sh" --fetch qt6-base "${qt_src#src-}" "$qt_src"
        "$root/scripts/in-build-root.sh" "$root/scripts/linux-qt.sh" --fetch cmake "$cmake_version" "$cmake_src"
    fi
    exec "$root/scripts/in-build-root.sh" --debian11 "$root/scripts/linux-qt.sh" --in-root "$qt_src" "$cmake_src" "$@"
fi

# In the Debian 11 root: --in-root QT_SOURCE CMAKE_SOURCE [--prefix]
[ "${1:-}" = --in-root ] || fail "запускайте scripts/linux-qt.sh без ключей или с --prefix"
qt_src=$cache/$2 cmake_src=$cache/$3
shift 3
print_only=
[ "${1:-}" != --prefix ] || print_only=1
jobs=$(nproc 2>/dev/null || echo 2)
qt_version=${qt_src##*/src-}
cmake_version=${cmake_src##*/src-cmake-}
compiler=$(g++ --version | head -n 1)
root_name=${IN_BUILD_ROOT##*/}
toolchain=$root/cmake/linux-portable.cmake

. "$root/scripts/qt-features.sh"
# What Linux needs of the features Windows leaves out: the Fusion style,
# which Qt draws on an X11 desktop without a platform theme of its own (as the
# Debian package's program does); XML streams, which D-Bus reads its
# interfaces with, and the command line parser: Qt's own tools (moc, rcc,
# uic, built here for this machine, not taken from a host Qt) need both. Left
# out besides: the platforms but xcb
# (its xlib part and XKB with it), OpenGL, GLib's event loop, ICU, the session
# manager (libSM is not on every desktop), and the input drivers of the
# framebuffer platforms. FreeType and fontconfig are the system's; D-Bus and
# the AT-SPI bridge are what a screen reader reads.
off=()
for feature in "${features_off[@]}"; do
    case $feature in style_fusion | xmlstream | xmlstreamreader | xmlstreamwriter | commandlineparser) ;; *) off+=("$feature") ;; esac
done
off+=(printsupport opengl egl raster_fp jpeg androiddeployqt zstd icu glib testlib
     xcb_sm xcb_glx_plugin xcb_egl_plugin xcb_native_painting linuxfb vnc eglfs vkkhrdisplay directfb
     libinput evdev tslib mtdev libudev gtk3)
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QPA_DEFAULT_PLATFORM=xcb
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_accessibility=ON
    -DFEATURE_dbus=ON -DFEATURE_dbus_linked=ON -DFEATURE_accessibility_atspi_bridge=ON
    -DFEATURE_xcb=ON -DFEATURE_xcb_xlib=ON -DFEATURE_xkbcommon=ON -DFEATURE_xkbcommon_x11=ON
    -DFEATURE_fontconfig=ON -DFEATURE_freetype=ON -DFEATURE_system_freetype=ON
    -DINPUT_opengl=no
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
)
for feature in "${off[@]}"; do qt_options+=("-DFEATURE_$feature=OFF"); done

layout=1
cmake_key_text=$(printf '%s\n' "layout $layout" "cmake $cmake_version" "$compiler" "root $root_name")
cmake_prefix=$cache/cmake-${cmake_version%%-*}-$(printf '%s' "$cmake_key_text" | sha256sum | cut -c1-16)
# The second line names Qt's Debian source, as in windows-qt.sh's stamps (the
# release reads it).
key_text=$(printf '%s\n' "layout $layout" "qt6-base $qt_version" "${qt_options[*]}" "$compiler" \
    "root $root_name" "cmake $cmake_version" "$(cat "$toolchain")")
upstream=${qt_version%%+*}
upstream=${upstream%%-*}
prefix=$cache/qt-linux-$upstream-$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
if [ -n "$print_only" ]; then
    printf "${HOST_CACHE:-$cache}/%s\n" "${qt_src##*/}" "${cmake_src##*/}" "${cmake_prefix##*/}" "${prefix##*/}"
    exit 0
fi

complete() { [ -f "$1/.complete" ] && [ "$(cat "$1/.complete")" = "$2" ]; }
if complete "$cmake_prefix" "$cmake_key_text" && complete "$prefix" "$key_text"; then
    printf '%s\n' "$cmake_prefix" "$prefix"
    exit 0
fi
exec 9>"$cache/qt-linux.lock"
if ! flock -n 9; then
    echo "linux-qt: Qt для Linux уже собирается другим запуском, жду…" >&2
    flock 9
fi
log=$cache/qt-linux-build.log
# unpack SOURCE_DIR PACKAGE DEST: Debian's source with its patches, checked
# against its .dsc.
unpack() {
    dpkg-source -x "$1/${2}_"*.dsc "$3" >>"$log" 2>&1 ||
        { rm -rf "$1"; fail "исходники $2 в $1 повреждены (удалены, запустите снова)" "dpkg-source -x $1/${2}_*.dsc"; }
}
failed() { tail -n 30 "$log" >&2; fail "$1 не удалась (журнал: $log)" "scripts/linux-qt.sh"; }
# Under the lock nobody else builds: what is left is from interrupted runs.
rm -rf "$cache"/qt-linux-build.*
scratch=$(mktemp -d "$cache/qt-linux-build.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
: >"$log"

if ! complete "$cmake_prefix" "$cmake_key_text"; then
    echo "linux-qt: собираю CMake $cmake_version (один раз, несколько минут; журнал: $log)" >&2
    start=$SECONDS
    unpack "$cmake_src" cmake "$scratch/cmake-src"
    # Its bundled libraries; no network code (nothing here downloads), no dialogs.
    (cd "$scratch/cmake-src" && ./bootstrap --parallel="$jobs" --prefix="$cmake_prefix" -- \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_USE_OPENSSL=OFF -DBUILD_TESTING=OFF \
        -DBUILD_CursesDialog=OFF -DBUILD_QtDialog=OFF) >>"$log" 2>&1 || failed "настройка сборки CMake"
    make -C "$scratch/cmake-src" -j"$jobs" >>"$log" 2>&1 || failed "сборка CMake"
    make -C "$scratch/cmake-src" install DESTDIR="$scratch/cmake-root" >>"$log" 2>&1 || failed "установка CMake"
    printf '%s' "$cmake_key_text" >"$scratch/cmake-root$cmake_prefix/.complete"
    rm -rf "$cache"/cmake-"${cmake_version%%-*}"-*
    mv "$scratch/cmake-root$cmake_prefix" "$cmake_prefix"
    echo "linux-qt: CMake собран за $((SECONDS - start)) с" >&2
fi
export PATH=$cmake_prefix/bin:$PATH

if ! complete "$prefix" "$key_text"; then
    echo "linux-qt: собираю Qt $qt_version для Linux (один раз, несколько минут; журнал: $log)" >&2
    unpack "$qt_src" qt6-base "$scratch/src"
    # The one time in what Qt's build makes: that of the Debian source.
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$scratch/src/debian/changelog" -STimestamp) ||
        fail "нет даты в $scratch/src/debian/changelog"
    export SOURCE_DATE_EPOCH
    start=$SECONDS
    cmake -G Ninja -S "$scratch/src" -B "$scratch/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >>"$log" 2>&1 || failed "настройка сборки Qt"
    echo "linux-qt: настройка — $((SECONDS - start)) с" >&2
    cmake --build "$scratch/build" --parallel "$jobs" >>"$log" 2>&1 || failed "сборка Qt"
    cmake --install "$scratch/build" --prefix "$scratch/prefix" >>"$log" 2>&1 || failed "установка Qt"
    echo "linux-qt: Qt собрана за $((SECONDS - start)) с" >&2
    collect_qt_licences "$scratch/src" "$scratch/prefix"
    printf '%s' "$key_text" >"$scratch/prefix/.complete"
    for old in "$cache"/qt-linux-"${upstream%%.*}".*; do
        [ "$old" = "$prefix" ] || rm -rf "$old"
    done
    mv "$scratch/prefix" "$prefix"
fi
printf '%s\n' "$cmake_prefix" "$prefix"
