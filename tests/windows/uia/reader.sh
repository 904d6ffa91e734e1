# Sourced by the tests that read the program through UI Automation: starts
# uia-reader.exe (uia-reader.cpp says what it answers) beside the program and
# asks it. The caller has $work and fail, and a display with the program on it.

# start_reader READER-EXE
start_reader() {
    coproc reader { exec wine "$1" 2>"$work/reader.err"; }
    reader_pid=$reader_PID
}

# What the reader said on stderr, with the stacks of Wine's own processes left
# out: those of the program and the reader are what a hang is about.
reader_said() {
    awk '/^WineDbg attached/ { system_process = 0; getline; next }
         /^Backtracing for thread/ { system_process = index($0, "(C:\\windows\\") > 0 }
         !system_process' "$work/reader.err" | cat -s
}

# The program's crash, if it crashed: what Wine said of it on the program's
# stderr (the fault and its address).
program_crash() {
    local said
    said=$(sed -n '/Unhandled/,$p' "$work/session.log" 2>/dev/null)
    [ -z "$said" ] || printf '\nthe program crashed:\n%s\n' "$said"
}

# How long the reader waits for a state before it gives up, in seconds.
uia_wait=60

# Asks the reader; its answer, without the closing "end", goes to $answer.
ask() {
    local line
    answer=
    printf '%s\n' "$1" >&"${reader[1]}"
    # The reader waits up to $uia_wait s and ends itself on a call that hangs
    # (60 s).
    while IFS= read -r -t 300 line <&"${reader[0]}"; do
        [ "$line" = end ] && return 0
        answer+=$line$'\n'
    done
    fail "the UI Automation reader gave no answer to '${1//$'\t'/ }': $(reader_said)$(program_crash)"
}

# Ends the reader; fails if it failed.
stop_reader() {
    printf 'quit\n' >&"${reader[1]}"
    wait "$reader_pid" || fail "the UI Automation reader failed: $(reader_said)$(program_crash)"
}
