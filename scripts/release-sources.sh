#!/usr/bin/env bash
# Puts a Debian source package (the .dsc and the files it names) into DEST
# beside the release: the Windows and portable Linux programs link Qt in, and
# its licence wants the source it was built from published with them. A
# source already in DEST (the portable program's Qt is the 64-bit Windows
# one's) is copied over itself, the same files. Each file is checked
# against the .dsc (scripts/check-dsc.sh) before it is copied. Prints the
# build-info's lines for it: " ARCH: NAME VERSION", then "  SHA-256 FILE" of
# each file.
#
# The package comes from the cache: the folder scripts/windows-qt.sh keeps
# Qt's source in (src-VERSION), or else one of its own, src-NAME-VERSION,
# fetched once from the build root's archive, so that a second release
# downloads nothing. Runs in the Debian 12 build root (scripts/in-build-root.sh).
# Usage: scripts/release-sources.sh DEST ARCH NAME VERSION
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ -n "${IN_BUILD_ROOT:-}" ] || exec "$root/scripts/in-build-root.sh" "$root/scripts/release-sources.sh" "$@"
[[ $# -eq 4 && -n $3 && -n $4 ]] ||
    { echo "release-sources: нужны папка, сборка, пакет исходников и его версия, а дано: $*" >&2; exit 2; }
dest=$1 arch=$2 name=$3 version=$4
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
fail() {
    echo "release-sources: $1" >&2
    [ -n "${2:-}" ] && echo "$2" >&2
    exit 1
}

# The files of a source package carry no epoch.
dsc_name=${name}_${version#*:}.dsc
dir=
for candidate in "$cache/src-$version" "$cache/src-$name-$version"; do
    if [ -f "$candidate/$dsc_name" ]; then
        dir=$candidate
        break
    fi
done

if [ -z "$dir" ]; then
    dir=$cache/src-$name-$version
    mkdir -p "$cache"
    exec 8>"$cache/src.lock"
    flock 8
    # Under the lock nobody else downloads: what is left is from interrupted runs.
    rm -rf "$cache"/src-download.*
    if [ ! -f "$dir/$dsc_name" ]; then
        download=$(mktemp -d "$cache/src-download.XXXXXX")
        trap 'rm -rf "$download"' EXIT
        echo "release-sources: скачиваю исходники $name $version (один раз)" >&2
        if ! (cd "$download" && apt-get source --download-only "$name=$version") >&2; then
            # An archive that serves the .dsc but not the files it names (a
            # partial mirror): a release from it is not whole and is refused,
            # but for a test of the release, which says so: the .dsc goes out,
            # its files are listed as missing.
            if [ "${RELEASE_SOURCES_MAY_BE_MISSING:-}" = 1 ] && [ -f "$download/$dsc_name" ]; then
                echo "release-sources: ВНИМАНИЕ: архив отдал только $dsc_name; выпуск без файлов исходников" \
                    "$name $version — не для публикации" >&2
                cp "$download/$dsc_name" "$dest/"
                echo " $arch: $name $version"
                echo "  $(sha256sum <"$download/$dsc_name" | cut -d " " -f 1) $dsc_name"
                "$root/scripts/check-dsc.sh" --names "$download/$dsc_name" | sed 's/^/  /; s/$/ missing/'
                exit 0
            fi
            fail "не удалось скачать исходники $name $version из архива Debian корня сборки" \
                "Выполните вручную в пустой папке, чтобы увидеть ошибку: scripts/in-build-root.sh apt-get source --download-only $name=$version"
        fi
        "$root/scripts/check-dsc.sh" "$download/$dsc_name" >/dev/null ||
            fail "скачанные исходники $name $version не совпадают со своим .dsc"
        rm -rf "$dir"
        mv "$download" "$dir"
    fi
    flock -u 8
fi

# Checked where they are kept, then copied: what goes out is what was checked.
checked=$("$root/scripts/check-dsc.sh" "$dir/$dsc_name") ||
    fail "исходники $name $version в $dir не те, что в Debian: выпуск не собран" \
        "Удалите папку ${HOST_CACHE:-$cache}/${dir##*/} и запустите снова: они скачаются заново."
# The .dsc is the one of this package and version, not of another kept under its name.
for field in "Source: $name" "Version: $version"; do
    grep -qx "$field" "$dir/$dsc_name" || fail "в $dir/$dsc_name нет строки «$field»"
done
echo " $arch: $name $version"
while read -r sum file; do
    cp "$dir/$file" "$dest/"
    echo "  $sum $file"
done <<<"$checked"
