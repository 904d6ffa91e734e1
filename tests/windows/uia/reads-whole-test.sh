#!/usr/bin/env bash
# The whole test read through UI Automation, as a Windows screen reader reads
# it: the program from the ZIP runs under Wine on an X display and is taken
# with real keys; beside it uia-reader.exe, a process of its own, reads the
# program's windows through uiautomationcore.dll at each step and hears its
# focus-changed and window-opened events. What it must find is what Orca
# hears (tests/desktop/orca-speaks.sh): the start button and the mode; the
# instruction; each item on the focused prompt with its three options and the
# awaited choice; the least prompt with the option taken and that option
# disabled; one focus-changed event a choice; the result dialog with each
# scale once and its score; the administrator item in its menu with its state
# before and after it is toggled; item 1 straight after the start button in
# that mode. At every step the focus is in one place.
# Usage: reads-whole-test.sh ZIP UIA-READER
set -euo pipefail
zip=$1 reader_exe=$2
source "$(dirname "$0")/../fresh-prefix.sh"
source "$(dirname "$0")/reader.sh"

mkdir "$work/usb"
unzip -q "$zip" -d "$work/usb"
folder=$work/usb/$(basename "$zip" .zip)

make_wine_prefix
start_display
start_window_manager
start_session wine "$folder/orientation-test.exe"
main='Тест по методике Смекала-Кучера'
wait_window "^$main\$"
wait_focused "^$main\$"

start_reader "$reader_exe"

# The answer's lines of the window named $1 (the window's own line first).
window_lines() {
    awk -v w="$(printf '%s "%s"' Window "$1")" '
        /^[^ ]/ { inside = index($0, w) == 1 && (length($0) == length(w) || substr($0, length(w) + 1, 1) == " ") }
        inside' <<<"$answer"
}
# Each element of the given lines as TYPE<TAB>NAME<TAB>FLAGS, names unquoted.
elements() {
    local line name re='^ *([A-Za-z0-9]+) "((\\.|[^"\\])*)"(.*)$'
    while IFS= read -r line; do
        [[ $line =~ $re ]] || continue
        name=${BASH_REMATCH[2]}
        name=${name//\\\"/\"}
        name=${name//\\\\/\\}
        printf '%s\t%s\t%s\n' "${BASH_REMATCH[1]}" "$name" "${BASH_REMATCH[4]}"
    done
}
focus_line() { grep '^focus: ' <<<"$answer"; }
events() { grep '^event ' <<<"$answer" || true; }
# The value of flag $2 (description=, help=) in the FLAGS $1, unquoted.
flag() {
    local re=" $2=\"((\\\\.|[^\"\\\\])*)\""
    [[ $1 =~ $re ]] || return 0
    local v=${BASH_REMATCH[1]}
    v=${v//\\\"/\"}
    printf '%s' "${v//\\\\/\\}"
}

failed() {
    echo "FAIL: $what: $1; UI Automation reported:" >&2
    sed 's/^/    /' <<<"$answer" >&2
    program_crash >&2
    exit 1
}
# Waits until the keyboard focus is on a $2 named $3... in window $1 and the
# reader has been told ($4: focus, window, nothing); prints the step.
step() {
    what=$5
    ask "$(printf 'wait\t%s\t%s\t%s\t%s\t%s' "$1" "$2" "$3" "$4" "$uia_wait")"
    local status
    status=$(head -n1 <<<"$answer")
    [ "$status" = ok ] || failed "${status#FAIL: }"
    printf '%s:\n    %s\n' "$what" "$(focus_line)"
}
# The events of the step, printed.
said_events() { events | sed 's/^/    /'; }
# Exactly one focus-changed event in the step, for the element with the focus.
one_focus_event() {
    local got
    got=$(events | grep '^event focus-changed ' || true)
    [ "$got" = "event focus-changed $(focus_line | sed 's/^focus: //')" ] ||
        failed "one focus-changed event for the focused element was wanted, the events were: ${got:-none}"
}

# Item $1 on the question screen, its prompt focused.
options=()
check_item() {
    local n=$1 lines prompt edit e type name flags
    lines=$(window_lines "$main" | elements)
    prompt=$(focus_line | sed 's/^focus: Text "\(.*\)"$/\1/; s/\\"/"/g')
    edit=$(awk -F'\t' '$1 == "Edit" { print $2; exit }' <<<"$lines")
    [[ $edit == "Вопрос $n:  "* ]] || failed "the item's text is not item $n: '$edit'"
    awk -F'\t' '$1 == "Edit" && $3 ~ / read-only/ { found = 1 } END { exit !found }' <<<"$lines" ||
        failed "the item's text is not read-only"
    options=()
    while IFS=$'\t' read -r type name flags; do
        [[ $flags == *" disabled"* ]] && failed "option '$name' is disabled before the most choice"
        options+=("$name")
    done < <(awk -F'\t' '$1 == "Button"' <<<"$lines")
    [ ${#options[@]} -eq 3 ] || failed "${#options[@]} option buttons instead of 3"
    for i in 0 1 2; do
        [[ ${options[i]} == "$(cut -d' ' -f$((i + 1)) <<<'а б в'):  "?* ]] ||
            failed "option $((i + 1)) is named '${options[i]}', not by its letter and text"
    done
    e="$edit ${options[0]}. ${options[1]}. ${options[2]}. Выберите вариант ответа, который в большей степени отражает вашу точку зрения"
    [ "$prompt" = "$e" ] || failed "the focused prompt does not say the item, its options and the most choice: '$prompt'"
}
# The least prompt after key $1: the option taken named, and not enabled.
check_least() {
    local k=$1 lines i type name flags
    lines=$(window_lines "$main" | elements)
    i=0
    while IFS=$'\t' read -r type name flags; do
        [ "$name" = "${options[i]}" ] || failed "option $((i + 1)) changed its name to '$name'"
        if [ $((i + 1)) -eq "$k" ]; then
            [[ $flags == *" disabled"* ]] || failed "the option taken, '$name', is still enabled"
        else
            [[ $flags != *" disabled"* ]] || failed "option '$name' is disabled, though not taken"
        fi
        i=$((i + 1))
    done < <(awk -F'\t' '$1 == "Button"' <<<"$lines")
    [ $i -eq 3 ] || failed "$i option buttons instead of 3"
    [ "$(focus_line)" = "focus: Text \"Выберите вариант ответа, который в меньшей степени отражает вашу точку зрения. Уже выбран вариант ${options[k - 1]//\"/\\\"}\"" ] ||
        failed "the least prompt does not name the option taken, '${options[k - 1]}'"
}
# After a dialog: the last focus-changed event is for the focused element.
last_focus_event() {
    [ "$(events | grep '^event focus-changed ' | tail -n1)" = "event focus-changed $(focus_line | sed 's/^focus: //')" ] ||
        failed "the last focus-changed event is not for the focused element"
}

ask tree
[ "$(head -n1 <<<"$answer")" = ok ] || fail "the reader: $answer"

step "$main" Button "Тест" nothing "the start screen"
start=$(window_lines "$main" | elements | awk -F'\t' '$1 == "Button" && $2 == "Тест" { print $3 }')
[ "$(flag "$start" description)" = "Режим администратора выключен" ] ||
    failed "the start button does not say the mode is off"
echo "    description: $(flag "$start" description)"

key Return
step "Инструкция" Edit "Инструкция" window "Enter: the instruction opens"
said_events
window_lines "Инструкция" | head -n1 | grep -q ' active dialog' || failed "the instruction is not an active dialog"
window_lines "Инструкция" | elements | awk -F'\t' '$1 == "Edit" && $2 == "Инструкция" && $3 ~ /focused read-only/ { f = 1 } END { exit !f }' ||
    failed "the instruction's text is not focused and read-only"

key Return
step "$main" Text "Вопрос 1:" focus "Enter: the instruction closes, item 1"
said_events
check_item 1
last_focus_event

for item in $(seq 1 30); do
    most=$(((item % 3) + 1))
    least=$(((most % 3) + 1))
    [ "$item" -eq 30 ] && most=1 least=2
    key "$most"
    step "$main" Text "Выберите вариант ответа, который в меньшей степени" focus "item $item, key $most: the least prompt, the option taken"
    echo "    options: $(window_lines "$main" | elements | awk -F'\t' '$1 == "Button" { printf "%s%s\"%s\"%s", sep, $1 " ", $2, $3; sep = " | " }')"
    said_events
    check_least "$most"
    one_focus_event
    key "$least"
    if [ "$item" -lt 30 ]; then
        step "$main" Text "Вопрос $((item + 1)):" focus "  key $least: item $((item + 1))"
        said_events
        check_item $((item + 1))
        one_focus_event
    fi
done

results='Результаты теста'
step "$results" Button "Ок" window "  key 2: the result dialog"
said_events
dialog=$(window_lines "$results" | head -n1)
[[ $dialog == *" active dialog"* ]] || failed "the results are not an active dialog"
description=$(flag "$dialog" description)
echo "    $results: $description"
scales='Шкала направленности на себя \(НС\): ([0-9]+)\. Шкала направленности на взаимодействие \(ВД\): ([0-9]+)\. Шкала направленности на дело \(НД\): ([0-9]+)'
[[ $description =~ ^$scales$ ]] || failed "the dialog does not say the three scales with their scores"
scores=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}")
for s in "${scores[@]}"; do
    [ "$s" -ge 1 ] && [ "$s" -le 10 ] || failed "score $s is not from 1 to 10"
done
# Each caption once in what the dialog says, and its own line holds its score.
texts=$(window_lines "$results" | elements | awk -F'\t' '$1 == "Text" { print $2 }')
for caption in 'на себя (НС)' 'на взаимодействие (ВД)' 'на дело (НД)'; do
    count=$(grep -o -F "Шкала направленности $caption" <<<"$results $description" | wc -l)
    [ "$count" -eq 1 ] || failed "'$caption' is said $count times by the dialog"
    grep -qxF "Шкала направленности $caption" <<<"$texts" || failed "no line of the dialog shows '$caption'"
done
[ "$(grep -xE '[0-9]+' <<<"$texts" | tr '\n' ' ')" = "${scores[*]} " ] ||
    failed "the dialog's score lines are not the scores it says: $(grep -xE '[0-9]+' <<<"$texts" | tr '\n' ' ')"

key Return
step "$main" Button "Тест" focus "Enter: the result dialog closes, the start screen"
said_events
last_focus_event

# The administrator item: the menu "Тест" opened from the menu bar ("Файл",
# then Right), Down, Down.
admin_item() {
    local want=$1 help item
    item=$(grep -E '^ *MenuItem "Режим администратора" focused' <<<"$answer" | head -n1 | elements)
    help=$(flag "$(cut -f3 <<<"$item")" help)
    echo "    help: $help; toggle: $(sed -n 's/.* toggle=\([^ ]*\).*/\1/p' <<<"$item")"
    [ "$help" = "$want" ] || failed "the administrator item says '$help', not '$want'"
    case $(sed -n 's/.* toggle=\([^ ]*\).*/\1/p' <<<"$item") in
    on) [ "$want" = отмечено ] || failed "the administrator item is toggled on" ;;
    off) [ "$want" = "не отмечено" ] || failed "the administrator item is toggled off" ;;
    unread*) echo "    (this UI Automation reads no toggle pattern; the state is read from the help text)" ;;
    *) failed "the administrator item is not a check item" ;;
    esac
}
key alt Return
wait_menu
key Right
step "$main" MenuItem "Начать тестирование" focus "Alt, Enter, Right: the menu Тест"
key Down Down
step "$main" MenuItem "Режим администратора" focus "Down, Down: the administrator item"
admin_item "не отмечено"
key Return
step "$main" Button "Тест" focus "Enter: the item is checked, the menu closes"
start=$(window_lines "$main" | elements | awk -F'\t' '$1 == "Button" && $2 == "Тест" { print $3 }')
echo "    description: $(flag "$start" description)"
[ "$(flag "$start" description)" = "Режим администратора включён" ] ||
    failed "the start button does not say the mode is on"
key alt Return
wait_menu
key Right
step "$main" MenuItem "Начать тестирование" focus "Alt, Enter, Right: the menu Тест"
key Up
step "$main" MenuItem "Режим администратора" focus "Up: the administrator item"
admin_item "отмечено"
key Escape
step "$main" MenuItem "Тест" focus "Esc: back on the menu bar"
key Escape
step "$main" Button "Тест" focus "Esc: back on the start screen"
key Return
step "$main" Text "Вопрос 1:" focus "administrator mode, Enter: item 1, no instruction"
check_item 1
[ -z "$(window_lines "Инструкция")" ] && ! events | grep -q 'Window "Инструкция"' ||
    failed "the instruction opened in administrator mode"

stop_reader
leave_by_menu
wait_program
echo "UI Automation read every step"
