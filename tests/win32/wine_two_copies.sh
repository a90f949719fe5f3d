#!/usr/bin/env bash
# Two copies of the Windows program, one started with arguments, run apart:
# each has its own windows and task-list entry, a countdown in one leaves the
# other's title alone, and closing one leaves the other running.
#   wine_two_copies.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
title=$(kp_title)
kw_open "$program" "$reader" -- --arguments "change nothing" /S
first=$KW_PID
wine_start "$XS_TMP/second.log" "$program"
second=$WINE_PID

# The X windows of one copy, told by the process id Wine puts on them.
windows_of() {
    local w
    for w in $(xdotool search --name "Kachirin Ver\\." 2>/dev/null); do
        [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$1" ] && echo "$w"
    done
}
main_of() {
    local w
    for w in $(windows_of "$1"); do
        xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' && xs_is_mapped "$w" && { echo "$w"; return 0; }
    done
    return 1
}
entry_of() {
    local w
    for w in $(windows_of "$1"); do
        xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id' || { echo "$w"; return 0; }
    done
    return 1
}
both_up() { main_of "$first" >/dev/null && main_of "$second" >/dev/null; }
wait_until 60 both_up || fail "the two copies' main windows did not both come up"
main1=$(main_of "$first") main2=$(main_of "$second")
entry1=$(entry_of "$first") entry2=$(entry_of "$second")
[ "$entry1" != "$entry2" ] || fail "one task-list entry for both"
echo "ok: two copies, each with its main window and task-list entry"

# A countdown in the first (started with arguments) leaves the second alone.
xs_activate "$main1" "the first copy's window"
for _ in 1 2 3 4 5 6 7 8; do xs_keys Tab; done
xs_type 9
xs_keys alt+s
counting() { [ "$(xs_prop "$entry1" WM_NAME)" = "0:00:08① by $title" ]; }
wait_until 20 counting || fail "the first copy's title is '$(xs_prop "$entry1" WM_NAME)'"
[ "$(xs_prop "$entry2" WM_NAME)" = "$title" ] || fail "the second copy's title changed: $(xs_prop "$entry2" WM_NAME)"
echo "ok: a countdown in the first copy, the second's title unchanged"

xs_close_request "$main1"
wait_until 30 ended "$first" || fail "the first copy did not end"
rc=0
wait "$first" || rc=$?
[ "$rc" -eq 0 ] || fail "the first copy ended with $rc"
kill -0 "$second" || fail "closing the first copy ended the second"
xs_is_mapped "$main2" || fail "the second copy's window went with the first"
xs_close_request "$main2"
wait_until 30 ended "$second" || fail "the second copy did not end"
rc=0
wait "$second" || rc=$?
[ "$rc" -eq 0 ] || fail "the second copy ended with $rc"
echo "ok: each copy closed apart, with exit code 0"
