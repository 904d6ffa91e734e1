#!/usr/bin/env bash
# scripts/windows-qt.sh --prefix, which the forge's workflows key their cache
# by, on stand-ins for the build root's tools: for each Qt it builds, fetches
# and writes nothing, and prints the folder of the Debian sources that the
# build then fetches and the prefix that the build then configures Qt into
# (seen through HOST_CACHE, the cache's path outside the root, when given).
# The build stops at its configure step: the stand-in for cmake (x64) or
# Qt's configure (x86) notes its arguments and fails.
# Usage: windows-qt-prefix.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/windows-qt.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

bin=$dir/bin
mkdir "$bin"
tool() { printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1" && chmod +x "$bin/$1"; }
tool dpkg-query 'case "$*" in *qt6-base-dev*) echo "6.4.2+dfsg-10" ;; *) echo "10.0.0-3+26" ;; esac'
tool apt-cache 'printf "Package: qtbase-opensource-src\nVersion: 5.15.8+dfsg-11+deb12u3\n"'
# apt-get source --download-only PACKAGE=VERSION: its .dsc in the current folder.
tool apt-get 'for last; do :; done; touch "${last%%=*}_${last#*=}.dsc"'
# dpkg-source -x DSC DIR: a tree with a changelog and a configure that notes.
tool dpkg-source "mkdir -p \"\$3/debian\" && touch \"\$3/debian/changelog\" &&
printf '#!/bin/sh\necho \"\$*\" >$dir/configured\nexit 1\n' >\"\$3/configure\" && chmod +x \"\$3/configure\""
tool dpkg-parsechangelog 'echo 1700000000'
tool dpkg-architecture 'echo x86_64-linux-gnu'
tool cmake "echo \"\$*\" >$dir/configured; exit 1"
for t in ninja make g++; do tool "$t" 'exit 1'; done
for triple in x86_64-w64-mingw32 i686-w64-mingw32; do tool "$triple-g++-posix" 'echo "$0 (GCC) 12-posix"'; done

# qt [VAR=VALUE]... ARG...: the script as in the build root, on the stand-ins.
qt() {
    local vars=()
    while [[ ${1:-} == *=* ]]; do vars+=("$1"); shift; done
    env -i PATH="$bin:/usr/bin:/bin" HOME="$dir/home" IN_BUILD_ROOT=1 XDG_CACHE_HOME="$dir/cache" "${vars[@]}" \
        bash "$script" "$@"
}
cache=$dir/cache/orientation-test

for arch in x64 x86; do
    rm -rf "$dir/cache" "$dir/configured"
    if ! printed=$(qt --prefix "$arch" 2>"$dir/err"); then
        fail "$arch: --prefix failed: $(cat "$dir/err")"
        continue
    fi
    [ ! -e "$dir/cache" ] || fail "$arch: --prefix wrote into the cache: $(find "$dir/cache")"
    [ ! -e "$dir/configured" ] || fail "$arch: --prefix configured a build"
    [ "$(wc -l <<<"$printed")" = 2 ] || fail "$arch: --prefix printed not two lines but:"$'\n'"$printed"
    sources=$(head -n 1 <<<"$printed") prefix=$(tail -n 1 <<<"$printed")
    case $prefix in "$cache"/qt-?*) ;; *) fail "$arch: prefix $prefix, not a qt- folder in $cache" ;; esac
    case $sources in "$cache"/src-?*) ;; *) fail "$arch: sources $sources, not a src- folder in $cache" ;; esac

    outside=$(qt HOST_CACHE=/elsewhere/orientation-test --prefix "$arch" 2>&1) || true
    [ "$outside" = "/elsewhere/orientation-test/${sources##*/}"$'\n'"/elsewhere/orientation-test/${prefix##*/}" ] ||
        fail "$arch: with HOST_CACHE=/elsewhere/orientation-test --prefix printed"$'\n'"$outside"

    if qt "$arch" >"$dir/out" 2>&1; then
        fail "$arch: the build went past its configure step"
    elif [ ! -f "$dir/configured" ]; then
        fail "$arch: the build stopped before its configure step:"$'\n'"$(cat "$dir/out")"
    else
        # cmake -DCMAKE_INSTALL_PREFIX=DIR (x64), configure -prefix DIR (x86).
        used=$(tr ' ' '\n' <"$dir/configured" | sed -n 's/^-DCMAKE_INSTALL_PREFIX=//p')
        [ -n "$used" ] || used=$(tr ' ' '\n' <"$dir/configured" | sed -n '/^-prefix$/{n;p;}')
        [ "$used" = "$prefix" ] || fail "$arch: the build configures Qt into «$used», --prefix printed «$prefix»"
        ls "$sources"/*.dsc >/dev/null 2>&1 || fail "$arch: the build fetched its sources elsewhere than $sources: $(ls "$cache")"
    fi
    [ "$arch" = x86 ] || x64_prefix=$prefix
done
[ "${x64_prefix:-}" != "${prefix:-}" ] || fail "x64 and x86 print the same prefix «${prefix:-}»"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "windows-qt.sh --prefix prints the folders the build of each Qt uses, and builds nothing"
