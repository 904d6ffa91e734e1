#!/usr/bin/env bash
# Cross-builds the program for Windows against the cached Qt
# (scripts/windows-qt.sh builds it the first time):
#   scripts/windows-build.sh [x64] ...   64-bit, Qt 6, into build-windows/
#   scripts/windows-build.sh x86 ...     32-bit, Qt 5.15, into build-windows-x86/
# Other arguments go to CMake's configure step. It runs in the Debian 12 build
# root (scripts/in-build-root.sh), the Wine root of the tests (-DWINE_ROOT=)
# seen there too.
set -euo pipefail
cd "$(dirname "$0")/.."
target=x64
case ${1:-} in x64 | x86) target=$1; shift ;; esac
if [ -z "${IN_BUILD_ROOT:-}" ]; then
    seen=()
    for arg; do
        case $arg in -DWINE_ROOT=*) seen=(--ro "${arg#-DWINE_ROOT=}") ;; esac
    done
    exec scripts/in-build-root.sh "${seen[@]}" scripts/windows-build.sh "$target" "$@"
fi
host_cmake_dir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake

qt=$(scripts/windows-qt.sh "$target" | tail -n 1)
if [ "$target" = x64 ]; then
    dir=build-windows
    qt_dir=$qt/lib/cmake/Qt6
    # Qt's toolchain file loads ours and finds Qt wherever the cache is.
    options=(-DCMAKE_TOOLCHAIN_FILE="$qt_dir/qt.toolchain.cmake"
             -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
             -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir")
else
    dir=build-windows-x86
    qt_dir=$qt/lib/cmake/Qt5
    # Qt 5 has no toolchain file: ours, with Qt's prefix among the target's.
    options=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-i686.cmake"
             -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt")
    # Its ZIP and MSI beside the 64-bit ones, in one SHA256SUMS.
    options+=(-DWINDOWS_PACKAGES_DIR="$PWD/build-windows")
fi
[ -d "$qt_dir" ] || { echo "windows-build: no Qt for Windows in '$qt'" >&2; exit 1; }
# CMake keeps the Qt it found: a folder set up with another Qt (one of an
# older key, or from another cache) is set up afresh.
fresh=()
if [ -f $dir/CMakeCache.txt ] && ! grep -qF "Qt${qt_dir##*Qt}_DIR:PATH=$qt/" $dir/CMakeCache.txt; then
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" "$@"
cmake --build $dir --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
