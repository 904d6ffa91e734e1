#!/usr/bin/env bash
# Builds the Debian package and installs it. With --build-only it stops at the
# package, whose path it prints. With --windows it builds the Windows ZIPs and
# MSIs instead (and installs nothing): 64-bit on Qt 6 for Windows 10 and 11,
# 32-bit on Qt 5.15 for Windows 7 SP1 and later, in the Debian 12 build root
# (scripts/in-build-root.sh). With --release it builds, from a committed tree
# and all in the build roots, what a release publishes, into dist/: the Debian
# package, the Windows ZIPs and MSIs, the portable Linux program's tarball
# (built in the Debian 11 root), the source archive of the commit, the Debian
# sources of the Qts and of Qt's Russian texts that the Windows and portable
# programs link in, the build's record (every package of both roots, those
# sources, what else is linked in and what built it), the release notes and
# SHA256SUMS over them all.
set -euo pipefail
cd "$(dirname "$0")"
# The packages' files and folders get the same modes whatever the caller's umask.
umask 022

mode=${1:-}
case $mode in
    "" | --build-only | --windows | --release) ;;
    *) echo "package.sh: неизвестный ключ «$mode»; есть --build-only, --windows и --release" >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "package.sh: ключ только один, а дано: $*" >&2; exit 2; }

# The ZIPs and the MSIs for Windows, cross-built in build-windows/ and
# build-windows-x86/, all four in build-windows/.
windows_packages() {
    scripts/in-build-root.sh bash -ec '
        scripts/windows-build.sh x64 -DBUILD_TESTING=OFF
        cmake --build build-windows --target windows-packages
        scripts/windows-build.sh x86 -DBUILD_TESTING=OFF
        cmake --build build-windows-x86 --target windows-packages'
}

if [ "$mode" = --windows ]; then
    scripts/setup.sh --windows
    windows_packages
    echo "Для Windows: build-windows/orientation-test-*-windows-x64.zip и .msi (Windows 10 и 11)," \
        "orientation-test-*-windows7-x86.zip и .msi (Windows 7, 8.1 и 32-разрядные), их контрольные суммы — build-windows/SHA256SUMS"
    exit 0
fi

if [ "$mode" = --release ]; then
    refuse() { echo "package.sh --release: $1" >&2; exit 1; }
    command -v git >/dev/null && git rev-parse --git-dir >/dev/null 2>&1 ||
        refuse "выпуск собирается только из клона git"
    [ -z "$(git status --porcelain)" ] ||
        refuse "в дереве есть незафиксированные изменения (git status): выпуск собирается только из коммита"
    version=$(sed -n 's/^project(OrientationTest VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
    [ -n "$version" ] || refuse "нет версии в CMakeLists.txt (project(... VERSION ...))"
    for tag in $(git tag --points-at HEAD); do
        [ "$tag" = "v$version" ] || refuse "на коммите метка $tag, а версия в CMakeLists.txt — $version (метка v$version)"
    done
    scripts/setup.sh --release
    commit=$(git rev-parse HEAD)
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
    rm -rf dist build-release
    mkdir dist
    # The Debian package in a folder of its own: build-package/ is this
    # machine's.
    scripts/in-build-root.sh bash -ec '
        cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
        cmake --build build-release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
        cd build-release && cpack -G DEB'
    cp build-release/orientation-test_*.deb dist/
    windows_packages
    while read -r _ name; do cp "build-windows/$name" dist/; done <build-windows/SHA256SUMS
    scripts/linux-build.sh -DBUILD_TESTING=OFF
    while read -r _ name; do cp "build-linux/$name" dist/; done <build-linux/SHA256SUMS
    # CMake's prefix and Qt's, as the roots see them (the cache at one path).
    linux_folders=$(scripts/linux-qt.sh | tail -n 2)
    linux_cmake=$(head -n 1 <<<"$linux_folders") linux_qt=$(tail -n 1 <<<"$linux_folders")
    # The sources of the commit: git's order and owner, the commit's time,
    # its own modes whatever the user's git settings, no name or time in the
    # gzip header.
    git -c tar.umask=0022 -c core.autocrlf=false archive --format=tar --prefix="orientation-test-$version/" "$commit" |
        scripts/in-build-root.sh gzip -9n >"dist/orientation-test-$version.tar.gz"
    # What built it, as Debian's .buildinfo records it. The Debian sources of
    # what the programs link in go beside them, checked against their .dsc:
    # each Qt as the stamp of its build names it (the portable program's is
    # the 64-bit Windows one's source), and Qt's Russian texts as the root has
    # them installed (the portable program takes them from it too). CMake,
    # which builds the portable program and its Qt but is not part of them, is
    # named with its source's sums and not carried.
    scripts/in-build-root.sh bash -ec '
        echo "Format: 1.0"
        echo "Source: orientation-test"
        echo "Version: $1"
        echo "Git-Commit: $2"
        echo "Build-Origin: $(. /etc/os-release && echo "$NAME $VERSION")"
        echo "Build-Architecture: $(dpkg --print-architecture)"
        echo "Qt-Sources:"
        for arch in x64 x86 linux; do
            if [ $arch = linux ]; then qt=$4; else qt=$(scripts/windows-qt.sh $arch | tail -n 1); fi
            scripts/release-sources.sh dist $arch $(sed -n 2p "$qt/.complete")
        done
        echo "Qt-Translations-Sources:"
        for translations in x64:qt6-translations-l10n x86:qttranslations5-l10n linux:qt6-translations-l10n; do
            source=$(dpkg-query -W -f "\${source:Package} \${source:Version}" "${translations#*:}")
            scripts/release-sources.sh dist "${translations%%:*}" $source
        done
        echo "Linux-Build-Tool-Sources-Not-Linked:"
        read -r name version < <(sed -n 2p "$3/.complete")
        echo " linux: $name $version"
        checked=$(scripts/check-dsc.sh "$HOME/.cache/orientation-test/src-$name-$version/${name}_${version#*:}.dsc")
        sed "s/^/  /" <<<"$checked"
        echo "Environment:"
        echo " LANG=\"$LANG\""
        echo " SOURCE_DATE_EPOCH=\"$SOURCE_DATE_EPOCH\""
        echo "Installed-Build-Depends:"
        dpkg-query -W -f "\${db:Status-Abbrev} \${binary:Package} (= \${Version})\n" |
            sed -n "s/^ii  / /p" | LC_ALL=C sort | sed "\$!s/\$/,/"' _ "$version" "$commit" "$linux_cmake" "$linux_qt" \
        >"dist/orientation-test-$version.buildinfo"
    # The Debian 11 root of the portable program: its system, the Debian
    # sources of the archives linked into the program from it (the xcb
    # libraries of packaging/linux/static-libraries.txt, the C++ runtime and
    # libgcc), every package in it.
    scripts/in-build-root.sh --debian11 bash -ec '
        echo "Linux-Build-Origin: $(. /etc/os-release && echo "$NAME $VERSION")"
        echo "Linux-Static-Library-Sources:"
        multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
        for archive in $(sed -n "/^[^#]/s|.*|/usr/lib/$multiarch/&.a|p" packaging/linux/static-libraries.txt) \
                       $(g++ -print-file-name=libstdc++.a) $(gcc -print-file-name=libgcc.a) $(gcc -print-file-name=libgcc_eh.a); do
            package=$(dpkg-query -S "$(realpath "$archive")" | sed "s/[:,].*//")
            echo " ${archive##*/}: $(dpkg-query -W -f "\${source:Package} \${source:Version}" "$package")"
        done
        echo "Linux-Installed-Build-Depends:"
        dpkg-query -W -f "\${db:Status-Abbrev} \${binary:Package} (= \${Version})\n" |
            sed -n "s/^ii  / /p" | LC_ALL=C sort | sed "\$!s/\$/,/"' \
        >>"dist/orientation-test-$version.buildinfo"
    scripts/release-notes.sh "$version" >"dist/orientation-test-$version-notes.md"
    (cd dist && LC_ALL=C ls | grep -vx SHA256SUMS | xargs sha256sum >SHA256SUMS)
    echo "Выпуск $version ($commit): dist/, контрольные суммы — dist/SHA256SUMS"
    exit 0
fi

scripts/setup.sh --package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-package --parallel "$(nproc 2>/dev/null || echo 2)"
(cd build-package && cpack -G DEB)
deb=$(ls -t build-package/orientation-test_*.deb | head -n 1)
(cd build-package && sha256sum "$(basename "$deb")" >SHA256SUMS)
echo "Пакет: $deb (контрольная сумма — build-package/SHA256SUMS)"
[ "$mode" = --build-only ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y "./$deb"
else
    sudo apt-get install -y "./$deb"
fi
echo "Программа установлена: меню «Образование» → «Тест по методике Смекала-Кучера», или команда orientation-test."
