#!/usr/bin/env bash
# The time-up notice under a real window manager (openbox, xfwm4 or mutter),
# with REPEAT on and preset 1 at a few seconds, so that expiries keep coming.
# Before each expiry the test does what a user may have done (minimised the
# notice or the main window, moved to another workspace, covered the notice),
# and after it reads through X that the notice is seen: mapped, not
# minimised, on the current workspace, above, on top; in the same place at
# each showing; with the focus when the program is the active one, leaving it
# to another program the user works in.
#   notice_wm.sh PROGRAM CHIME WM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
wm=${3:?usage: notice_wm.sh PROGRAM CHIME WM}
need wmctrl xlogo

xs_start 1280x800 "$wm"
echo "window manager: $(wmctrl -m | sed -n 's/^Name: //p'), $(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //') workspaces"
kp_start "$program" "$chime"
main=$(kp_wait_main)

# REPEAT on and preset 1 at a few seconds: the harness counts the expiries.
preset=6
kp_watch_expiries "$main" "$preset"

notice_seen_after() {
    local what=$1
    wait_until 20 xs_seen "$notice" || fail "$what: the notice is not seen ($(xs_describe "$notice"))"
    echo "ok: $what: $(xs_describe "$notice")"
}

# REPEAT on (the first focus), then preset 1 at a few seconds, started with Alt+S.
xs_keys space
kp_start_preset1 "$preset"

# 1. The first expiry: seen, and the focus on OK without the test asking for it.
notice=$(xs_find_window 60 '^Kachirin$') || { kp_show_log; fail "no notice within 60 s"; }
notice_seen_after "first expiry"
wait_until 20 xs_focused_is "$notice" || fail "the notice did not get the focus (focus: $(xdotool getwindowfocus))"
echo "what $wm allows the notice: $(xprop -id "$notice" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //')"
echo "its hints: $(xprop -id "$notice" _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS WM_NORMAL_HINTS WM_TRANSIENT_FOR | tr '\n' ' ')"
# What a task bar lists: the main window, and not the notice.
clients=$(xprop -root _NET_CLIENT_LIST | sed 's/.*#//; s/,/ /g')
in_list() { for id in $clients; do [ $((id)) -eq "$1" ] && return 0; done; return 1; }
{ in_list "$main" && ! xs_has_state "$main" SKIP_TASKBAR; } || fail "the main window is not listed for the task bar"
xs_has_state "$notice" SKIP_TASKBAR || fail "the notice would have a task-bar entry: $(xs_net_state "$notice")"
if xprop -id "$notice" WM_TRANSIENT_FOR | grep -q 'window id'; then fail "the notice is a transient"; fi
echo "ok: task bar lists the main window only"

# 2. Space (no --window: it goes where the focus is) presses OK, and four
# expiries more, with the main window active, bring it again: focused, in place.
kp_showings_in_place "$notice" "$main" 4
echo "ok: five showings, Space closing each, focused, in place: $KP_PLACES"
notice_seen_after "after OK"
press_ok() {
    xs_is_unmapped "$notice" && return 0
    xs_try_activate "$notice" || { XS_FOCUS_WHY="the notice (for OK): $XS_FOCUS_WHY"; return 1; }
    xs_keys space
}
hidden() { xs_is_unmapped "$notice"; }

# 3. The user minimised the notice, where the window manager lets them: the
# notice asks for no minimising, and some refuse the request then.
minimise_notice() { xdotool windowminimize "$notice"; }
notice_iconic() { [ "$(xs_wm_state "$notice")" = Iconic ]; }
minimise_notice
if wait_until 10 notice_iconic; then
    kp_next_expiry minimise_notice notice_iconic "notice minimised" "$notice"
    notice_seen_after "notice minimised"
else
    xprop -id "$notice" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE &&
        fail "$wm offers to minimise the notice, but did not ($(xs_describe "$notice"))"
    xs_seen "$notice" || fail "a refused minimise left the notice unseen ($(xs_describe "$notice"))"
    echo "ok: notice minimised: $wm refuses to minimise the notice, as it asks"
fi

# 4. The main window minimised: the notice does not go with it, and still comes.
minimise_main() { xdotool windowminimize "$main"; }
main_iconic() { [ "$(xs_wm_state "$main")" = Iconic ]; }
kp_next_expiry minimise_main main_iconic "main window minimised" "$notice"
xs_seen "$notice" || fail "the notice went away with the main window ($(xs_describe "$notice"))"
notice_seen_after "main window minimised"

# 5. Still open on the workspace the user left, REPEAT on.
# The user goes to the workspace after the one the notice is on.
next_workspace() { wmctrl -s $(($(xs_desktop_of "$notice") + 1)); }
# (mutter, compositing, leaves windows of other workspaces mapped and hides them itself.)
elsewhere() { [ "$(xs_current_desktop)" != "$(xs_desktop_of "$notice")" ]; }
kp_next_expiry next_workspace elsewhere "open on the workspace left" "$notice"
notice_seen_after "open on the workspace left"

# 6. Hidden by OK, then the user moved on: it comes on the new workspace.
ok_then_next_workspace() {
    press_ok || return 1
    target=$((($(xs_current_desktop) + 1) % 4))
    wmctrl -s "$target"
}
hidden_elsewhere() { hidden && [ "$(xs_current_desktop)" = "$target" ]; }
kp_next_expiry ok_then_next_workspace hidden_elsewhere "hidden, then another workspace" "$notice"
notice_seen_after "hidden, then another workspace"

# 7. Covered by another program's window that is above too, and focused (the
# user works in it): the notice comes back on top of it, the keyboard stays
# with that program, and the main window asks for attention.
xlogo -geometry 500x400+390+200 >/dev/null 2>&1 &
xs_track $!
xlogo_window() { xdotool search --onlyvisible --class xlogo 2>/dev/null | head -n1 | grep .; }
wait_until 30 xlogo_window || fail "xlogo did not appear"
cover=$(xlogo_window)
cover_it() {
    wmctrl -i -r "$cover" -t "$(xs_current_desktop)" 2>/dev/null || true
    wmctrl -i -r "$cover" -b add,above
    xdotool windowactivate "$cover" 2>/dev/null || true
}
covered() {
    local c n
    c=$(xs_stack_position "$cover") n=$(xs_stack_position "$notice")
    [ -n "$c" ] && [ -n "$n" ] && [ "$c" -gt "$n" ] && xs_focused_is "$cover"
}
kp_next_expiry cover_it covered "covered" "$notice"
on_top() {
    local c n
    c=$(xs_stack_position "$cover") n=$(xs_stack_position "$notice")
    [ -n "$c" ] && [ -n "$n" ] && [ "$n" -gt "$c" ]
}
wait_until 20 on_top || fail "covered: the notice did not come on top (stacking $(xs_stacking | tr '\n' ' '))"
# xfwm4 (focus-stealing prevention off, its default) gives the focus to any
# window a client raises; the others leave it with the user's program.
if [ "$wm" = xfwm4 ]; then
    echo "covered: the focus is with $(xs_focused_is "$cover" && echo "the other program" || echo "the notice") (xfwm4's own choice)"
else
    xs_focused_is "$cover" ||
        fail "covered: the notice took the focus from the program the user works in ($(xdotool getwindowfocus))"
    wait_until 10 xs_urgent "$main" ||
        fail "covered: the main window does not ask for attention ($(xprop -id "$main" WM_HINTS _NET_WM_STATE | tr '\n' ' '))"
fi
notice_seen_after "covered"
kp_alive || { kp_show_log; fail "the program ended"; }
echo "notice under $wm: all checks passed"
