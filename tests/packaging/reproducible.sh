#!/usr/bin/env bash
# The packages are the same bytes when built again elsewhere: the tree as it
# stands (its last commit and the changes to tracked files; `git add -N` brings
# in a new file) is cloned into two folders of different names and built there
# by package.sh, one after the other, the second with another umask, time zone
# and locale. Both builds' SHA256SUMS and every package they list must be
# identical; for a package that is not, diffoscope shows which file inside it
# differs and where (an MSI is first taken apart into its summary, tables,
# streams and files: diffoscope does not read MSI). SKIP_WINDOWS=1 leaves out
# the ZIP and the MSI, as in test.sh. After a failure the folders stay.
# Usage: reproducible.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$(realpath "$1") work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
sums=(build-package/SHA256SUMS)
if [ "${SKIP_WINDOWS:-}" = 1 ]; then
    echo "SKIP_WINDOWS=1: only the Debian package is built and compared."
else
    sums+=(build-windows/SHA256SUMS)
fi

# build NAME SETTINGS: the tree in $work/NAME, its packages built there by
# package.sh after the shell commands SETTINGS.
build() {
    local dir=$work/$1 settings=$2 start=$SECONDS
    bash "$(dirname "$0")/../clone-tree.sh" "$src" "$dir"
    (cd "$dir" && bash -c "$settings"'
        ./package.sh --build-only && { [ "${SKIP_WINDOWS:-}" = 1 ] || ./package.sh --windows; }') \
        >"$dir.log" 2>&1 || { tail -n 40 "$dir.log" >&2; fail "the build in $dir failed (log: $dir.log)"; }
    for s in "${sums[@]}"; do
        (cd "$(dirname "$dir/$s")" && sha256sum --quiet -c SHA256SUMS) || fail "$dir/$s does not match its files"
    done
    echo "built in $dir: $((SECONDS - start)) s"
}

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
# the MSI, apart in DIR.
msi_parts() {
    mkdir -p "$2/tables" "$2/streams" "$2/files"
    msiinfo suminfo "$1" >"$2/summary.txt"
    for table in $(msiinfo tables "$1"); do
        msiinfo export "$1" "$table" >"$2/tables/$table.idt"
    done
    while IFS= read -r stream; do
        msiinfo extract "$1" "$stream" >"$2/streams/${stream//\//_}"
    done < <(msiinfo streams "$1")
    # (it puts the Icon table's files in the current folder)
    (cd "$2" && msiextract -C files "$1" >/dev/null)
}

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

# The first one plainly, the second in another folder, later, with another
# umask, time zone and locale.
build a 'umask 022; export TZ=UTC LC_ALL=C'
build second-build-elsewhere 'umask 002; export TZ=UTC-10 LC_ALL=C.UTF-8'

status=0
for s in "${sums[@]}"; do
    a=$work/a/$(dirname "$s") b=$work/second-build-elsewhere/$(dirname "$s")
    while read -r hash name; do
        if cmp -s "$a/$name" "$b/$name"; then
            echo "same: $hash  $(dirname "$s")/$name"
        else
            status=1
            echo "DIFFERENT: $(dirname "$s")/$name"
            explain "$a/$name" "$b/$name"
        fi
    done <"$a/SHA256SUMS"
    cmp -s "$a/SHA256SUMS" "$b/SHA256SUMS" || { status=1; diff -u "$a/SHA256SUMS" "$b/SHA256SUMS" || true; }
done
[ $status -eq 0 ] || fail "the two builds differ (both are in $work)"
rm -rf "$work"
echo "both builds made the same packages"
