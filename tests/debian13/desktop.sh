#!/usr/bin/env bash
# The installed program in one desktop of Debian 13, run inside the Debian 13
# tree by run:
#   desktop.sh openbox|plasma|gnome-shell PROGRAM CHIME APP-ID
# openbox on Xvfb; Plasma and GNOME Shell as Wayland sessions, the program on
# their XWayland, as it chooses itself. With REPEAT on and 設定① at 6 s, it
# checks, each on its own and going on after a failure:
#   starts       the main window comes, and the program prints nothing
#   tray         its status-notifier item stands with the desktop's watcher
#   progress     launcher-entry progress on the session bus while counting
#   above/focus  the first expiry: the notice seen above, with the focus
#   in place     five showings, each within 1 px of the first
#   keys kept    a user types into another program across an expiry (a key
#                every 250 ms): every key arrives there, the notice comes up
#                above it, the main window asks for attention; once with the
#                notice closed before, once with it still open
#   Orca         started anew with Orca 48 running: the notice's text spoken
#                at the first expiry and at a later one, the notice left open
# and ends with "N passed, N failed".
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
session=${1:?usage: desktop.sh openbox|plasma|gnome-shell PROGRAM CHIME APP-ID}
kp_open "$2" "$3"
# shellcheck disable=SC2154 # program and chime: set by kp_open
app_id=${4:?usage: desktop.sh SESSION PROGRAM CHIME APP-ID}
need dbus-monitor xev

case $session in
openbox)
    xs_start 1280x800 openbox
    wl_bus_start
    ;;
plasma | gnome-shell) wl_start "$session" ;;
*) fail "unknown session $session" ;;
esac
echo "$session: DISPLAY=$DISPLAY${WAYLAND_DISPLAY:+ WAYLAND_DISPLAY=$WAYLAND_DISPLAY}"

PASSED=() FAILED=()
# check NAME FUNCTION [ARG...]: runs FUNCTION in a subshell (a fail ends it
# alone) and counts the result.
check() {
    local name=$1
    shift
    if ("$@"); then
        PASSED+=("$name")
        echo "ok: $session: $name"
    else
        FAILED+=("$name")
        echo "FAIL: $session: $name"
    fi
}
summary() {
    echo "$session: passed: ${PASSED[*]:-none}; failed: ${FAILED[*]:-none}"
    echo "${#PASSED[@]} passed, ${#FAILED[@]} failed"
    [ ${#FAILED[@]} -eq 0 ]
}

monitor=$XS_TMP/launcher.txt
dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'" >"$monitor" 2>&1 &
xs_track $!
wait_until 20 grep -q NameAcquired "$monitor" || fail "dbus-monitor did not start"

# The program picks its window system itself, as it does for a user.
KP_PLATFORM='' kp_start "$program" "$chime"
main=$(kp_wait_main)

starts() {
    sleep 2
    kp_alive || { kp_show_log; fail "the program ended"; }
    [ ! -s "$KP_LOG" ] || { kp_show_log; fail "the program printed at start"; }
}
check starts starts

tray() {
    wait_until 30 wl_tray_item_of "$KP_PID" || fail "no status-notifier item of the program's: $(wl_watcher_get RegisteredStatusNotifierItems | tr -s ' \n' ' ')"
    echo "item: $(wl_tray_item_of "$KP_PID")"
}
[ "$session" = openbox ] || check tray tray

# Expiries: the title goes from "0:00:01①" to the whole preset ("0:00:06①")
# in one tick.
preset=6
spy=$XS_TMP/title.txt
xs_spy "$main" "$spy" _NET_WM_ICON_NAME
expiries() { grep -c "= \"0:00:0${preset}①" "$spy" || true; }
more_expiries_than() { [ "$(expiries)" -gt "$1" ]; }

# REPEAT on (the first focus), 設定① at 6 s, START.
xs_keys space
kp_start_preset1 "$preset"

progress() {
    # A value strictly between 0 and 1, for our entry.
    # shellcheck disable=SC2317 # called through wait_until
    some_progress() {
        awk -v uri="application://$app_id.desktop" '
            /member=Update/ { mine = 0 } index($0, "\"" uri "\"") { mine = 1 }
            mine && /string "progress"/ { want = 1; next }
            mine && want && /double/ { want = 0; if ($NF > 0 && $NF < 1) found = 1 }
            END { exit !found }' "$monitor"
    }
    wait_until 20 some_progress || { tail -n 30 "$monitor" >&2; fail "no launcher-entry progress for $app_id"; }
}
check progress progress

notice=$(xs_find_window 60 '^Kachirin$') || { kp_show_log; fail "no notice within 60 s"; }
has_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "_NET_WM_STATE_$2\b"; }
describe() { echo "$(xwininfo -id "$1" | sed -n 's/.*Map State: //p'), $(xprop -id "$1" _NET_WM_STATE | sed 's/.*= //'), stacking $(xs_stacking | tr '\n' ' '), focus $(xdotool getwindowfocus)"; }
# on_top WINDOW: mapped, and the last of the managed windows in the stacking order.
on_top() { xs_is_mapped "$1" && [ "$(xs_stacking | tail -n1)" = "$(($1))" ]; }
above_focused() {
    wait_until 20 on_top "$notice" || fail "the notice is not on top ($(describe "$notice"))"
    wait_until 20 xs_focused_is "$notice" || fail "the notice has not the focus ($(describe "$notice"))"
}
check "above/focus" above_focused

# place: "x y" of the notice's client area on the screen.
place() { read -r x y _ <<<"$(xs_geometry "$notice")"; echo "$x $y"; }
near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    (((ax - bx) ** 2 <= 1 && (ay - by) ** 2 <= 1))
}
# close_notice: OK pressed with Space, the user back in the main window.
close_notice() {
    if xs_is_mapped "$notice"; then
        xs_focused_is "$notice" || xs_activate "$notice" "the notice (for OK)"
        xs_keys space
        wait_until 20 xs_is_unmapped "$notice" || fail "Space did not press OK ($(describe "$notice"))"
    fi
    xs_focused_is "$main" || xs_activate "$main" "the main window"
}
closed_in_main() { xs_is_unmapped "$notice" && xs_focused_is "$main"; }
# between_expiries SETUP CHECK: SETUP done, CHECK holding, with no expiry in
# between; BEFORE is the count of expiries then.
between_expiries() {
    for _ in 1 2 3 4 5; do
        BEFORE=$(expiries)
        $1
        if wait_until 20 "$2" && [ "$(expiries)" = "$BEFORE" ]; then return 0; fi
        echo "(an expiry came during the set-up; again)"
    done
    fail "an expiry came during every set-up"
}
in_place() {
    local first n now places
    wait_until 20 xs_is_mapped "$notice" || fail "no notice to start from"
    sleep 0.3
    first=$(place) places="($first)"
    for n in 2 3 4 5; do
        between_expiries close_notice closed_in_main
        wait_until 60 more_expiries_than "$BEFORE" || fail "showing $n: no expiry came"
        wait_until 20 xs_is_mapped "$notice" || fail "showing $n: no notice ($(describe "$notice"))"
        wait_until 20 xs_focused_is "$notice" || fail "showing $n: the notice has not the focus, the program being active ($(describe "$notice"))"
        sleep 0.3 # where the window manager put it once it is up
        now=$(place)
        places+=" ($now)"
        near "$now" "$first" || fail "showing $n: the notice moved: $places"
    done
    echo "places: $places"
}
check "in place" in_place

# The other program the user types into: xev, printing each key it gets.
xev -geometry 500x400+200+150 -name kachirin-typing -event keyboard >"$XS_TMP/xev.txt" 2>&1 &
xs_track $!
typing=$(xs_find_window 30 '^kachirin-typing$') || fail "xev's window did not come"
keys_arrived() { grep -c '^KeyPress event' "$XS_TMP/xev.txt" || true; }

# keys_kept OPEN: the user works in xev (the notice closed before, or left
# open when OPEN is "open") and types across the next expiry.
keys_kept() {
    local open=$1 sent=0 before_keys letters=(a s d f g h j k l)
    # shellcheck disable=SC2317 # called through between_expiries
    user_in_typing() {
        if [ "$open" = open ]; then xs_is_mapped "$notice"; else xs_is_unmapped "$notice"; fi &&
            xs_focused_is "$typing"
    }
    # shellcheck disable=SC2317 # called through between_expiries
    set_up() {
        if [ "$open" = open ]; then
            xs_is_mapped "$notice" || wait_until 60 xs_is_mapped "$notice"
        else
            close_notice
        fi
        xs_activate "$typing" "xev's window"
    }
    between_expiries set_up user_in_typing
    before_keys=$(keys_arrived)
    local deadline=$((SECONDS + 60)) after=
    while :; do
        xdotool key "${letters[sent % ${#letters[@]}]}"
        sent=$((sent + 1))
        sleep 0.25
        if [ -z "$after" ] && more_expiries_than "$BEFORE"; then after=$sent; fi
        # Typing goes on for 12 keys past the expiry.
        [ -z "$after" ] || [ "$sent" -lt $((after + 12)) ] || break
        [ "$SECONDS" -lt "$deadline" ] || fail "no expiry came while typing"
    done
    sleep 0.5
    local got=$(($(keys_arrived) - before_keys))
    echo "keys: $sent sent, $got arrived at the other program"
    wait_until 10 xs_is_mapped "$notice" || fail "the notice is not up after the expiry ($(describe "$notice"))"
    on_top "$notice" || fail "the notice is not above the program the user types into ($(describe "$notice"))"
    [ "$got" -eq "$sent" ] || fail "$((sent - got)) of $sent keys went away from the program the user types into ($(describe "$notice"))"
    xs_focused_is "$typing" || fail "the focus left the program the user types into ($(describe "$notice"))"
    local hints
    hints=$(xprop -id "$main" -f WM_HINTS 32c ' $0\n' WM_HINTS 2>/dev/null | awk '{print $2}')
    { [ -n "$hints" ] && [ $((hints & 256)) -ne 0 ]; } || has_state "$main" DEMANDS_ATTENTION ||
        fail "the main window does not ask for attention (WM_HINTS flags ${hints:-none})"
}
check "keys kept, notice closed before" keys_kept closed
check "keys kept, notice still open" keys_kept open

kp_alive || { kp_show_log; fail "the program ended"; }

# ---- Orca: the program started anew with accessibility on (Qt reads the
# switch at start), the speech played into a sound server of its own.
kp_stop
session_env=$(declare -p DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_STATE_HOME 2>/dev/null || true)
ss_start # on a bus of its own, in a runtime folder of its own
speech_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_STATE_HOME
eval "$session_env"
if [ "$session" = openbox ]; then
    a11y_start # the accessibility bus launcher, as the desktops start it on theirs
else
    # The desktop's bus starts the launcher on demand; the switch is the desktop's.
    a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
        fail "the accessibility switch of $session's bus did not answer"
fi
sr_start "$speech_runtime"
KP_PLATFORM='' kp_start "$program" "$chime"
main=$(kp_wait_main)
spy=$XS_TMP/title-orca.txt
xs_spy "$main" "$spy" _NET_WM_ICON_NAME
preset=5
xs_keys space
kp_start_preset1 "$preset"
notice_text=時間になりました。
# spoken_after_expiry WHAT: the notice's text spoken within 15 s of the next
# expiry, with the notice left open.
spoken_after_expiry() {
    local from before
    from=$(($(sr_spoken | wc -l) + 1)) before=$(expiries)
    wait_until 60 more_expiries_than "$before" || fail "no expiry came"
    if ! wait_until 15 sr_said "$notice_text" "$from"; then
        echo "Orca spoke: $(sr_spoken | tail -n "+$from" | sed "s/.*/'&'/" | tr '\n' ' ')"
        fail "$1: Orca did not speak '$notice_text'"
    fi
}
check "Orca, first expiry" spoken_after_expiry "the first expiry"
check "Orca, a later expiry" spoken_after_expiry "a later expiry, the notice still open"
summary
