#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows into build-windows/ against the
# cached Qt (scripts/windows-qt.sh builds it the first time). Extra arguments
# go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

qt=$(scripts/windows-qt.sh | tail -n 1)
[ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || { echo "windows-build: no Qt for Windows in '$qt'" >&2; exit 1; }
# CMake keeps the Qt it found: a folder set up with another Qt (one of an
# older key, or from another cache) is set up afresh.
fresh=()
if [ -f build-windows/CMakeCache.txt ] && ! grep -qF "Qt6_DIR:PATH=$qt/" build-windows/CMakeCache.txt; then
    fresh=(--fresh)
fi
# Qt's toolchain file loads ours and finds Qt wherever the cache is.
cmake "${fresh[@]}" -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    "$@"
cmake --build build-windows --parallel "$(nproc 2>/dev/null || echo 2)"
