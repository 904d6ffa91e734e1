#!/usr/bin/env bash
# The portable program, as the tarball holds it, needs of the system only what
# every desktop has (check-program.sh against LIST and MAX_GLIBC); and the
# check refuses each kind of program that needs more, built here by this
# machine's compilers: one that needs glibc newer than MAX_GLIBC, one that
# needs libstdc++, one with an RPATH, one that needs a library not on LIST.
# Usage: system-libraries.sh TARBALL NAME CHECK LIST MAX_GLIBC
set -euo pipefail
tarball=$1 name=$2 check=$3 list=$4 max=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xJf "$tarball" -C "$work" "$name/orientation-test"
bash "$check" "$work/$name/orientation-test" "$list" "$max"

status=0
# refused NAME FAULT COMPILER ARGS...: a program built so must be refused,
# with FAULT in what the check says.
refused() {
    local case=$1 fault=$2
    shift 2
    "$@" -o "$work/$case" || { echo "FAIL: could not build the $case program" >&2; status=1; return; }
    if bash "$check" "$work/$case" "$list" "$max" >"$work/$case.out" 2>&1; then
        echo "FAIL: the check passed a program that $case" >&2
        status=1
    elif ! grep -q -- "$fault" "$work/$case.out"; then
        echo "FAIL: the check refused the $case program, but not for «$fault»:" >&2
        cat "$work/$case.out" >&2
        status=1
    else
        echo "refused ($case): $(grep -m1 -- "$fault" "$work/$case.out")"
    fi
}
printf '#include <stdio.h>\nint main(void) { puts("x"); return 0; }\n' >"$work/plain.c"
printf '#include <pthread.h>\nstatic void *f(void *a) { return a; }\nint main(void) { pthread_t t; pthread_create(&t, 0, f, 0); return pthread_join(t, 0); }\n' >"$work/threads.c"
printf '#include <iostream>\nint main() { std::cout << "x" << std::endl; }\n' >"$work/stream.cpp"
glibc=$(ldd --version | sed -n '1s/.* \([0-9.]*\)$/\1/p')
if [ "$(printf '%s\n' "$glibc" "$max" | sort -V | tail -n 1)" != "$max" ]; then
    # This machine's glibc (pthread_create moved into libc in 2.34).
    refused needs-newer-glibc "newer than $max" gcc "$work/threads.c" -pthread
fi
refused needs-libstdc++ "needs libstdc++" g++ "$work/stream.cpp"
refused has-an-rpath "RPATH" gcc "$work/plain.c" -Wl,-rpath,/opt/qt/lib -Wl,--disable-new-dtags
refused has-a-runpath "RUNPATH" gcc "$work/plain.c" -Wl,-rpath,'$ORIGIN/lib' -Wl,--enable-new-dtags
# The normal build's Qt, as a program linked to the system's Qt would need it.
refused needs-a-library-not-listed "libQt6Core.so.6, which is not in" gcc "$work/plain.c" -Wl,--no-as-needed -lQt6Core
exit $status
