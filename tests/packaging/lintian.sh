#!/usr/bin/env bash
# Checks a Debian package with lintian: any error or warning fails; info and
# pedantic tags are shown. The package is made from a build, or given.
# lintian's AppStream check (appstreamcli validate-tree) is left to
# appstream.sh on the package's files, which names each problem and treats the
# missing homepage as an info, as the metainfo's own test does.
# Usage: lintian.sh BUILD_DIR | lintian.sh --deb PACKAGE.deb
set -euo pipefail
tools=(lintian dpkg-deb appstreamcli)
if [ "$1" = --deb ]; then
    deb=$(realpath "$2") build=
else
    build=$(realpath "$1") deb=
    tools+=(cpack dpkg-shlibdeps)
fi
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ -n "$build" ]; then
    if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
        cat "$out/cpack.log" >&2
        exit 1
    fi
    deb=$(ls "$out"/*.deb)
fi
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$deb"):"
# Lintian 2.116 (Debian 12) has no such check.
suppress=()
if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
    suppress=(--suppress-tags appstream-metadata-validation-failed)
fi
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "${suppress[@]}" "$deb"
echo "no error, no warning"
dpkg-deb -x "$deb" "$out/files"
bash "$(dirname "$0")/appstream.sh" validate-tree "$out/files"
