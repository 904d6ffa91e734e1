#!/usr/bin/env bash
# Qt for Windows, cross-built once from Debian's own source and kept in the
# user's cache. Prints the installed prefix on the last line of stdout.
#   scripts/windows-qt.sh [x64]   Qt 6 for 64-bit Windows 10 and 11: the
#                                 version of the host's Qt, whose moc, uic and
#                                 rcc the build uses
#   scripts/windows-qt.sh x86     Qt 5.15 for 32-bit Windows 7 SP1 and later
#                                 (Qt 6 runs on no Windows before 10, nor on
#                                 a 32-bit one), with its own moc, uic, rcc
#   scripts/windows-qt.sh --prefix [x64|x86]
#                                 builds nothing: prints the folder of its
#                                 Debian sources, then the prefix, as this
#                                 machine sees them (outside the build root),
#                                 for whoever keeps them (the forge's cache)
#
# The cache directory is named by a key of the source version, the configure
# options, the toolchain and the compiler; it appears only complete: the build
# happens in a scratch folder and the finished prefix is renamed into place
# after its stamp is written. Other folders of ours of the same Qt major
# version in the cache are stale. It runs in the Debian 12 build root
# (scripts/in-build-root.sh): its compilers, its Qt, its Debian sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${IN_BUILD_ROOT:-}" ] || exec "$root/scripts/in-build-root.sh" "$root/scripts/windows-qt.sh" "$@"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
jobs=$(nproc 2>/dev/null || echo 2)
print_only=
[ "${1:-}" != --prefix ] || { print_only=1; shift; }
target=${1:-x64}

fail() {
    echo "windows-qt: $1" >&2
    [ -n "${2:-}" ] && echo "Выполните вручную, чтобы увидеть ошибку: $2" >&2
    exit 1
}

# What each Qt is: its Debian source, its compiler, its options (the
# features both Qts leave out, and why: scripts/qt-features.sh).
. "$root/scripts/qt-features.sh"
case $target in
x64)
    triple=x86_64-w64-mingw32
    compiler_deb=g++-mingw-w64-x86-64-posix
    toolchain=$root/cmake/mingw-w64-x86_64.cmake
    tools=(ninja cmake)
    source_pkg=qt6-base
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
        fail "не установлен qt6-base-dev (Qt хоста)" "scripts/setup.sh --windows"
    # Direct2D stays: without it Qt 6.4 leaves out the DirectWrite font
    # database that the Windows platform plugin still calls.
    off=("${features_off[@]}" dbus printsupport opengl freetype raster_fp jpeg androiddeployqt zstd icu)
    qt_options=(
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_optimize_size=ON
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
        -DQT_QPA_DEFAULT_PLATFORM=windows
        -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_accessibility=ON
        -DINPUT_opengl=no
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
        -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    )
    for feature in "${off[@]}"; do qt_options+=("-DFEATURE_$feature=OFF"); done
    ;;
x86)
    triple=i686-w64-mingw32
    compiler_deb=g++-mingw-w64-i686-posix
    tools=(make g++)
    source_pkg=qtbase-opensource-src
    # Debian 12's Qt 5.15, the newest of its versions apt knows.
    version=$(apt-cache showsrc "$source_pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
    [ -n "$version" ] || fail "apt не знает исходников $source_pkg (включены ли deb-src?)" "scripts/setup.sh --windows"
    # Tablet events: Debian's tarball drops the wintab header the Windows
    # plugin would include. Printer is 5.15's name for print support. No
    # JPEG: nothing of ours reads one. Direct2D stays, as for Qt 6: without
    # it 5.15 leaves out its DirectWrite font engine, and text scaled by a
    # fractional factor is drawn by GDI with the advances of the unscaled
    # size, letters spaced unevenly. The compilers are named in full: the
    # plain i686-w64-mingw32-g++ may be the win32 thread model's.
    # The same features in 5.15's names (dashes, but in the image formats');
    # D-Bus, OpenGL and FreeType have options of their own.
    off=(printer)
    for feature in "${features_off[@]}"; do
        [[ $feature == imageformat_* ]] || feature=${feature//_/-}
        off+=("$feature")
    done
    qt_options=(
        -opensource -confirm-license -release -static -optimize-size -nomake examples -nomake tests
        -xplatform win32-g++ -device-option CROSS_COMPILE=$triple-
        QMAKE_CC=$triple-gcc-posix QMAKE_CXX=$triple-g++-posix
        QMAKE_LINK=$triple-g++-posix QMAKE_LINK_C=$triple-gcc-posix
        -no-dbus -no-opengl
        -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -no-freetype -no-icu -no-zstd -no-openssl
    )
    for feature in "${off[@]}"; do qt_options+=("-no-feature-$feature"); done
    ;;
*) fail "неизвестная сборка Qt «$target»: x64 (Qt 6, Windows 10 и 11) или x86 (Qt 5.15, Windows 7 и новее)" ;;
esac

for tool in "$triple-g++-posix" "${tools[@]}" dpkg-source dpkg-architecture apt-get flock; do
    command -v "$tool" >/dev/null || fail "нет программы $tool" "scripts/setup.sh --windows"
done
upstream=${version%%+*}
upstream=${upstream%%-*}
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

compiler=$($triple-g++-posix --version | head -n 1)
compiler_pkg=$(dpkg-query -W -f='${Version}' $compiler_deb 2>/dev/null || true)
# The layout of the prefix beyond Qt's own install (the licence texts), and
# how it is built beyond the options (its time, below).
if [ "$target" = x64 ]; then
    layout=3
    key_text=$(printf '%s\n' "layout $layout" "qt6-base $version" "${qt_options[*]}" "$compiler $compiler_pkg" \
        "host $host_cmake_dir" "$(cat "$toolchain")")
else
    layout=3
    key_text=$(printf '%s\n' "layout $layout" "$source_pkg $version" "${qt_options[*]}" "$compiler $compiler_pkg")
fi
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/qt-$upstream-$key
# The source package, kept between builds with other options.
src_dir=$cache/src-$version
# The names the build gives them, the cache at its path outside.
if [ -n "$print_only" ]; then
    printf '%s\n' "${HOST_CACHE:-$cache}/${src_dir##*/}" "${HOST_CACHE:-$cache}/${prefix##*/}"
    exit 0
fi

complete() { [ -f "$prefix/.complete" ] && [ "$(cat "$prefix/.complete")" = "$key_text" ]; }
if complete; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/qt.lock"
if ! flock -n 9; then
    echo "windows-qt: Qt для Windows уже собирается другим запуском, жду…" >&2
    flock 9
fi
if complete; then
    echo "$prefix"
    exit 0
fi
# Under the lock nobody else builds: what is left is from interrupted runs.
rm -rf "$cache"/qt-build.* "$prefix"

scratch=$(mktemp -d "$cache/qt-build.XXXXXX")
log=$cache/qt-$target-build.log
trap 'rm -rf "$scratch"' EXIT
: >"$log"
echo "windows-qt: собираю Qt $version для Windows (один раз, несколько минут; журнал: $log)" >&2

if ! ls "$src_dir"/*.dsc >/dev/null 2>&1; then
    mkdir "$scratch/download"
    (cd "$scratch/download" && apt-get source --download-only "$source_pkg=$version") >>"$log" 2>&1 ||
        fail "не удалось скачать исходники $source_pkg $version (включены ли deb-src? scripts/setup.sh --windows)" \
            "apt-get source --download-only $source_pkg=$version"
    rm -rf "$src_dir"
    mv "$scratch/download" "$src_dir"
fi
# Unpacks with Debian's patches and checks the tarballs against the .dsc.
dpkg-source -x "$src_dir/${source_pkg}_"*.dsc "$scratch/src" >>"$log" 2>&1 ||
    { rm -rf "$src_dir"; fail "исходники $source_pkg в $src_dir повреждены (удалены, запустите снова)" \
        "dpkg-source -x $src_dir/${source_pkg}_*.dsc"; }

# The one time in what Qt's build makes (the gzip header of the MIME database
# in Qt6Core.dll, which CMake then leaves out): that of the Debian source, as
# in Debian's own builds, so that a rebuild gives the same DLLs.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$scratch/src/debian/changelog" -STimestamp) ||
    fail "нет даты в $scratch/src/debian/changelog"
export SOURCE_DATE_EPOCH

failed() { tail -n 30 "$log" >&2; fail "$1 Qt не удалась (журнал: $log)" "$0 $target"; }
start=$SECONDS
mkdir "$scratch/build"
if [ "$target" = x64 ]; then
    cmake -G Ninja -S "$scratch/src" -B "$scratch/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >>"$log" 2>&1 || failed "настройка сборки"
    echo "windows-qt: настройка — $((SECONDS - start)) с" >&2
    cmake --build "$scratch/build" --parallel "$jobs" >>"$log" 2>&1 || failed "сборка"
    cmake --install "$scratch/build" --prefix "$scratch/prefix" >>"$log" 2>&1 || failed "установка"
else
    # What cmake/mingw-w64-x86_64.cmake gives Qt 6, said to qmake: no link
    # time, no scratch folder in the binaries, a section a function. And no
    # unwind tables for code built without exceptions (most of Qt 5): on
    # 32-bit Windows they are DWARF tables (1.5 MB of the program) that only
    # a throw reads, where 64-bit Windows' own unwinding needs its tables.
    # MAKEFLAGS: configure builds qmake on one core otherwise.
    size_flags='-ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables'
    (cd "$scratch/build" && MAKEFLAGS=-j$jobs "$scratch/src/configure" -prefix "$prefix" "${qt_options[@]}" \
        "QMAKE_LFLAGS+=-Wl,--no-insert-timestamp" \
        "QMAKE_CFLAGS+=-ffile-prefix-map=$scratch=. $size_flags" \
        "QMAKE_CXXFLAGS+=-ffile-prefix-map=$scratch=. $size_flags") \
        >>"$log" 2>&1 || failed "настройка сборки"
    echo "windows-qt: настройка — $((SECONDS - start)) с" >&2
    make -C "$scratch/build" -j"$jobs" >>"$log" 2>&1 || failed "сборка"
    # Installed under the scratch folder, the prefix it will be renamed to
    # written into Qt's paths.
    make -C "$scratch/build" install INSTALL_ROOT="$scratch/root" >>"$log" 2>&1 || failed "установка"
    mv "$scratch/root$prefix" "$scratch/prefix"
fi
echo "windows-qt: собрано за $((SECONDS - start)) с" >&2

collect_qt_licences "$scratch/src" "$scratch/prefix"

# The stamp last, then one rename: a prefix exists only complete.
printf '%s' "$key_text" >"$scratch/prefix/.complete"
mv "$scratch/prefix" "$prefix"
for old in "$cache/qt-${upstream%%.*}".*; do
    [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "$prefix"
