#!/usr/bin/env bash
# Runs a sanitizer build of the program through a whole test on a real X
# display; LeakSanitizer makes it fail at exit if anything leaked.
# Usage: whole-test-no-leaks.sh PROGRAM SUPPRESSIONS
set -euo pipefail
program=$(realpath "$1")
export LSAN_OPTIONS="suppressions=$(realpath "$2"):print_suppressions=1"
export ASAN_OPTIONS="detect_leaks=1"
work=$(mktemp -d)
source "$(dirname "$0")/session.sh"

start_display
start_window_manager
start_session "$program"
take_whole_test
wait_program
echo "a whole test, no leak"
cat "$work/session.log"
