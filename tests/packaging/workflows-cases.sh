#!/usr/bin/env bash
# workflows.sh on copies of the workflows changed as a slip would change them:
# each change to what the forge's cache keeps of Qt (the Windows ones and the
# portable Linux program's with its CMake) fails with its own message; the copies as they are, and the plain actions/cache (which saves at
# the job's end) in place of restore and save, pass.
# Usage: workflows-cases.sh SOURCE_DIR
set -euo pipefail
src=$1
check=$(dirname "$0")/workflows.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# copy: a fresh copy of the README and the workflows in $dir/src.
copy() {
    rm -rf "$dir/src"
    mkdir -p "$dir/src/.github"
    cp "$src/README.md" "$dir/src/"
    cp -r "$src/.github/workflows" "$dir/src/.github/"
}
# change WORKFLOW SED_SCRIPT: the copy's WORKFLOW edited, which must change it.
change() {
    local file=$dir/src/.github/workflows/$1
    cp "$file" "$dir/before"
    sed -i "$2" "$file"
    ! cmp -s "$dir/before" "$file" || fail "the change «$2» leaves $1 as it was (the case tests nothing)"
}
passes() {
    bash "$check" "$dir/src" >"$dir/out" 2>&1 || fail "$1: workflows.sh fails:"$'\n'"$(cat "$dir/out")"
}
# refused WHAT MESSAGE: workflows.sh fails, saying MESSAGE.
refused() {
    if bash "$check" "$dir/src" >"$dir/out" 2>&1; then
        fail "$1: workflows.sh passes"
    elif ! grep -qF -- "$2" "$dir/out"; then
        fail "$1: workflows.sh fails, but not with «$2»:"$'\n'"$(cat "$dir/out")"
    fi
}

copy
passes "the workflows as they are"

copy
change test.yml '0,/path: ${{ steps.qt.outputs.x86-folders }}/s||path: /root/.cache/orientation-test/qt-5.15.8-*|'
refused "a path written out" "(actions/cache/restore@v4): path «/root/.cache/orientation-test/qt-5.15.8-*», not the folders windows-qt.sh prints for x86"

copy
change release.yml '$!N;s|\(x64-key }}\n *path: ${{ steps.qt.outputs.\)x64|\1x86|;P;D'
refused "one Qt's key with the other's folders" "(actions/cache/save@v4): path «\${{ steps.qt.outputs.x86-folders }}», not the folders windows-qt.sh prints for x64"

copy
change test.yml 's|key: ${{ steps.qt.outputs.x64-key }}|key: qt-${{ hashFiles('"'"'scripts/windows-qt.sh'"'"') }}|'
refused "a key of the forge's own" "(actions/cache/restore@v4): key «qt-\${{ hashFiles('scripts/windows-qt.sh') }}», not windows-qt.sh's"

copy
change test.yml 's|windows-qt.sh --prefix "$arch"|windows-qt.sh "$arch"|'
refused "keys read by building" "test.yml: its step qt does not run scripts/windows-qt.sh --prefix"

copy
change release.yml '/steps.built.outputs.x86 ==/,/x86-folders/d'
refused "one Qt not saved" "release.yml: Qt x86 is not saved in the forge's cache after the project's command"

copy
change test.yml '0,/actions\/cache\/restore@v4/s//actions\/cache\/save@v4/'
refused "one Qt not restored" "test.yml: Qt x64 is not restored from the forge's cache before the project's command"

copy
change test.yml '0,/path: ${{ steps.qt.outputs.linux-folders }}/s||path: ${{ steps.qt.outputs.x64-folders }}|'
refused "the Linux Qt's key with a Windows Qt's folders" "(actions/cache/restore@v4): path «\${{ steps.qt.outputs.x64-folders }}», not the folders linux-qt.sh prints for linux"

copy
change release.yml 's|key: ${{ steps.qt.outputs.linux-key }}|key: qt-linux-6.4.2|'
refused "the Linux Qt's key written out" "(actions/cache/restore@v4): key «qt-linux-6.4.2», not windows-qt.sh's or linux-qt.sh's"

copy
change test.yml 's|scripts/linux-qt.sh --prefix|scripts/linux-qt.sh|'
refused "the Linux Qt's key read by building it" "test.yml: its step qt does not run scripts/linux-qt.sh --prefix"

copy
change release.yml '/steps.built.outputs.linux ==/,/linux-folders/d'
refused "the Linux Qt not saved" "release.yml: Qt linux is not saved in the forge's cache after the project's command"

copy
change test.yml '/^      - id: linux$/,/linux-folders/d'
refused "the Linux Qt not restored" "test.yml: Qt linux is not restored from the forge's cache before the project's command"

copy
change release.yml 's|XDG_CACHE_HOME: /root/.cache|XDG_CACHE_HOME: /github/home/.cache|'
refused "the cache elsewhere in one" "release.yml's XDG_CACHE_HOME «/github/home/.cache» is not test.yml's «/root/.cache»"

copy
change test.yml 's|actions/cache/restore@v4|actions/cache@v4|'
change test.yml '/steps.built.outputs.[a-z0-9]* ==/,/-folders/d'
passes "plain actions/cache steps"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "workflows.sh refuses each change to what the forge's cache keeps"
