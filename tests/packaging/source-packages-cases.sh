#!/usr/bin/env bash
# The Debian sources a release carries, on small made-up source packages laid
# out as Debian's are (a signed .dsc with its SHA-1, SHA-256 and MD5 fields):
# - scripts/check-dsc.sh passes an intact package, printing the .dsc's and
#   its files' sums, and refuses, printing nothing, a file changed, cut
#   short or missing, a name leading out of the folder, a .dsc without SHA-256;
# - scripts/release-sources.sh takes a package from the cache where
#   scripts/windows-qt.sh keeps Qt's or from its own folder, downloads one
#   only when neither has it and once, and copies nothing of a package the
#   cache or the download has changed;
# - tests/packaging/release-has-sources.sh passes a release made of those
#   and fails one with a file missing or changed, or a package not named.
# Usage: source-packages-cases.sh SOURCE_DIR
set -euo pipefail
src=$(realpath "$1")
check_dsc=$src/scripts/check-dsc.sh
release_sources=$src/scripts/release-sources.sh
has_sources=$src/tests/packaging/release-has-sources.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
sum() { sha256sum <"$1" | cut -d " " -f 1; }

# make_source DIR NAME VERSION: a source package NAME VERSION in DIR, its
# tarballs' contents made from its name.
make_source() {
    local dir=$1 name=$2 version=$3 upstream=${3%-*} f line
    mkdir -p "$dir"
    seq -f "$name upstream source %g" 200 >"$dir/${name}_$upstream.orig.tar.xz"
    printf '%s Debian changes\n' "$name" >"$dir/${name}_$version.debian.tar.xz"
    {
        printf '%s\n' "-----BEGIN PGP SIGNED MESSAGE-----" "Hash: SHA512" "" "Format: 3.0 (quilt)" \
            "Source: $name" "Binary: $name-dev" "Version: $version" "Checksums-Sha1:"
        for f in "$dir/${name}_$upstream.orig.tar.xz" "$dir/${name}_$version.debian.tar.xz"; do
            line=" $(sha1sum <"$f" | cut -d " " -f 1) $(stat -c %s "$f") ${f##*/}"
            echo "$line"
        done
        echo "Checksums-Sha256:"
        for f in "$dir/${name}_$upstream.orig.tar.xz" "$dir/${name}_$version.debian.tar.xz"; do
            echo " $(sum "$f") $(stat -c %s "$f") ${f##*/}"
        done
        echo "Files:"
        for f in "$dir/${name}_$upstream.orig.tar.xz" "$dir/${name}_$version.debian.tar.xz"; do
            echo " $(md5sum <"$f" | cut -d " " -f 1) $(stat -c %s "$f") ${f##*/}"
        done
        printf '%s\n' "" "-----BEGIN PGP SIGNATURE-----" "" "iQIzBAEBCgAdFiEE" "-----END PGP SIGNATURE-----"
    } >"$dir/${name}_$version.dsc"
}

# --- scripts/check-dsc.sh ---------------------------------------------------
good=$dir/good
make_source "$good" qt6-base 6.4.2+dfsg-10
echo "not named in the .dsc" >"$good/other.txt"
dsc=$good/qt6-base_6.4.2+dfsg-10.dsc
expected="$(sum "$dsc") qt6-base_6.4.2+dfsg-10.dsc
$(sum "$good/qt6-base_6.4.2+dfsg.orig.tar.xz") qt6-base_6.4.2+dfsg.orig.tar.xz
$(sum "$good/qt6-base_6.4.2+dfsg-10.debian.tar.xz") qt6-base_6.4.2+dfsg-10.debian.tar.xz"
if ! out=$(bash "$check_dsc" "$dsc" 2>"$dir/err"); then
    fail "check-dsc: an intact package refused: $(cat "$dir/err")"
elif [ "$out" != "$expected" ]; then
    fail "check-dsc: printed"$'\n'"$out"$'\n'"instead of"$'\n'"$expected"
fi

# Each case: a copy of the intact package spoilt by a command, and what the
# error must name.
orig=qt6-base_6.4.2+dfsg.orig.tar.xz debian=qt6-base_6.4.2+dfsg-10.debian.tar.xz
while IFS='#' read -r what spoil names; do
    case_dir=$dir/case
    rm -rf "$case_dir"
    cp -r "$good" "$case_dir"
    (cd "$case_dir" && eval "$spoil")
    if out=$(bash "$check_dsc" "$case_dir/${dsc##*/}" 2>"$dir/err"); then
        fail "check-dsc: $what: passed"
    elif [ -n "$out" ]; then
        fail "check-dsc: $what: failed, but printed sums: $out"
    elif ! grep -qF "$names" "$dir/err"; then
        fail "check-dsc: $what: the error does not name $names: $(cat "$dir/err")"
    fi
done <<CASES
a byte of the orig tarball changed, same size#printf X | dd of=$orig bs=1 seek=100 conv=notrunc status=none#$orig
the Debian tarball cut short#truncate -s -1 $debian#$debian
the Debian tarball missing#rm $debian#$debian
the .dsc's SHA-256 of the orig tarball changed#sed -i "s/$(sum "$good/$orig") /$(sum "$good/$debian") /" ${dsc##*/}#$orig
a name leading out of the folder, the file there intact#mv $orig ../$orig && sed -i "s| $orig\$| ../$orig|" ${dsc##*/}#../$orig
no Checksums-Sha256 field#sed -i "/^Checksums-Sha256:/,/^Files:/{/^Files:/!d}" ${dsc##*/}#Checksums-Sha256
no .dsc at all#rm ${dsc##*/}#${dsc##*/}
CASES

# --- scripts/release-sources.sh ---------------------------------------------
# The cache as a release finds it: both Qts' sources where scripts/windows-qt.sh
# keeps them; the translations' not yet. apt-get is a stand-in that logs each
# call and "downloads" from $dir/archive, as the build root's apt would.
cache=$dir/home/orientation-test
make_source "$cache/src-6.4.2+dfsg-10" qt6-base 6.4.2+dfsg-10
make_source "$cache/src-5.15.8+dfsg-11+deb12u3" qtbase-opensource-src 5.15.8+dfsg-11+deb12u3
make_source "$dir/archive" qt6-translations 6.4.2-1
make_source "$dir/archive" qttranslations-opensource-src 5.15.8-2
mkdir "$dir/bin"
cat >"$dir/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$ARCHIVE/calls"
[ "$1 $2" = "source --download-only" ] || exit 100
name=${3%%=*} version=${3#*=}
[ -f "$ARCHIVE/${name}_$version.dsc" ] || { echo "E: no $3" >&2; exit 100; }
# A partial archive: the .dsc served, its files not (404).
if [ -e "$ARCHIVE/${name}_$version.dsc-only" ]; then
    cp "$ARCHIVE/${name}_$version.dsc" .
    echo "E: Failed to fetch ${name}_${version%-*}.orig.tar.xz  404  Not Found" >&2
    exit 100
fi
cp "$ARCHIVE/${name}_$version.dsc" "$ARCHIVE/${name}_${version%-*}.orig.tar.xz" \
    "$ARCHIVE/${name}_$version.debian.tar.xz" .
STUB
chmod +x "$dir/bin/apt-get"
# release DEST ARCH NAME VERSION: scripts/release-sources.sh as the build root
# runs it, with that cache and that apt-get.
release() {
    (cd "$dir" && PATH=$dir/bin:$PATH ARCHIVE=$dir/archive IN_BUILD_ROOT=/ XDG_CACHE_HOME=$dir/home \
        bash "$release_sources" "$@")
}
calls() { cat "$dir/archive/calls" 2>/dev/null || true; }

# The release's sources, with the build-info's sections as package.sh writes them.
mkdir "$dir/dist"
{
    echo "Format: 1.0"
    echo "Version: 1.0.0"
    echo "Qt-Sources:"
    release dist x64 qt6-base 6.4.2+dfsg-10
    release dist x86 qtbase-opensource-src 5.15.8+dfsg-11+deb12u3
    release dist linux qt6-base 6.4.2+dfsg-10
    echo "Qt-Translations-Sources:"
    release dist x64 qt6-translations 6.4.2-1
    release dist x86 qttranslations-opensource-src 5.15.8-2
    release dist linux qt6-translations 6.4.2-1
    echo "Environment:"
    echo " LANG=\"C.UTF-8\""
} >"$dir/dist/orientation-test-1.0.0.buildinfo" 2>"$dir/err" || fail "release-sources: failed: $(cat "$dir/err")"
[ "$(calls)" = "source --download-only qt6-translations=6.4.2-1
source --download-only qttranslations-opensource-src=5.15.8-2" ] ||
    fail "release-sources: apt-get called other than once for each translation package, not for Qt:"$'\n'"$(calls)"
[ -f "$cache/src-qt6-translations-6.4.2-1/qt6-translations_6.4.2-1.dsc" ] ||
    fail "release-sources: the download is not kept in src-qt6-translations-6.4.2-1"
! compgen -G "$cache/src-download.*" >/dev/null || fail "release-sources: a download folder left in the cache"
released=("$dir"/dist/*)
[ ${#released[@]} -eq 13 ] || fail "release-sources: not the 12 files and the build-info in the release: ${released[*]##*/}"
for f in "$dir/dist"/*.tar.xz "$dir/dist"/*.dsc; do
    grep -q "^  $(sum "$f") ${f##*/}$" "$dir/dist/orientation-test-1.0.0.buildinfo" ||
        fail "release-sources: ${f##*/} not in the build-info with its SHA-256"
done
# A second release downloads nothing.
rm -f "$dir/archive/calls"
mkdir "$dir/again"
release again x64 qt6-translations 6.4.2-1 >/dev/null 2>"$dir/err" || fail "release-sources: second time: $(cat "$dir/err")"
[ -z "$(calls)" ] || fail "release-sources: downloaded again: $(calls)"

# refuse WHAT NAME VERSION: fails naming the package and copies nothing.
refuse() {
    rm -rf "$dir/out" && mkdir "$dir/out"
    if release out x64 "$2" "$3" >"$dir/stdout" 2>"$dir/err"; then
        fail "release-sources: $1: passed"
    elif ! grep -qF "$2" "$dir/err"; then
        fail "release-sources: $1: the error does not name $2: $(cat "$dir/err")"
    elif [ -n "$(ls "$dir/out")" ]; then
        fail "release-sources: $1: copied $(ls "$dir/out")"
    fi
}
cp "$cache/src-6.4.2+dfsg-10/qt6-base_6.4.2+dfsg.orig.tar.xz" "$dir/orig.saved"
printf X | dd of="$cache/src-6.4.2+dfsg-10/qt6-base_6.4.2+dfsg.orig.tar.xz" bs=1 seek=10 conv=notrunc status=none
refuse "a changed file in the cache" qt6-base 6.4.2+dfsg-10
cp "$dir/orig.saved" "$cache/src-6.4.2+dfsg-10/qt6-base_6.4.2+dfsg.orig.tar.xz"
sed -i 's/^Version: .*/Version: 6.4.2+dfsg-9/' "$cache/src-6.4.2+dfsg-10/qt6-base_6.4.2+dfsg-10.dsc"
refuse "a .dsc of another version in the cache" qt6-base 6.4.2+dfsg-10
make_source "$dir/archive" qt6-bad 1.0-1
truncate -s -1 "$dir/archive/qt6-bad_1.0-1.debian.tar.xz"
refuse "a download that does not match its .dsc" qt6-bad 1.0-1
if [ -e "$cache/src-qt6-bad-1.0-1" ] || compgen -G "$cache/src-download.*" >/dev/null; then
    fail "release-sources: a download that does not match its .dsc left in the cache"
fi
refuse "a package the archive has not" qt6-missing 1.0-1
make_source "$dir/archive" qt6-partial 1.0-1
touch "$dir/archive/qt6-partial_1.0-1.dsc-only"
refuse "a package whose archive serves only its .dsc" qt6-partial 1.0-1
# A test's release from such an archive: the .dsc alone goes out, its files
# listed as missing; nothing is kept in the cache.
rm -rf "$dir/partial" && cp -r "$dir/dist" "$dir/partial"
rm "$dir/partial"/qt6-translations_*
partial_lines=$(RELEASE_SOURCES_MAY_BE_MISSING=1 release partial x64 qt6-partial 1.0-1 2>"$dir/err") ||
    fail "release-sources: partial archive, RELEASE_SOURCES_MAY_BE_MISSING=1: failed: $(cat "$dir/err")"
expected_partial=" x64: qt6-partial 1.0-1
  $(sum "$dir/archive/qt6-partial_1.0-1.dsc") qt6-partial_1.0-1.dsc
  $(sum "$dir/archive/qt6-partial_1.0.orig.tar.xz") qt6-partial_1.0.orig.tar.xz missing
  $(sum "$dir/archive/qt6-partial_1.0-1.debian.tar.xz") qt6-partial_1.0-1.debian.tar.xz missing"
[ "$partial_lines" = "$expected_partial" ] ||
    fail "release-sources: partial archive: printed"$'\n'"$partial_lines"$'\n'"instead of"$'\n'"$expected_partial"
[ -f "$dir/partial/qt6-partial_1.0-1.dsc" ] && ! compgen -G "$dir/partial/qt6-partial_1.0*.tar.xz" >/dev/null ||
    fail "release-sources: partial archive: not the .dsc alone in the release: $(ls "$dir/partial")"
grep -q "ВНИМАНИЕ" "$dir/err" || fail "release-sources: partial archive: no warning that the release is not whole"
[ ! -e "$cache/src-qt6-partial-1.0-1" ] || fail "release-sources: a partial download kept in the cache"
# That release's build-info: its x64 and linux translations (one source) are
# the partial package.
awk -v lines="$partial_lines" '
    /^Qt-Translations-Sources:$/ { print; print lines; skip = 1; next }
    skip && /^ x86:/ { skip = 0 }
    !skip && /^ linux: qt6-translations / { linux = lines; sub(/^ x64:/, " linux:", linux); print linux; skip = 1; next }
    skip && /^[^ ]/ { skip = 0 }
    !skip' "$dir/dist/orientation-test-1.0.0.buildinfo" >"$dir/partial/orientation-test-1.0.0.buildinfo"

# --- tests/packaging/release-has-sources.sh ---------------------------------
bash "$has_sources" "$dir/dist" >/dev/null 2>"$dir/err" ||
    fail "release-has-sources: the release made above refused: $(cat "$dir/err")"
buildinfo=orientation-test-1.0.0.buildinfo
while IFS='#' read -r what spoil; do
    rm -rf "$dir/case" && cp -r "$dir/dist" "$dir/case"
    (cd "$dir/case" && eval "$spoil")
    bash "$has_sources" "$dir/case" >/dev/null 2>&1 && fail "release-has-sources: $what: passed"
done <<CASES
the orig tarball of a translation package missing#rm qttranslations-opensource-src_5.15.8.orig.tar.xz
a Debian tarball changed#printf X >>qt6-base_6.4.2+dfsg-10.debian.tar.xz
a .dsc missing#rm qt6-translations_6.4.2-1.dsc
the build-info without the translations#sed -i '/^Qt-Translations-Sources:/,/^Environment:/{/^Environment:/!d}' $buildinfo
the build-info without x86's Qt#sed -i '/^ x86: qtbase-opensource-src/,/^ linux:/{/^ linux:/!d}' $buildinfo
the build-info without the portable program's Qt#sed -i '/^ linux: qt6-base/,/^[^ ]/{/^[^ ]/!d}' $buildinfo
the build-info without the portable program's translations#sed -i '/^ linux: qt6-translations/,/^[^ ]/{/^[^ ]/!d}' $buildinfo
the portable program's Qt of another source than the release has#sed -i 's/^ linux: qt6-base 6.4.2+dfsg-10$/ linux: qt6-base 6.4.2+dfsg-11/' $buildinfo
a file's sum changed in the portable program's entry alone#sed -i '/^ linux: qt6-base/,/^[^ ]/s/^  [0-9a-f]* qt6-base_6.4.2+dfsg.orig.tar.xz$/  $(sum "$good/$debian") qt6-base_6.4.2+dfsg.orig.tar.xz/' $buildinfo
a file left out of the build-info#sed -i '/ qt6-base_6.4.2+dfsg.orig.tar.xz$/d' $buildinfo
CASES

# The partial release passes only as a test's (RELEASE_SOURCES_MAY_BE_MISSING=1),
# and not when a file listed as missing is there after all, or the build-info
# lists other files than the .dsc names.
bash "$has_sources" "$dir/partial" >/dev/null 2>&1 &&
    fail "release-has-sources: files listed as missing passed without RELEASE_SOURCES_MAY_BE_MISSING=1"
RELEASE_SOURCES_MAY_BE_MISSING=1 bash "$has_sources" "$dir/partial" >/dev/null 2>"$dir/err" ||
    fail "release-has-sources: the test's partial release refused: $(cat "$dir/err")"
while IFS='#' read -r what spoil; do
    rm -rf "$dir/case" && cp -r "$dir/partial" "$dir/case"
    (cd "$dir/case" && eval "$spoil")
    RELEASE_SOURCES_MAY_BE_MISSING=1 bash "$has_sources" "$dir/case" >/dev/null 2>&1 &&
        fail "release-has-sources: partial release, $what: passed"
done <<CASES
a file listed as missing is there#cp "$dir/archive/qt6-partial_1.0.orig.tar.xz" .
a missing file's name not the one the .dsc has#sed -i 's/ qt6-partial_1.0.orig.tar.xz missing$/ qt6-partial_1.1.orig.tar.xz missing/' $buildinfo
CASES

[ "$failures" -eq 0 ] || exit 1
echo "check-dsc.sh, release-sources.sh and release-has-sources.sh: every source file as its .dsc has it, or the release fails"
