#!/usr/bin/env bash
# Makes the Debian package of a build and checks it with lintian: any error or
# warning fails; info and pedantic tags are shown.
# Usage: lintian.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
for tool in cpack lintian dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool (run scripts/setup.sh --tests)" >&2; exit 1; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    exit 1
fi
deb=$(ls "$out"/*.deb)
echo "lintian $(lintian --version | sed 's/^Lintian v//') on $(basename "$deb"):"
lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb"
echo "no error, no warning"
