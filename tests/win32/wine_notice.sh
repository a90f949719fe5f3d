#!/usr/bin/env bash
# The notice of the Windows program under Wine, with openbox: its place over
# five showings and after a move, and an expiry while the user types into
# another program (the keys stay there). Expiries every 2 s: preset 1 at 0:00:02 with REPEAT.
#   wine_notice.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
need xev stdbuf
kw_open "$program" "$reader"
main=$(kw_x_main) || fail "no X window for the main window"
xs_activate "$main" "the main window"
kw_wait 10 focus "REPEAT (&P)"
for _ in 1 2 3 4 5 6 7 8; do xs_keys Tab; done
kw_wait 10 focus SpinEdit3
xs_type 2
kw_wait 10 SpinEdit3 2
xs_keys alt+p
kw_wait 10 CheckBox1 1
xs_keys alt+s
kw_wait 10 Button2 shown

# The notice's X window watched from its first showing: each hiding and
# showing stays in this log, however soon the next expiry follows.
kw_wait 10 notice.visible 1
notice=$(kw_x_notice)
states=$XS_TMP/notice-states.txt
xs_spy "$notice" "$states" WM_STATE
hidings() { grep -c 'not found' "$states" || true; }
showings() { grep -c 'window state: Normal' "$states" || true; }
hidden_since() { [ "$(hidings)" -gt "$1" ]; }
shown_since() { [ "$(showings)" -gt "$1" ]; }
# Hidden now: as many hidings as showings (the log starts with one showing).
is_hidden() { [ "$(hidings)" -eq "$(showings)" ]; }
# close_by WHAT COMMAND...: COMMAND closes the open notice (WHAT names it).
close_by() {
    local what=$1 before
    shift
    before=$(hidings)
    "$@"
    wait_until 10 hidden_since "$before" || fail "$what did not close the notice"
}

# Five showings in the same place, each closed with Space on OK.
first=
for showing in 1 2 3 4 5; do
    kw_wait 10 notice.visible 1
    kw_wait 10 focus "notice:OK"
    place=$(kw_get notice.rect)
    [ -n "$first" ] || first=$place
    [ "$place" = "$first" ] || fail "showing $showing at $place, the first at $first"
    close_by "Space at showing $showing" xs_keys space
done
echo "ok: five showings at $first"

# A key held down since before the notice came does not close it: Return
# pressed in the main window, released once the notice has the keyboard.
# A press of Space after it shows OK pushed with the notice still up, so the
# release of Return was taken without closing it. The main window is
# activated and Return pressed between two expiries; when the next expiry
# comes first, the set-up is made again after that notice is closed.
main_window=$(kw_x_main)
held=
for try in 1 2 3 4 5; do
    if ! is_hidden; then
        kw_wait 10 focus "notice:OK"
        close_by "Space before try $try" xs_keys space
    fi
    before=$(showings)
    if xs_try_activate "$main_window" && ! shown_since "$before"; then
        xdotool keydown Return
        wait_until 10 shown_since "$before" || fail "no expiry after Return was pressed"
        kw_wait 10 focus "notice:OK"
        # OK pushed: the notice came before the press reached the main
        # window, so this Return was pressed in the notice.
        if kw_is notice.Button1.pushed 0; then
            held=1
            break
        fi
        xdotool keyup Return
    fi
    echo "try $try: an expiry came during the set-up"
done
[ -n "$held" ] || fail "an expiry came during every set-up of the held key: ${XS_FOCUS_WHY:-the notice came before Return}"
xdotool keyup Return
xdotool keydown space
kw_wait 10 notice.Button1.pushed 1
kw_is notice.visible 1 || fail "the release of a key held since before the notice closed it"
close_by "a fresh Space" xdotool keyup space
echo "ok: a key held down at the showing did not close the notice; a fresh Space did"

# Moved by the user, it comes back where it was moved to.
kw_wait 10 notice.visible 1
notice=$(kw_x_notice)
xdotool windowmove "$notice" 100 120
moved_away() { [ "$(kw_get notice.rect)" != "$first" ]; }
wait_until 10 moved_away || fail "the notice did not move"
moved=$(kw_get notice.rect)
# Closed by the window manager this time: that hides it too, and the next
# expiry shows it where it was moved to.
close_by "the window manager's close" xs_close_request "$notice"
kill -0 "$KW_PID" || fail "closing the notice ended the program"
kw_wait 10 notice.visible 1
[ "$(kw_get notice.rect)" = "$moved" ] || fail "after the move shown at $(kw_get notice.rect), not $moved"
close_by "the window manager's close" xs_close_request "$notice"
echo "ok: the window manager's close hides the notice; after a move, shown at $moved"

# The user types into another program when the next expiry comes: the
# notice comes up above it without taking a key. (The task-bar button's
# flashing does not reach X under Wine: it is not looked for here.)
keylog=$XS_TMP/keys.txt
stdbuf -oL xev -name "key reader" -geometry 420x260+160+420 -event keyboard >"$keylog" 2>&1 &
xs_track $!
other=$(xs_find_window 30 '^key reader$') || fail "xev did not open its window"
xs_activate "$other" "the other program"
kw_wait 10 notice.visible 1
notice=$(kw_x_notice)
xs_has_state "$notice" ABOVE || fail "notice state: $(xs_net_state "$notice")"
xs_focused_is "$other" || fail "the expiry took the focus from the other program ($(xdotool getwindowfocus))"
xs_type "abc"
wait_until 10 grep -q '(keysym 0x63, c)' "$keylog" || fail "the keys did not reach the other program"
kw_is notice.visible 1 || fail "a key typed in the other program closed the notice"
echo "ok: keys typed in another program stayed there, the notice above it"

# The same over a Windows program (Wine's Notepad), whose windows Wine itself
# puts in front on request: the expiry leaves it the keyboard.
close_by "the window manager's close" xs_close_request "$notice"
wine_start "$XS_TMP/notepad.log" notepad
pad=$(xs_find_window 30 'Notepad$') || fail "Notepad did not open its window"
xs_activate "$pad" "Notepad"
kw_wait 10 notice.visible 1
wait_until 10 xs_is_mapped "$notice" || fail "the notice is not shown over Notepad: $(xs_describe "$notice")"
typed_in_pad() { [ "$("$WINELOADER" "$KW_READER" text Notepad 2>/dev/null | tr -d '\r')" = "text=$1" ]; }
xs_type "xyz"
wait_until 10 typed_in_pad xyz ||
    fail "the keys did not reach Notepad (the X focus on $(xs_window_label "$(xdotool getwindowfocus)"))"
xs_focused_is "$pad" || fail "the expiry took the focus from Notepad"
kw_is notice.visible 1 || fail "a key typed in Notepad closed the notice"
echo "ok: keys typed in Notepad stayed there, the notice above it"

# Closing the main window (the window manager's close, as an expiry may have
# the keyboard meanwhile) with the notice open ends the program with 0.
xs_close_request "$main"
kw_ended_with 0
echo "ok: closed with the notice open and a countdown running: exit code 0"
echo "wine notice: all checks passed"
