#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal
# build, once in a build with AddressSanitizer and UndefinedBehaviorSanitizer,
# once in the portable Linux program's build (its tests in roots without Qt),
# twice cross-built for Windows under Wine (SKIP_WINDOWS=1 leaves that out):
# 64-bit on Qt 6, 32-bit on Qt 5.15 for Windows 7 and later.
#   ./test.sh --quick   only the normal build and its tests labelled quick (the
#                       core, the window suites offscreen, the format), no root
set -euo pipefail
cd "$(dirname "$0")"
# A run leaves the tree as it found it: whatever it adds, changes or removes
# outside the build folders and dist/ (both ignored) fails it, listed, after
# a failure too (which keeps its status). tree_state: each path git does not
# have as committed, with a hash of what it holds.
tree_state() {
    git --no-optional-locks status -z --porcelain --untracked-files=all --ignored -- \
        ':(exclude,glob)build*/**' ':(exclude,glob)dist/**' |
        while IFS= read -r -d '' entry; do
            case $entry in R* | C*) IFS= read -r -d '' _ ;; esac
            printf '%s\t%s\n' "${entry:3}" "$({ sha1sum <"${entry:3}"; } 2>/dev/null || echo none)"
        done
}
tree_unchanged() {
    local status=${1:-$?} changed
    changed=$(diff <(echo "$tree_before") <(tree_state) | sed -n 's/^[<>] \([^\t]*\)\t.*/  \1/p' | sort -u) || true
    if [ -n "$changed" ]; then
        printf 'test.sh: the run added, changed or removed outside build*/ and dist/:\n%s\n' "$changed" >&2
        [ "$status" != 0 ] || status=1
    fi
    exit "$status"
}
if command -v git >/dev/null && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    tree_before=$(tree_state)
    trap tree_unchanged EXIT
fi
jobs=$(nproc 2>/dev/null || echo 2)
quick=
case $# in
    0) ;;
    1) [ "$1" = --quick ] || { echo "test.sh: unknown option '$1' (known: --quick)" >&2; exit 2; }
       quick=1 ;;
    *) echo "test.sh: one option at most (--quick), got: $*" >&2; exit 2 ;;
esac

if [ -n "$quick" ]; then
    scripts/setup.sh --quick
else
    scripts/setup.sh --tests
fi
# The window tests run on Qt's offscreen platform; the desktop ones start
# their own virtual display.
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$jobs"
if [ -n "$quick" ]; then
    ctest --test-dir build --output-on-failure --parallel "$jobs" -L quick
    exit
fi

# The portable Linux program: CMake and Qt are built once into the cache in its
# Debian 11 root (minutes), then the program and its tarball. Its tests run
# once the normal build's are done (both have screen readers and roots of
# their own: together they would starve each other on a small machine),
# beside the sanitizer build and the Windows ones; their report comes last.
scripts/linux-build.sh -DBUILD_TESTING=ON
linux_log=build-linux/ctest-output.log
linux_tests=
linux_report() {
    local status=0
    wait "$linux_tests" || status=$?
    linux_tests=
    echo "--- build-linux (the portable Linux program) ---"
    cat "$linux_log"
    return "$status"
}
# Whatever fails first, they end before this does, and say how; then the
# tree's check.
linux_then_tree() {
    local status=$?
    [ -z "$linux_tests" ] || linux_report >&2 || true
    if [ -n "${tree_before+set}" ]; then
        tree_unchanged "$status"
    fi
    exit "$status"
}
trap linux_then_tree EXIT
ctest --test-dir build --output-on-failure --parallel "$jobs"
ctest --test-dir build-linux --output-on-failure --parallel "$jobs" >"$linux_log" 2>&1 &
linux_tests=$!

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
cmake --build build-sanitize --parallel "$jobs"
ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"

# Windows: Qt is cross-built once into the cache (minutes), then the program,
# its tests, the ZIP and the MSI, run under Wine (tests/windows).
if [ "${SKIP_WINDOWS:-}" = 1 ]; then
    echo "SKIP_WINDOWS=1: the Windows build and its tests under Wine are left out." >&2
    linux_report
else
    # Their Wine: Debian 13's, in a root made once into the cache (a minute).
    wine_root=$(scripts/wine-root.sh | tail -n 1)
    scripts/windows-build.sh x64 -DBUILD_TESTING=ON -DWINE_ROOT="$wine_root"
    scripts/windows-build.sh x86 -DBUILD_TESTING=ON -DWINE_ROOT="$wine_root"
    # Both builds' tests at once: each has its own Wine prefixes and displays,
    # and most of their time is waiting. The 32-bit build's report follows the
    # 64-bit one's.
    x86_log=build-windows-x86/ctest-output.log
    ctest --test-dir build-windows-x86 --output-on-failure --parallel "$jobs" >"$x86_log" 2>&1 &
    x86_tests=$!
    x64_status=0
    ctest --test-dir build-windows --output-on-failure --parallel "$jobs" || x64_status=$?
    x86_status=0
    wait "$x86_tests" || x86_status=$?
    echo "--- build-windows-x86 (32-bit, Qt 5.15, Windows 7) ---"
    cat "$x86_log"
    linux_status=0
    linux_report || linux_status=$?
    if [ "$x64_status" != 0 ] || [ "$x86_status" != 0 ] || [ "$linux_status" != 0 ]; then
        exit 1
    fi
fi
