#!/usr/bin/env bash
# AppStream's validator on the metainfo file (validate) or on a package's
# unpacked files (validate-tree): any error or warning fails, infos are shown.
# One warning is shown as an info instead: the project has no homepage, and
# AppStream 1.0 warns of a missing one (url-homepage-missing; 0.16 has no such
# check and would refuse the option).
# Usage: appstream.sh validate FILE | validate-tree FOLDER
set -euo pipefail
what=$1 path=$2
command -v appstreamcli >/dev/null || { echo "missing tool: appstreamcli (run scripts/setup.sh --tests)" >&2; exit 1; }
version=$(appstreamcli --version | sed -n 's/^AppStream version: //p')
lowered=()
if [ "$(printf '%s\n' 1.0 "$version" | sort -V | head -n 1)" = 1.0 ]; then
    lowered=(--override=url-homepage-missing=info)
    echo "AppStream $version: no homepage to name, url-homepage-missing shown as an info"
fi
appstreamcli "$what" --no-net "${lowered[@]}" "$path"
