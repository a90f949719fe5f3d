#!/usr/bin/env bash
# Progress on the task button, as the desktops read it: the launcher-entry
# signal on a private session bus (dbus-monitor) and the XApp property of the
# main window (xprop), while the real program counts 設定① = 4 s, 設定② = 2 s.
# First without any session bus: the property alone, and no bus started.
#   task_progress_e2e.sh PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
app_id=${KACHIRIN_APP_ID:-}
[ -n "$app_id" ] || fail "KACHIRIN_APP_ID is not set: run this test through ctest"
need dbus-launch dbus-monitor

xs_start 1280x800
# xprop spies only on atoms that exist: made once here, through the root window.
xprop -root -f _NET_WM_XAPP_PROGRESS 32c -set _NET_WM_XAPP_PROGRESS 0
xprop -root -remove _NET_WM_XAPP_PROGRESS

# xapp_values FILE: the values the spy saw, "-" where the property went away.
xapp_values() {
    sed -n 's/^_NET_WM_XAPP_PROGRESS(CARDINAL) = \([0-9]*\)$/\1/p; s/^_NET_WM_XAPP_PROGRESS:.*not found.*/-/p' "$1" | uniq
}

# autolaunched: processes of dbus-launch's X11 autolaunch on this display.
autolaunched() {
    local pid
    for pid in $(pgrep -u "$(id -u)" -f 'dbus-launch --autolaunch' || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
    done
}

# start_counting: 設定① seconds 4, 設定② seconds 2, START (Alt+S).
start_counting() {
    kp_type_presets 1s=4 2s=2
    xs_keys alt+s
}

# ---- no session bus: the property follows, nothing starts a bus
unset DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_PID
kp_start "$program" "$chime"
main=$(kp_wait_main)
spy=$XS_TMP/xapp-nobus.txt
xs_spy "$main" "$spy" _NET_WM_XAPP_PROGRESS
start_counting
# ran_its_course FILE: six values of the property seen, and then its removal.
ran_its_course() { tail -n1 "$1" | grep -q 'not found' && [ "$(grep -c CARDINAL "$1")" -ge 6 ]; }
wait_until 40 ran_its_course "$spy" || { cat "$spy" >&2; fail "the XApp property did not run its course"; }
got=$(xapp_values "$spy" | tr '\n' ' ')
[ "$got" = "- 0 25 50 75 0 50 - " ] || fail "XApp progress without a bus: $got"
echo "ok: XApp progress without a session bus: $got"
[ -z "$(autolaunched)" ] || fail "the program had a session bus started for it: $(autolaunched)"
echo "ok: no session bus started"
kp_stop

# ---- a private session bus
bus_start
monitor=$XS_TMP/monitor.txt
dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'" >"$monitor" 2>&1 &
xs_track $!
wait_until 20 grep -q 'NameAcquired' "$monitor" || fail "dbus-monitor did not start"

# updates: one line per Update signal: "URI PROGRESS VISIBLE".
updates() { bus_launcher_updates "$monitor"; }

kp_start "$program" "$chime" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
main=$(kp_wait_main)
spy=$XS_TMP/xapp.txt
xs_spy "$main" "$spy" _NET_WM_XAPP_PROGRESS
[ -z "$(updates)" ] || fail "updates before the countdown: $(updates)"
start_counting
wait_until 40 ran_its_course "$spy" || { cat "$spy" >&2; fail "the XApp property did not run its course"; }
hidden_once() { grep -q 'boolean false' "$monitor"; }
wait_until 20 hidden_once || { cat "$monitor" >&2; fail "no hiding update"; }

uri=application://$app_id.desktop
bad=$(updates | awk -v uri="$uri" '$1 != uri')
[ -z "$bad" ] || fail "updates for another entry: $bad"
# Each preset rises from 0 towards 1; the hand-over starts again near 0; the
# last expiry hides it.
got=$(updates | awk '{ print ($3 == "true" ? $2 : "hidden") }' | tr '\n' ' ')
[ "$got" = "0 0.25 0.5 0.75 0 0.5 hidden " ] || fail "launcher-entry progress: $got"
echo "ok: launcher-entry progress over 4 s and 2 s: $got"
got=$(xapp_values "$spy" | tr '\n' ' ')
[ "$got" = "- 0 25 50 75 0 50 - " ] || fail "XApp progress: $got"
echo "ok: XApp progress: $got"

# STOP hides it; START carries on where it stopped.
before=$(updates | wc -l)
# The time-up window has the focus now: the main window is given it back.
xs_activate "$main" "the main window"
xs_keys alt+s
updates_after() { [ "$(grep -c 'member=Update' "$monitor")" -ge $(($1 + 2)) ]; }
wait_until 20 updates_after "$before" || fail "no progress after the second START"
xs_keys alt+s
hidden_last() { tail -n 12 "$monitor" | grep -q 'boolean false'; }
wait_until 20 hidden_last || fail "STOP did not hide the progress"
last=$(updates | tail -n1)
[ "${last##* }" = "false" ] || fail "after STOP: $last"
property_gone() { tail -n1 "$spy" | grep -q 'not found'; }
wait_until 20 property_gone || fail "STOP did not remove the XApp property"
echo "ok: STOP hides both ($last)"
kp_alive || fail "the program ended"
echo "task progress: all checks passed"
