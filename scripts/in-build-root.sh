#!/usr/bin/env bash
# Runs a command in the Debian 12 build root (scripts/build-root.sh makes it
# the first time), in the current folder: the root's system folders read-only,
# so that every build sees it as it was made; this clone at its own path; the
# user's cache at one path whatever the machine's, /root/.cache/orientation-test,
# so that no path of the cache gets into what is built (HOST_CACHE says where
# it is outside); a /tmp of its own; an environment of its own: PATH, HOME,
# LANG=C.UTF-8, the time of the sources (SOURCE_DATE_EPOCH, that of the last
# commit unless given) and the job count if given (CMAKE_BUILD_PARALLEL_LEVEL),
# RELEASE_SOURCES_MAY_BE_MISSING too.
# Whatever the command starts ends with it.
# Usage: scripts/in-build-root.sh [--debian11] [--ro DIR]... CMD...
#   --debian11  in the Debian 11 root of the portable Linux program
#               (scripts/linux-root.sh) instead
#   --ro DIR    also DIR, read-only, at its own path
set -euo pipefail
clone=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test
make_root=build-root.sh
[ "${1:-}" != --debian11 ] || { make_root=linux-root.sh; shift; }
extra=()
while [ "${1:-}" = --ro ]; do
    extra+=(--ro-bind "$2" "$2")
    shift 2
done
root=$("$clone/scripts/$make_root" | tail -n 1)
command -v bwrap >/dev/null || { echo "in-build-root: нет программы bwrap (scripts/setup.sh --windows)" >&2; exit 1; }
# In use: scripts/debian-root.sh does not remove it as stale meanwhile.
exec 7<"$root/.complete"
flock -s 7

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$clone" log -1 --format=%ct 2>/dev/null || true)
fi
binds=()
for entry in "$root"/*; do
    name=${entry##*/}
    case $name in boot | dev | home | media | mnt | proc | root | run | srv | sys | tmp) continue ;; esac
    if [ -L "$entry" ]; then
        binds+=(--symlink "$(readlink "$entry")" "/$name")
    else
        binds+=(--ro-bind "$entry" "/$name")
    fi
done
binds+=(--proc /proc --dev /dev --tmpfs /tmp --tmpfs /var/tmp --dir /root
        --bind "$cache" /root/.cache/orientation-test --bind "$clone" "$clone" "${extra[@]}")
env=(--setenv PATH /usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin --setenv HOME /root --setenv LANG C.UTF-8
     --setenv IN_BUILD_ROOT "$root" --setenv HOST_CACHE "$cache")
[ -z "$SOURCE_DATE_EPOCH" ] || env+=(--setenv SOURCE_DATE_EPOCH "$SOURCE_DATE_EPOCH")
[ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || env+=(--setenv CMAKE_BUILD_PARALLEL_LEVEL "$CMAKE_BUILD_PARALLEL_LEVEL")
# A test's release from a partial archive (scripts/release-sources.sh).
[ -z "${RELEASE_SOURCES_MAY_BE_MISSING:-}" ] ||
    env+=(--setenv RELEASE_SOURCES_MAY_BE_MISSING "$RELEASE_SOURCES_MAY_BE_MISSING")
exec bwrap "${binds[@]}" --clearenv "${env[@]}" --chdir "$PWD" --unshare-pid --die-with-parent -- "$@"
