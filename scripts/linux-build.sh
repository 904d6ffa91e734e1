#!/usr/bin/env bash
# Builds the portable Linux program against the cached static Qt
# (scripts/linux-qt.sh builds it and its CMake the first time) in the Debian 11
# root, into build-linux/, and its tarball:
# build-linux/orientation-test-VERSION-linux-x86_64.tar.xz and SHA256SUMS.
# Other arguments go to CMake's configure step (-DBUILD_TESTING=ON: the tests
# of what it ships, tests/portable, run on this machine by ctest).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${IN_BUILD_ROOT:-}" ]; then
    folders=$(scripts/linux-qt.sh | tail -n 2)
    # Qt's Russian texts as the Debian 12 build root has them (Debian 11 has no
    # Qt 6): those of the same Qt, as in the 64-bit Windows program.
    build_root=$(scripts/build-root.sh | tail -n 1)
    exec scripts/in-build-root.sh --debian11 scripts/linux-build.sh --in-root \
        "$(head -n 1 <<<"$folders")" "$(tail -n 1 <<<"$folders")" "${build_root##*/}" "$@"
fi
[ "${1:-}" = --in-root ] || { echo "linux-build: запускайте без --in-root, вне корня сборки" >&2; exit 2; }
cmake_prefix=$2 qt=$3
qm=${cmake_prefix%/*}/$4/usr/share/qt6/translations/qtbase_ru.qm
shift 4
export PATH=$cmake_prefix/bin:$PATH
dir=build-linux
# CMake keeps the Qt it found: a folder set up with another Qt is set up afresh.
fresh=()
if [ -f $dir/CMakeCache.txt ] && ! grep -qF "Qt6_DIR:PATH=$qt/" $dir/CMakeCache.txt; then
    fresh=(--fresh)
fi
cmake "${fresh[@]}" -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=Release -DPORTABLE=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/linux-portable.cmake" -DCMAKE_PREFIX_PATH="$qt" -DQT_RUSSIAN_QM="$qm" "$@"
cmake --build $dir --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
cmake --build $dir --target linux-package
