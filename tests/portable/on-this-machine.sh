#!/usr/bin/env bash
# A desktop test on this machine (its display, compositor or none) of the
# program as the tarball holds it: unpacked into a scratch folder named with a
# space, SCRIPT run on it with ARGS.
# Usage: on-this-machine.sh TARBALL NAME SCRIPT [ARG...]
set -euo pipefail
tarball=$1 name=$2 script=$3
shift 3
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
mkdir "$unpacked/мои программы"
tar -xJf "$tarball" -C "$unpacked/мои программы" "$name/orientation-test"
bash "$script" "$unpacked/мои программы/$name/orientation-test" "$@"
