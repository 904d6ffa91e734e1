#!/usr/bin/env bash
# Packs DIR/NAME into TARBALL (.tar.xz) and writes SHA256SUMS beside it: the
# same bytes from the same files, whoever packs them: names sorted, one time
# (SOURCE_DATE_EPOCH, else the newest file's), no owner, modes as the
# project sets them, xz on one thread.
# Usage: tarball.sh DIR NAME TARBALL
set -euo pipefail
dir=$1 name=$2 tarball=$3
epoch=${SOURCE_DATE_EPOCH:-$(find "$dir/$name" -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)}
chmod -R u+rwX,go+rX,go-w "$dir/$name"
tar -C "$dir" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
    -cf - "$name" | xz -9e --threads=1 >"$tarball.part"
mv "$tarball.part" "$tarball"
(cd "$(dirname "$tarball")" && sha256sum "$(basename "$tarball")" >SHA256SUMS)
