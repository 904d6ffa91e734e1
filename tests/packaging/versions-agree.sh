#!/usr/bin/env bash
# The version is written by hand once, in CMakeLists.txt (project VERSION);
# the man page and the packages' names take it from CMake. What has to spell
# it out must agree with it: the newest entries of the Debian changelog and
# the AppStream metainfo, the packages' names in README.md, and CHANGELOG.md,
# whose first section is the version's, with the release date that the Debian
# changelog and the metainfo give too. Every disagreement is named.
# Usage: versions-agree.sh SOURCE_DIR VERSION
set -euo pipefail
src=$1 version=$2
command -v dpkg-parsechangelog >/dev/null ||
    { echo "missing tool: dpkg-parsechangelog (run scripts/setup.sh --quick)" >&2; exit 1; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# CHANGELOG.md: every section "## X.Y.Z — YYYY-MM-DD", a real date, newest
# first; the first is the project's version.
release_date=
previous=
while IFS= read -r heading; do
    if [[ ! $heading =~ ^'## '([0-9]+\.[0-9]+\.[0-9]+)' — '([0-9]{4}-[0-9]{2}-[0-9]{2})$ ]]; then
        fail "CHANGELOG.md: «$heading» is not «## X.Y.Z — YYYY-MM-DD»"
        continue
    fi
    v=${BASH_REMATCH[1]} d=${BASH_REMATCH[2]}
    [ "$(date -u -d "$d" +%F 2>/dev/null)" = "$d" ] || fail "CHANGELOG.md: $v is dated $d, which is no date"
    if [ -z "$previous" ]; then
        [ "$v" = "$version" ] || fail "CHANGELOG.md: the newest section is $v, the project's version (CMakeLists.txt) is $version"
        release_date=$d
    elif [[ $d > $previous ]]; then
        fail "CHANGELOG.md: $v ($d) is below a version released before it ($previous): newest first"
    fi
    previous=$d
done < <(grep '^## ' "$src/CHANGELOG.md" || true)
[ -n "$previous" ] || fail "CHANGELOG.md: no section «## $version — YYYY-MM-DD»"

# The Debian changelog's newest entry.
deb_version=$(dpkg-parsechangelog -l "$src/packaging/debian/changelog" -SVersion)
deb_date=$(date -u -d "$(dpkg-parsechangelog -l "$src/packaging/debian/changelog" -SDate)" +%F)
[ "$deb_version" = "$version" ] ||
    fail "packaging/debian/changelog: the newest entry is $deb_version, the project's version (CMakeLists.txt) is $version"
[ -z "$release_date" ] || [ "$deb_date" = "$release_date" ] ||
    fail "packaging/debian/changelog: $deb_version is dated $deb_date, CHANGELOG.md says $release_date"

# The metainfo's releases, newest first: the first one.
metainfo=packaging/ru.orientest.OrientationTest.metainfo.xml
release=$(grep -o '<release [^>]*>' "$src/$metainfo" | head -n 1 || true)
meta_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
meta_date=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")
[ "$meta_version" = "$version" ] ||
    fail "$metainfo: the newest release is «$meta_version», the project's version (CMakeLists.txt) is $version"
[ -z "$release_date" ] || [ "$meta_date" = "$release_date" ] ||
    fail "$metainfo: $meta_version is dated «$meta_date», CHANGELOG.md says $release_date"

# The packages' names in README.md: orientation-test-1.0.0-windows-x64.zip,
# orientation-test-1.2.0-linux-x86_64.tar.xz, orientation-test_1.0.0_amd64.deb.
names=$(grep -oE 'orientation-test(-[0-9][0-9.]*-(windows|linux)|_[0-9][0-9.]*_amd64)[^ `]*' "$src/README.md" || true)
[ -n "$names" ] || fail "README.md names no package file (orientation-test-VERSION-windows…, -linux…, orientation-test_VERSION_amd64.deb)"
while IFS= read -r name; do
    [ -n "$name" ] || continue
    v=$(sed -E 's/^orientation-test[-_]([0-9.]*[0-9])[-_].*/\1/' <<<"$name")
    [ "$v" = "$version" ] || fail "README.md: $name is of version $v, the project's version (CMakeLists.txt) is $version"
done < <(sort -u <<<"$names")

if [ "$failures" -gt 0 ]; then
    echo "$failures disagreement(s) with version $version" >&2
    exit 1
fi
echo "version $version, released $release_date: CHANGELOG.md, the Debian changelog, the metainfo and README.md agree"
