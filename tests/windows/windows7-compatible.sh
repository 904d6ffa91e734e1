#!/usr/bin/env bash
# Whether a Windows folder runs on Windows 7 SP1: no EXE or DLL in it imports a
# DLL or a function that Windows 7 lacks (the loader would refuse to start it,
# naming the entry point), and every PE header asks for Windows 6.1 at most,
# OS and subsystem alike (a higher one, and Windows 7 calls it "not a valid
# Win32 application"). Functions a DLL looks up at run time (GetProcAddress)
# are not imports: that is how Qt 5.15 uses what newer Windows versions add.
# Usage: windows7-compatible.sh FOLDER OBJDUMP
set -euo pipefail
folder=$1 objdump=$2

# Windows' own DLLs that came after Windows 7 (8: the "API sets" and the
# composition, pointer and WinRT DLLs; 8.1: shcore), and the functions of
# Windows 7's DLLs that came after it, with the version that brought them.
newer_dlls='^(api-ms-win-.*|ext-ms-.*|shcore\.dll|dcomp\.dll|combase\.dll|d3d12\.dll|mfreadwrite\.dll|windows\.storage\.dll|onecore.*\.dll)$'
newer_functions=(
    # Windows 8
    GetSystemTimePreciseAsFileTime WaitOnAddress WakeByAddressSingle WakeByAddressAll CreateFile2
    GetOverlappedResultEx GetCurrentThreadStackLimits PrefetchVirtualMemory SetDefaultDllDirectories
    AddDllDirectory RemoveDllDirectory InitializeSynchronizationBarrier EnterSynchronizationBarrier
    GetPointerType GetPointerInfo GetPointerFrameInfo GetPointerPenInfo GetPointerTouchInfo
    GetPointerDeviceRects EnableMouseInPointer RegisterPointerDeviceNotifications GetPointerDevices
    CreateDXGIFactory2 RoInitialize RoUninitialize RoGetActivationFactory WindowsCreateString
    WindowsDeleteString WindowsGetStringRawBuffer GetPackageFamilyName GetCurrentPackageFullName
    # Windows 8.1
    GetDpiForMonitor SetProcessDpiAwareness GetProcessDpiAwareness
    # Windows 10
    SetThreadDescription GetThreadDescription GetDpiForWindow GetDpiForSystem GetSystemMetricsForDpi
    AdjustWindowRectExForDpi SystemParametersInfoForDpi EnableNonClientDpiScaling
    SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext
    GetWindowDpiAwarenessContext GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual
    IsValidDpiAwarenessContext GetDpiFromDpiAwarenessContext GetSystemDpiForProcess
)

failures=()
binaries=0
while IFS= read -r binary; do
    binaries=$((binaries + 1))
    name=${binary#"$folder"/}
    dump=$("$objdump" -p "$binary") || { failures+=("$name: objdump cannot read it"); continue; }
    # The header's versions, as "OS 6.1" and "subsystem 6.1".
    while read -r what version; do
        if ! [[ $version =~ ^[0-9]+\.[0-9]+$ ]]; then
            failures+=("$name: no $what version read from objdump's header lines (\"$version\")")
        elif [ "$(printf '%s\n' "$version" 6.1 | sort -V | tail -n 1)" != 6.1 ]; then
            failures+=("$name: asks for $what version $version (Windows 7 is 6.1)")
        fi
    done < <(awk '
        /^MajorOSystemVersion/ { os = $2 } /^MinorOSystemVersion/ { os = os "." $2 }
        /^MajorSubsystemVersion/ { sub_ = $2 } /^MinorSubsystemVersion/ { sub_ = sub_ "." $2 }
        END { print "OS", os; print "subsystem", sub_ }' <<<"$dump")
    # Each imported DLL that came later, with what is taken from it; each
    # later function imported from one of Windows 7's DLLs. The function's
    # column is found by the name of its heading, since objdump's versions
    # differ: "vma:  Hint/Ord Member-Name Bound-To" (binutils 2.40), "vma:
    # Ordinal  Hint  Member-Name  Bound-To" (2.44). An import table of which
    # nothing is read fails the check: it would pass anything.
    while IFS= read -r failure; do
        failures+=("$name: $failure")
    done < <(awk -v newer_dlls="$newer_dlls" -v newer="${newer_functions[*]}" '
        BEGIN { n = split(newer, list, " "); for (i = 1; i <= n; i++) later[list[i]] = 1 }
        /^There is an import table/ { table = 1 }
        /DLL Name:/ { dll = $3; order[++count] = dll; column = 0; next }
        dll != "" && $1 == "vma:" {
            for (i = 2; i <= NF; i++) if ($i == "Member-Name") column = i
            next
        }
        dll != "" && column && /^\t[0-9a-f]+[ \t]/ && NF >= column {
            imports++
            funcs[dll] = funcs[dll] " " $column
            if ($column in later) found[dll] = found[dll] " " $column
            next
        }
        /^$/ { dll = "" }
        END {
            if (table && (count == 0 || imports == 0))
                print "has an import table, but no imported " (count ? "function" : "DLL") \
                      " was read from objdump -p: its format is not the one this check knows"
            for (i = 1; i <= count; i++) {
                dll = order[i]
                if (tolower(dll) ~ newer_dlls)
                    print "imports " dll ", which Windows 7 does not have (for" funcs[dll] ")"
                else if (found[dll] != "") {
                    m = split(found[dll], names, " ")
                    for (j = 1; j <= m; j++)
                        print "imports " names[j] " from " dll ", which Windows 7 does not have"
                }
            }
        }' <<<"$dump")
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)

[ "$binaries" -gt 0 ] || { echo "no EXE or DLL in $folder" >&2; exit 1; }
if [ ${#failures[@]} -gt 0 ]; then
    printf '%s\n' "${failures[@]}" >&2
    echo "$folder: ${#failures[@]} reasons it does not run on Windows 7 SP1 (of $binaries EXE and DLL files)" >&2
    exit 1
fi
echo "$folder: all $binaries EXE and DLL files run on Windows 7 SP1"
