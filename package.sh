#!/usr/bin/env bash
# Builds the Debian package and installs it. With --build-only it stops at the
# package, whose path it prints. With --windows it builds the Windows ZIPs and
# MSIs instead (and installs nothing): 64-bit on Qt 6 for Windows 10 and 11,
# 32-bit on Qt 5.15 for Windows 7 SP1 and later.
set -euo pipefail
cd "$(dirname "$0")"
# The packages' files and folders get the same modes whatever the caller's umask.
umask 022

if [ "${1:-}" = "--windows" ]; then
    # The ZIPs and the MSIs for Windows, cross-built in build-windows/ and
    # build-windows-x86/, all four in build-windows/.
    scripts/setup.sh --windows
    scripts/windows-build.sh x64 -DBUILD_TESTING=OFF
    cmake --build build-windows --target windows-packages
    scripts/windows-build.sh x86 -DBUILD_TESTING=OFF
    cmake --build build-windows-x86 --target windows-packages
    echo "Для Windows: build-windows/orientation-test-*-windows-x64.zip и .msi (Windows 10 и 11)," \
        "orientation-test-*-windows7-x86.zip и .msi (Windows 7, 8.1 и 32-разрядные), их контрольные суммы — build-windows/SHA256SUMS"
    exit 0
fi

scripts/setup.sh --package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-package --parallel "$(nproc 2>/dev/null || echo 2)"
(cd build-package && cpack -G DEB)
deb=$(ls -t build-package/orientation-test_*.deb | head -n 1)
(cd build-package && sha256sum "$(basename "$deb")" >SHA256SUMS)
echo "Пакет: $deb (контрольная сумма — build-package/SHA256SUMS)"
[ "${1:-}" = "--build-only" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "./$deb"
else
    sudo apt-get install -y "./$deb"
fi
echo "Программа установлена: меню «Образование» → «Тест по методике Смекала-Кучера», или команда orientation-test."
