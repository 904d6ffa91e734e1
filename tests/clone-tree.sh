#!/usr/bin/env bash
# Clones the tree as it stands into DIR: its last commit and the changes to
# tracked files (`git add -N` brings in a new file); without git, a copy of the
# sources without build folders.
# Usage: clone-tree.sh SOURCE_DIR DIR
set -euo pipefail
src=$1 dir=$2
if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q --shared --no-checkout "$src" "$dir"
    git -C "$dir" checkout -q --detach "$(git -C "$src" rev-parse HEAD)"
    git -C "$src" diff --binary HEAD >"$dir.patch"
    [ ! -s "$dir.patch" ] || git -C "$dir" apply "$dir.patch"
    rm -f "$dir.patch"
else
    mkdir "$dir"
    tar -C "$src" --exclude='./build*' -cf - . | tar -C "$dir" -xf -
fi
