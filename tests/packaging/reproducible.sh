#!/usr/bin/env bash
# The release is the same bytes when built again by anyone: the tree as it
# stands (its last commit and the changes to tracked files; `git add -N`
# brings in a new file), committed alike in two clones, is released by
# `./package.sh --release` in each: once here; once with a fresh Debian 13
# root as the machine (tests/fresh-debian/in-fresh-root.sh), another HOME,
# the clone in another folder, the user's cache seen at another path, another
# umask, time zone, locale and job count. Every file of both dist/ folders
# must be identical; for one that is not, diffoscope shows which file inside
# it differs and where (an MSI is first taken apart into its summary, tables,
# streams and files: diffoscope does not read MSI). The release always has the
# Windows packages: SKIP_WINDOWS=1, as in test.sh, skips the test. After a
# failure the folders stay.
# Usage: reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(realpath "$1") work=$2
here=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "${SKIP_WINDOWS:-}" = 1 ]; then
    echo "SKIP_WINDOWS=1: the release, which has the Windows packages, is not built."
    exit 77
fi
if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
cache=${XDG_CACHE_HOME:-$HOME/.cache}/orientation-test

"${as_root[@]}" rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

# clone NAME: the tree in $work/NAME, its changes committed with the time of
# its last commit, a repository of its own (no link to the source's objects).
clone() {
    local dir=$work/$1 epoch
    bash "$here/clone-tree.sh" "$src" "$dir"
    epoch=$(git -C "$dir" log -1 --format=%ct)
    git -C "$dir" add -A
    git -C "$dir" diff --cached --quiet ||
        GIT_AUTHOR_DATE=@$epoch GIT_COMMITTER_DATE=@$epoch git -C "$dir" -c user.name=test \
            -c user.email=test@localhost commit -q -m "The tree as it stands"
    git -C "$dir" repack -a -d -q
    rm -f "$dir/.git/objects/info/alternates"
}
# released NAME START: the release in $work/NAME has its sums right, and the
# Debian sources of what its Windows programs link in.
released() {
    (cd "$work/$1/dist" && sha256sum --quiet -c SHA256SUMS) || fail "$work/$1/dist/SHA256SUMS does not match its files"
    bash "$here/packaging/release-has-sources.sh" "$work/$1/dist" ||
        fail "$work/$1/dist lacks a Debian source of what it links in, or has one not as its .dsc says"
    echo "released in $work/$1: $((SECONDS - $2)) s"
}

# The archive a test may reach can serve a .dsc without the files it names
# (this project's test machines lack those of Qt's translations): the releases
# then hold the .dsc and list its files as missing, and the check below takes
# only that. A real release (./package.sh --release alone) refuses.
export RELEASE_SOURCES_MAY_BE_MISSING=1

# Here, plainly.
start=$SECONDS
clone here
(cd "$work/here" && umask 022 && TZ=UTC LC_ALL=C ./package.sh --release) >"$work/here.log" 2>&1 ||
    { tail -n 40 "$work/here.log" >&2; fail "the release in $work/here failed (log: $work/here.log)"; }
released here $start

# On Debian 13, as someone else: the cache (the build root, the Qts) bound at
# another path, the clone at /root/orientation-test.
start=$SECONDS
clone elsewhere
root=$("$here/../scripts/debian-root.sh" --lists debian13-plain trixie | tail -n 1)
exec 7<"$root/.complete"
flock -s 7
debs=$cache/debian13-debs
mkdir -p "$debs"
"${as_root[@]}" bash "$here/fresh-debian/in-fresh-root.sh" --bind "$cache" /srv/cache/orientation-test \
    "$root" "$work/elsewhere.upper" "$debs" "$work/elsewhere" bash -ec '
    apt-get install -y -q git debootstrap bubblewrap
    mkdir -p /home/someone
    umask 002
    export HOME=/home/someone XDG_CACHE_HOME=/srv/cache TZ=UTC-10 LC_ALL=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL=3
    export RELEASE_SOURCES_MAY_BE_MISSING=1
    ./package.sh --release' >"$work/elsewhere.log" 2>&1 ||
    { tail -n 40 "$work/elsewhere.log" >&2; fail "the release on Debian 13 failed (log: $work/elsewhere.log)"; }
# What apt fetched joins the cache, each package whole or not at all.
for f in "$work/elsewhere.upper"/debs/*.deb; do
    [ -f "$f" ] && [ ! -e "$debs/${f##*/}" ] || continue
    cp "$f" "$debs/.${f##*/}.$$" && mv "$debs/.${f##*/}.$$" "$debs/${f##*/}"
done
"${as_root[@]}" rm -rf "$work/elsewhere.upper"
released elsewhere $start

# diffoscope A B: where two files (or folders) differ, the start of it.
diffoscope_of() {
    local report=$work/diffoscope-$(basename "$1").txt
    if ! command -v diffoscope >/dev/null; then
        cmp "$1" "$2" || true
        echo "(diffoscope would show where inside: scripts/setup.sh --tests installs it)"
        return
    fi
    diffoscope --no-progress --exclude-directory-metadata=yes --text "$report" "$1" "$2" || true
    head -n 80 "$report" | cut -c 1-240
    echo "(the whole comparison: $report)"
}

# msi_parts MSI DIR: the summary, each table, each stream and the files of
# the MSI, apart in DIR (msiinfo puts a table's binary cells, the Icon
# table's files, in the current folder: DIR).
msi_parts() (
    mkdir -p "$2/tables" "$2/streams" "$2/files"
    cd "$2"
    msiinfo suminfo "$1" >summary.txt
    for table in $(msiinfo tables "$1"); do
        msiinfo export "$1" "$table" >"tables/$table.idt"
    done
    while IFS= read -r stream; do
        msiinfo extract "$1" "$stream" >"streams/${stream//\//_}"
    done < <(msiinfo streams "$1")
    msiextract -C files "$1" >/dev/null
)

explain() {
    case $1 in
        *.msi)
            msi_parts "$1" "$work/msi-a"
            msi_parts "$2" "$work/msi-b"
            diff -r -q "$work/msi-a" "$work/msi-b" |
                sed -E "s|^Files $work/msi-a/(.*) and .* differ$|differs in the MSI: \1|; s|$work/||g" || true
            diff -u "$work/msi-a/summary.txt" "$work/msi-b/summary.txt" || true
            diffoscope_of "$work/msi-a" "$work/msi-b"
            ;;
        *) diffoscope_of "$1" "$2" ;;
    esac
}

status=0
a=$work/here/dist b=$work/elsewhere/dist
for name in $( (ls "$a"; ls "$b") | LC_ALL=C sort -u); do
    if [ ! -e "$a/$name" ] || [ ! -e "$b/$name" ]; then
        status=1
        echo "ONLY IN ONE: dist/$name"
    elif cmp -s "$a/$name" "$b/$name"; then
        echo "same: $(sha256sum "$a/$name" | cut -d " " -f 1)  dist/$name"
    else
        status=1
        echo "DIFFERENT: dist/$name"
        explain "$a/$name" "$b/$name"
    fi
done
[ $status -eq 0 ] || fail "the two releases differ (both are in $work)"
"${as_root[@]}" rm -rf "$work"
echo "both releases are the same bytes"
