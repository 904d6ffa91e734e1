#!/usr/bin/env bash
# Prints the release notes of a version: its section of CHANGELOG.md, from its
# heading ("## 1.0.0 — <date>") to the next one; without a changelog, one line
# naming the version.
# Usage: scripts/release-notes.sh VERSION
set -euo pipefail
version=${1:?usage: scripts/release-notes.sh VERSION}
changelog=$(dirname "$0")/../CHANGELOG.md
if [ ! -f "$changelog" ]; then
    echo "## $version"
    exit 0
fi
awk -v heading="## $version " '/^## / { inside = index($0, heading) == 1; if (inside) found = 1 } inside
    END { if (!found) { print "release-notes.sh: в CHANGELOG.md нет раздела " heading > "/dev/stderr"; exit 1 } }' "$changelog"
