#!/usr/bin/env bash
# scripts/release-notes.sh on a changelog of four versions, two of whose
# numbers start alike: each version gets its own section and nothing of the
# next (nor the blank lines before it); the last one runs to the end of the
# file; a version without a section, or with two, fails naming the file.
# Usage: release-notes-cases.sh RELEASE_NOTES_SH
set -euo pipefail
notes=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cat >"$dir/CHANGELOG.md" <<'TEXT'
# Изменения

## 1.1.0 — 2027-03-01

- Новое в 1.1.0.

## 1.0.10 — 2027-02-01

- Исправлено в 1.0.10.


## 1.0.1 — 2027-01-10

Исправления.

- Первое.
- Второе.

## 1.0.0 — 2026-12-20

- Первый выпуск.
TEXT

# expect VERSION EXPECTED_OUTPUT: the script prints exactly that and succeeds.
expect() {
    local out
    if ! out=$(bash "$notes" "$1" "$dir/CHANGELOG.md" 2>"$dir/err"); then
        fail "$1: failed: $(cat "$dir/err")"
    elif [ "$out" != "$2" ]; then
        fail "$1: printed"$'\n'"$out"$'\n'"instead of"$'\n'"$2"
    fi
}
expect 1.1.0 $'## 1.1.0 — 2027-03-01\n\n- Новое в 1.1.0.'
expect 1.0.10 $'## 1.0.10 — 2027-02-01\n\n- Исправлено в 1.0.10.'
expect 1.0.1 $'## 1.0.1 — 2027-01-10\n\nИсправления.\n\n- Первое.\n- Второе.'
expect 1.0.0 $'## 1.0.0 — 2026-12-20\n\n- Первый выпуск.'
# The output ends with the section's last line, not with blank ones.
[ "$(bash "$notes" 1.0.10 "$dir/CHANGELOG.md" | tail -n 1)" = "- Исправлено в 1.0.10." ] ||
    fail "1.0.10: blank lines after the section"

# refuse VERSION CHANGELOG: the script fails, prints nothing on its output
# and names the changelog on its error output.
refuse() {
    local out
    if out=$(bash "$notes" "$1" "$2" 2>"$dir/err"); then
        fail "$1: printed a section of $2 where it should fail:"$'\n'"$out"
    elif [ -n "$out" ]; then
        fail "$1: failed, but printed on its output:"$'\n'"$out"
    elif ! grep -qF "$2" "$dir/err"; then
        fail "$1: the error does not name $2: $(cat "$dir/err")"
    fi
}
refuse 1.0 "$dir/CHANGELOG.md"       # a prefix of versions that are there
refuse 1.0.2 "$dir/CHANGELOG.md"
refuse "1.1.*" "$dir/CHANGELOG.md"   # a version is a string, not a pattern
refuse 1.0.0 "$dir/missing.md"
{ cat "$dir/CHANGELOG.md"; printf '\n## 1.0.0 — 2026-12-19\n\n- Ещё раз.\n'; } >"$dir/twice.md"
refuse 1.0.0 "$dir/twice.md"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "release-notes.sh: every version its own section; a missing or doubled one refused"
