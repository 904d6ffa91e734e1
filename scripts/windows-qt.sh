#!/usr/bin/env bash
# Qt for 64-bit Windows, cross-built once from Debian's own qtbase source (the
# version of the host's Qt, whose moc, uic and rcc the build uses) and kept in
# the user's cache. Prints the installed prefix on the last line of stdout.
#
# The cache directory is named by a key of the source version, the configure
# options, the toolchain and the compiler; it appears only complete: the build
# happens in a scratch folder and the finished prefix is renamed into place
# after its stamp is written. Other folders of ours in the cache are stale.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
jobs=$(nproc 2>/dev/null || echo 2)

fail() {
    echo "windows-qt: $1" >&2
    [ -n "${2:-}" ] && echo "Выполните вручную, чтобы увидеть ошибку: $2" >&2
    exit 1
}

for tool in x86_64-w64-mingw32-g++-posix ninja cmake dpkg-source dpkg-architecture apt-get flock; do
    command -v "$tool" >/dev/null || fail "нет программы $tool" "scripts/setup.sh --windows"
done

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
    fail "не установлен qt6-base-dev (Qt хоста)" "scripts/setup.sh --windows"
upstream=${version%%+*}
upstream=${upstream%%-*}
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

# As small as the program and its tests need: Core, Gui, Widgets, Test, the
# Windows and offscreen platforms, the Windows style; Qt's own bundled
# libraries; shared DLLs, so that Qt can be replaced as its licence expects.
# Direct2D stays: without it Qt 6.4 leaves out the DirectWrite font database
# that the Windows platform plugin still calls.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_accessibility=ON
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF
    -DFEATURE_androiddeployqt=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
compiler_pkg=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || true)
# The layout of the prefix beyond Qt's own install (the licence texts), and
# how it is built beyond the options (its time, below).
layout=3
key_text=$(printf '%s\n' "layout $layout" "qt6-base $version" "${qt_options[*]}" "$compiler $compiler_pkg" \
    "host $host_cmake_dir" "$(cat "$toolchain")")
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix=$cache/qt-$upstream-$key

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
log=$cache/qt-build.log
trap 'rm -rf "$scratch"' EXIT
: >"$log"
echo "windows-qt: собираю Qt $version для Windows (один раз, несколько минут; журнал: $log)" >&2

# The source package, kept between builds with other options.
src_dir=$cache/src-$version
if ! ls "$src_dir"/*.dsc >/dev/null 2>&1; then
    mkdir "$scratch/download"
    (cd "$scratch/download" && apt-get source --download-only "qt6-base=$version") >>"$log" 2>&1 ||
        fail "не удалось скачать исходники qt6-base $version (включены ли deb-src? scripts/setup.sh --windows)" \
            "apt-get source --download-only qt6-base=$version"
    rm -rf "$src_dir"
    mv "$scratch/download" "$src_dir"
fi
# Unpacks with Debian's patches and checks the tarballs against the .dsc.
dpkg-source -x "$src_dir"/qt6-base_*.dsc "$scratch/src" >>"$log" 2>&1 ||
    { rm -rf "$src_dir"; fail "исходники qt6-base в $src_dir повреждены (удалены, запустите снова)" \
        "dpkg-source -x $src_dir/qt6-base_*.dsc"; }

# The one time in what Qt's build makes (the gzip header of the MIME database
# in Qt6Core.dll, which CMake then leaves out): that of the Debian source, as
# in Debian's own builds, so that a rebuild gives the same DLLs.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$scratch/src/debian/changelog" -STimestamp) ||
    fail "нет даты в $scratch/src/debian/changelog"
export SOURCE_DATE_EPOCH

start=$SECONDS
cmake -G Ninja -S "$scratch/src" -B "$scratch/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; fail "настройка сборки Qt не удалась (журнал: $log)" "$0"; }
echo "windows-qt: настройка — $((SECONDS - start)) с" >&2
cmake --build "$scratch/build" --parallel "$jobs" >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; fail "сборка Qt не удалась (журнал: $log)" "$0"; }
cmake --install "$scratch/build" --prefix "$scratch/prefix" >>"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; fail "установка Qt не удалась (журнал: $log)" "$0"; }
echo "windows-qt: собрано за $((SECONDS - start)) с" >&2

# Licence texts of what the DLLs contain: Qt's, and those of the libraries it
# bundles (their notices go with every binary copy).
licences=$scratch/prefix/share/licenses/qt
mkdir -p "$licences"
cp "$scratch/src/LICENSES/LGPL-3.0-only.txt" "$scratch/src/LICENSES/GPL-3.0-only.txt" "$licences/"
for dir in "$scratch"/src/src/3rdparty/*/; do
    name=$(basename "$dir")
    case $name in android | gradle | wasm | xcb | forkfd | dbus-ifaces) continue ;; esac
    for f in "$dir"*; do
        case $(basename "$f") in LICEN[CS]E* | COPYING* | COPYRIGHT* | *-LICENSE* | *_LICENSE* | *-license.txt)
            mkdir -p "$licences/$name" && cp "$f" "$licences/$name/" ;;
        esac
    done
done

# The stamp last, then one rename: a prefix exists only complete.
printf '%s' "$key_text" >"$scratch/prefix/.complete"
mv "$scratch/prefix" "$prefix"
for old in "$cache"/qt-[0-9]*; do
    [ "$old" = "$prefix" ] || rm -rf "$old"
done
echo "$prefix"
