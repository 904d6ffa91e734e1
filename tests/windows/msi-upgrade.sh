#!/usr/bin/env bash
# The upgrade from 1.0.0 as a school that has it installed makes it, in a
# fresh Wine prefix: 1.0.0's MSI silently installed, then this version's over
# it. Afterwards the program's folder holds exactly this version's files, as
# its ZIP has them, and nothing of 1.0.0's (Qt's DLLs and plugins and the
# compiler's runtime beside the program); the list of programs has this
# version's entry and no other of ours; the Start-menu shortcut starts the
# program. Its silent removal then leaves nothing of ours in Program Files,
# the Start menu or the registry.
# 1.0.0's MSI is made as that release made it, by its commit's own packaging
# files (from the clone's history) in the build root, over its folder's files
# as released (the list beside this script, 1.0.0-ARCH.txt), each a few bytes
# of its own: what Windows Installer does with a file here does not depend on
# what is in it.
# Usage (as root): msi-upgrade.sh IN-BUILD-ROOT IN-WINE-ROOT LIST MSI ZIP
set -euo pipefail
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
# 1.0.0 as released.
old_commit=5b8b55ce08be06f35de26b81448e139b88e574bb
fail() { echo "$1" >&2; exit 1; }
# The folder's entries in LIST, folders ending in /, the folder itself first.
listed() { grep -v '^#' "$1"; }
# The files of folder $1, one path a line, sorted.
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

case ${1:-} in
--make-old-msi)
    # In the build root: 1.0.0's MSI into SCRATCH/out from 1.0.0's packaging
    # files in SCRATCH/src.
    scratch=$2 list=$3 src=$2/src
    name=$(listed "$list" | head -n 1) name=${name%/}
    version=$(sed -n 's/^project(OrientationTest VERSION \([0-9.]*\) .*/\1/p' "$src/CMakeLists.txt")
    [ "$version" = 1.0.0 ] || fail "commit $old_commit is version '$version', not 1.0.0"
    [[ $name == orientation-test-$version-*-x64 || $name == orientation-test-$version-*-x86 ]] ||
        fail "$list does not begin with 1.0.0's folder: '$name'"
    # What 1.0.0's build gave its `windows-packages` step
    # (packaging/windows/CMakeLists.txt there).
    packaging=$src/packaging/windows/CMakeLists.txt
    product_name=$(sed -n 's/^ *"-DPRODUCT_NAME=\(.*\)"$/\1/p' "$packaging")
    description=$(sed -n 's/^ *"-DDESCRIPTION=\(.*\)"$/\1/p' "$packaging")
    icon_sizes=$(sed -n 's/^foreach(size \([0-9 ]*\))$/\1/p' "$packaging")
    [ -n "$product_name" ] && [ -n "$description" ] && [ -n "$icon_sizes" ] ||
        fail "no product name, description or icon sizes in 1.0.0's $packaging"
    icon_pngs=()
    for size in $icon_sizes; do
        icon_pngs+=("$src/packaging/icons/ru.orientest.OrientationTest-$size.png")
    done
    convert "${icon_pngs[@]}" "$scratch/orientation-test.ico"
    # Its folder; `cmake --install` of a build folder that copies it is what
    # Packages.cmake stages.
    mkdir "$scratch/folder"
    while IFS= read -r entry; do
        case $entry in
        */) mkdir -p "$scratch/folder/${entry#*/}" ;;
        *) printf '%s of 1.0.0\n' "${entry#*/}" >"$scratch/folder/${entry#*/}" ;;
        esac
    done < <(listed "$list" | tail -n +2)
    mkdir -p "$scratch/build"
    echo "file(COPY \"$scratch/folder/\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")" >"$scratch/build/cmake_install.cmake"
    cmake -DSOURCE_DIR="$src" -DBUILD_DIR="$scratch/build" -DOUTPUT_DIR="$scratch/out" \
        -DNAME="$name" -DARCH="${name##*-}" -DVERSION="$version" -DICON="$scratch/orientation-test.ico" \
        "-DPRODUCT_NAME=$product_name" "-DDESCRIPTION=$description" \
        -DWXS="$src/packaging/windows/orientation-test.wxs" -P "$src/packaging/windows/Packages.cmake" >/dev/null
    exit 0
    ;;
--under-wine)
    shift
    ;;
*)
    # On the host: 1.0.0's packaging files from the clone's history, its MSI
    # made in the build root, then the upgrade under Wine, all in a scratch
    # folder in the build (both roots see it).
    in_build_root=$1 in_wine_root=$2 list=$3 msi=$4 zip=$5
    source_dir=$(cd "$(dirname "$script")/../.." && pwd)
    git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 ||
        fail "1.0.0's MSI is made from its commit: $source_dir is not a git clone"
    if ! git -C "$source_dir" cat-file -e "$old_commit^{commit}" 2>/dev/null; then
        [ "$(git -C "$source_dir" rev-parse --is-shallow-repository)" != true ] ||
            fail "1.0.0's MSI is made from its commit $old_commit, which this shallow clone lacks: git fetch --unshallow"
        fail "1.0.0's MSI is made from its commit $old_commit, which this clone lacks"
    fi
    scratch=$(mktemp -d "$PWD/msi-upgrade.XXXXXX")
    trap 'rm -rf "$scratch"' EXIT
    mkdir "$scratch/src"
    git -C "$source_dir" archive "$old_commit" CMakeLists.txt cmake/SourceDateEpoch.cmake packaging/windows \
        packaging/icons | tar -x -C "$scratch/src"
    # Dated as 1.0.0's packages were: its commit's time.
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct "$old_commit") \
        "$in_build_root" bash "$script" --make-old-msi "$scratch" "$list"
    old_name=$(listed "$list" | head -n 1)
    "$in_wine_root" bash "$script" --under-wine "$scratch/out/${old_name%/}.msi" "$list" "$msi" "$zip"
    exit 0
    ;;
esac

# Under Wine.
old_msi=$1 list=$2 msi=$3 zip=$4
USER=${USER:-$(id -un)}
source "$(dirname "$script")/fresh-prefix.sh"

msi_places "$msi"
# The product codes of our entries in the list of programs, by their
# publisher, whatever their version.
our_entries() {
    local keys key
    keys=$(wine reg query "$uninstall" "$view" 2>&1 | tr -d '\r') || fail "the list of programs did not read: $keys"
    while IFS= read -r key; do
        [[ $key == *'\Uninstall\'?* ]] || continue
        ! wine reg query "$key" /v Publisher "$view" 2>/dev/null | tr -d '\r' |
            grep -q 'REG_SZ[[:space:]]*orientation-test$' || echo "${key##*\\}"
    done <<<"$keys"
}
shortcut() {
    local s
    for s in "${shortcuts[@]}"; do
        [ ! -f "$s" ] || { echo "$s"; return 0; }
    done
    fail "no Start-menu shortcut $1: ${shortcuts[*]}"
}

make_wine_prefix
start_display
start_window_manager
old_code=$(product_code "$old_msi") code=$(product_code "$msi")
[ -n "$old_code" ] && [ -n "$code" ] && [ "$old_code" != "$code" ] ||
    fail "not two product codes: 1.0.0's '$old_code', this version's '$code'"

msiexec /i "$old_msi" /qn
old_files=$(listed "$list" | tail -n +2 | grep -v '/$' | sed 's|^[^/]*/||' | LC_ALL=C sort)
[ "$(files_in "$program_dir")" = "$old_files" ] ||
    fail "1.0.0's MSI did not install 1.0.0's files: $(diff <(echo "$old_files") <(files_in "$program_dir"))"
[ "$(our_entries)" = "$old_code" ] || fail "1.0.0 is not the one entry of ours in the list of programs: $(our_entries)"
shortcut "after 1.0.0's install" >/dev/null

msiexec /i "$msi" /qn
check_program_folder "$program_dir"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
unpacked=$work/zip/$(basename "$zip" .zip)
[ "$(files_in "$program_dir")" = "$(files_in "$unpacked")" ] ||
    fail "after the upgrade the folder's files are not the ZIP's: $(diff <(files_in "$unpacked") <(files_in "$program_dir"))"
while IFS= read -r file; do
    cmp -s "$unpacked/$file" "$program_dir/$file" || fail "after the upgrade $file is not this version's"
done < <(files_in "$unpacked")
entries=$(our_entries)
[ "$entries" = "$code" ] ||
    fail "after the upgrade the list of programs has of ours '$entries', not this version's $code alone (1.0.0's: $old_code)"
# The shortcut opened as Explorer opens it. (`start /wait` gets no exit code
# of a program started by a shortcut: it ends with 4.) The program has ended
# once Wine has nothing left to run.
wine start /unix "$(shortcut "after the upgrade")" || fail "the shortcut did not open: $?"
wait_window "$main_window"
wait_focused "$main_window"
leave_by_menu
wait_gone "$main_window"
wineserver --wait

msiexec /x "$msi" /qn
wineserver --wait
[ ! -e "$program_dir" ] || fail "left in Program Files: $(find "$program_dir")"
[ ! -e "${shortcuts[0]}" ] && [ ! -e "${shortcuts[1]}" ] || fail "the Start-menu shortcut is left"
entries=$(our_entries)
[ -z "$entries" ] || fail "left in the list of programs: $entries"
! reg_query 'HKLM\Software\orientation-test' || fail "our registry key is left"
