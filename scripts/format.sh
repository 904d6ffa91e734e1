#!/usr/bin/env bash
# Formats the C++ sources by .clang-format with Debian's clang-format: 14 on
# Debian 12, 19 on Debian 13, which write them alike with the options there.
# Usage: scripts/format.sh [--check] [DIR]
#   --check  changes nothing: prints each place that is not formatted and
#            fails if there is one (the quick test format_of_the_sources)
#   DIR      the source tree (default: this one)
# CLANG_FORMAT=PROGRAM uses another clang-format.
set -euo pipefail
check=
[ "${1:-}" = --check ] && { check=1; shift; }
cd "${1:-$(dirname "$0")/..}"
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null ||
    { echo "format: no $clang_format (scripts/setup.sh --quick installs it)" >&2; exit 1; }
[ -f .clang-format ] || { echo "format: no .clang-format in $PWD" >&2; exit 1; }

# The C++ of the program, its tests and its benchmarks; not the build folders.
folders=()
for f in main.cpp questionnaire forms tests bench; do
    [ -e "$f" ] && folders+=("$f")
done
mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ sources in $PWD" >&2; exit 1; }

if [ -z "$check" ]; then
    "$clang_format" -i "${files[@]}"
    exit
fi
if ! "$clang_format" --dry-run --Werror "${files[@]}"; then
    echo "format: not as .clang-format says ($("$clang_format" --version)); scripts/format.sh formats them" >&2
    exit 1
fi
echo "${#files[@]} files formatted as .clang-format says ($("$clang_format" --version))"
