#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb and openbox, driven by the
# keyboard only: preset 1 set to 3 seconds, started with Alt+S, watched through
# the window properties until the time-up window comes and the chime plays.
#   kachirin_e2e.sh PROGRAM CHIME ARTIFACT-DIR
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$@"
app_title=$(kp_title)
xs_start 1280x800
kp_start "$program" "$chime"
main=$(kp_wait_main)

# Every change of the titles, in order, as the window system sees them.
spy=$XS_TMP/spy.txt
xs_spy "$main" "$spy" _NET_WM_ICON_NAME WM_ICON_NAME WM_NAME _NET_WM_NAME

[ "$(xs_prop "$main" _NET_WM_ICON_NAME)" = "$app_title" ] ||
    fail "application title at start is '$(xs_prop "$main" _NET_WM_ICON_NAME)'"
[ -z "$(xdotool search --onlyvisible --name '^Kachirin$' 2>/dev/null)" ] ||
    fail "the time-up window is shown at start"

kp_start_preset1 3

timeup=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "no time-up window within 30 s"; }
last="0:00:00① by $app_title"
wait_until 20 grep -qF "_NET_WM_ICON_NAME(UTF8_STRING) = \"$last\"" "$spy" ||
    { cat "$spy" >&2; fail "the application title never read '$last'"; }

# Title lines: each property's values in order, repeats of one value folded.
values_of() { sed -n "s/^$1([A-Z0-9_]*) = \"\(.*\)\"\$/\1/p" "$spy" | uniq; }
expected=$(printf '%s\n' "$app_title" "0:00:02① by $app_title" "0:00:01① by $app_title" "$last")
for prop in _NET_WM_ICON_NAME WM_ICON_NAME; do
    got=$(values_of "$prop")
    [ "$got" = "$expected" ] || {
        printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got" >&2
        fail "$prop did not follow the countdown"
    }
done
for prop in _NET_WM_NAME WM_NAME; do
    [ "$(values_of "$prop")" = "$app_title" ] || fail "$prop changed: $(values_of "$prop" | tr '\n' '|')"
done
echo "ok: application title $(values_of _NET_WM_ICON_NAME | tr '\n' '|')"

# The time-up window: on top, above the main window, centred at its first showing.
wait_until 10 xs_is_mapped "$timeup" || fail "the time-up window is not mapped"
xprop -id "$timeup" _NET_WM_STATE | grep -q '_NET_WM_STATE_ABOVE' ||
    fail "time-up window state: $(xprop -id "$timeup" _NET_WM_STATE)"
stack=$(xs_stacking)
pos_main=$(grep -nx "$main" <<<"$stack" | cut -d: -f1)
pos_timeup=$(grep -nx "$timeup" <<<"$stack" | cut -d: -f1)
{ [ -n "$pos_main" ] && [ -n "$pos_timeup" ] && [ "$pos_timeup" -gt "$pos_main" ]; } ||
    fail "time-up window not above the main window (stacking: $(tr '\n' ' ' <<<"$stack"))"
read -r tx ty tw th <<<"$(xs_geometry "$timeup")"
{ [ "$tw" -eq 153 ] && [ "$th" -eq 78 ]; } || fail "time-up window client area is ${tw}x${th}, not 153x78"
cx=$((tx + tw / 2)) cy=$((ty + th / 2))
# The frame (title bar) is centred with it, so allow for its height.
{ [ $((cx - 640)) -ge -8 ] && [ $((cx - 640)) -le 8 ] && [ $((cy - 400)) -ge -8 ] && [ $((cy - 400)) -le 24 ]; } ||
    fail "time-up window centred at $cx,$cy, not near 640,400"
echo "ok: time-up window ${tw}x${th} at $tx,$ty, _NET_WM_STATE_ABOVE, above the main window"

wait_until 20 kp_audio_nonsilent || fail "the chime did not reach the audio device ($(wc -c <"$KP_AUDIO" 2>/dev/null || echo 0) bytes)"
echo "ok: chime played ($(tr -d '\000' <"$KP_AUDIO" | wc -c) non-zero bytes recorded)"

import -window root "$artifacts/e2e-both-windows.png"
import -window "$main" "$artifacts/e2e-main.png"
import -window "$timeup" "$artifacts/e2e-timeup.png"
echo "screenshots in $artifacts"

# OK (Space on the only focusable control) hides the time-up window; the program goes on.
xs_activate "$timeup" "the time-up window"
xs_keys space
wait_until 20 xs_is_unmapped "$timeup" || fail "OK did not hide the time-up window"
kp_alive || fail "the program ended when the time-up window was hidden"
[ "$(xs_prop "$main" _NET_WM_ICON_NAME)" = "$last" ] || fail "hiding the time-up window changed the title"
echo "ok: OK hid the time-up window"

# Closing the main window through the window manager ends the program with 0.
xs_activate "$main" "the main window"
xs_keys alt+F4
wait_until 30 ended "$KP_PID" || fail "the program did not end on closing its window"
rc=0
wait "$KP_PID" || rc=$?
[ "$rc" -eq 0 ] || { kp_show_log; fail "exit code $rc after closing the main window"; }
echo "ok: closing the main window ended the program with exit code 0"
echo "e2e: all checks passed"
