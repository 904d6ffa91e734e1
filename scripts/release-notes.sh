#!/usr/bin/env bash
# Prints the release notes of a version: its section of CHANGELOG.md, from its
# heading ("## 1.0.0 — 2026-12-20") to the next version's, without the blank
# lines at its end. Fails if the changelog has no such section, or two.
# Usage: scripts/release-notes.sh VERSION [CHANGELOG]
set -euo pipefail
version=${1:?usage: scripts/release-notes.sh VERSION [CHANGELOG]}
changelog=${2:-$(dirname "$0")/../CHANGELOG.md}
[ -r "$changelog" ] || { echo "release-notes.sh: не читается $changelog" >&2; exit 1; }

# Compared as a string, not a pattern: the dots of 1.0.0 are dots.
awk -v heading="## $version — " -v file="$changelog" '
    /^## / { inside = index($0, heading) == 1 && length($0) > length(heading); if (inside) found++ }
    inside && found == 1 { lines[++n] = $0 }
    END {
        if (found != 1) {
            printf "release-notes.sh: в %s %s раздела «%s<дата>»\n", file,
                   found ? "больше одного" : "нет", heading > "/dev/stderr"
            exit 1
        }
        while (n > 1 && lines[n] ~ /^[ \t]*$/) n--
        for (i = 1; i <= n; i++) print lines[i]
    }' "$changelog"
