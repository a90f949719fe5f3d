#!/usr/bin/env bash
# The time-up notice under a real window manager (openbox, xfwm4 or mutter),
# with REPEAT on and preset 1 at a few seconds, so that expiries keep coming.
# Before each expiry the test does what a user may have done (minimised the
# notice or the main window, moved to another workspace, covered the notice),
# and after it reads through X that the notice is seen: mapped, not
# minimised, on the current workspace, above, on top, with the focus.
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

# With REPEAT on, each expiry loads preset 1 again, and the title goes from
# "0:00:01①" to the whole preset ("0:00:06①") in that one tick: counting
# those tells the test that an expiry came after what it set up.
preset=6
spy=$XS_TMP/spy.txt
xs_spy "$main" "$spy" _NET_WM_ICON_NAME
expiries() { grep -c "= \"0:00:0${preset}①" "$spy" || true; }
more_expiries_than() { [ "$(expiries)" -gt "$1" ]; }

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
has_state() { net_state "$1" | grep -q "_NET_WM_STATE_$2\b"; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
desktop_of() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | sed -n 's/.*= //p'; }
current_desktop() { xprop -root _NET_CURRENT_DESKTOP | sed -n 's/.*= //p'; }
stack_position() { xs_stacking | grep -nx "$1" | cut -d: -f1; }
describe() {
    echo "map: $(xwininfo -id "$1" | sed -n 's/.*Map State: //p'), WM_STATE $(wm_state "$1")," \
        "desktop $(desktop_of "$1") of $(current_desktop), $(net_state "$1" | sed 's/.*= //')"
}

# Seen: viewable, in the normal state, on the workspace the user is on, above.
seen() {
    local w=$1
    xs_is_mapped "$w" && [ "$(wm_state "$w")" = Normal ] && ! has_state "$w" HIDDEN &&
        has_state "$w" ABOVE && { [ "$(desktop_of "$w")" = "$(current_desktop)" ] ||
        [ "$(desktop_of "$w")" = 4294967295 ]; }
}

# next_expiry SETUP CHECK WHAT: runs SETUP and waits until CHECK holds with no
# expiry in between (an expiry may undo the set-up: then it is done again),
# then waits for the next expiry.
next_expiry() {
    local setup=$1 check=$2 what=$3 before tries=0
    while :; do
        before=$(expiries)
        $setup
        if wait_until 20 "$check" && [ "$(expiries)" = "$before" ]; then
            break
        fi
        [ "$(expiries)" != "$before" ] || fail "$what: the set-up did not take ($(describe "$notice"))"
        echo "($what: an expiry came during the set-up; again. $(describe "$notice"))"
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "$what: an expiry came during every set-up"
    done
    wait_until 60 more_expiries_than "$before" || fail "$what: no expiry came ($(tail -n3 "$spy" | tr '\n' ' '))"
}

notice_seen_after() {
    local what=$1
    wait_until 20 seen "$notice" || fail "$what: the notice is not seen ($(describe "$notice"))"
    echo "ok: $what: $(describe "$notice")"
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
{ in_list "$main" && ! has_state "$main" SKIP_TASKBAR; } || fail "the main window is not listed for the task bar"
has_state "$notice" SKIP_TASKBAR || fail "the notice would have a task-bar entry: $(net_state "$notice")"
if xprop -id "$notice" WM_TRANSIENT_FOR | grep -q 'window id'; then fail "the notice is a transient"; fi
echo "ok: task bar lists the main window only"
xs_keys space # no --window: it goes where the focus is
wait_until 20 xs_is_unmapped "$notice" || fail "Space did not reach OK on the notice"
echo "ok: Space pressed OK on the notice"

# 2. Hidden by OK: the next expiry brings it again.
press_ok() {
    xs_is_unmapped "$notice" && return 0
    xs_activate "$notice" "the notice (for OK)"
    xs_keys space
}
hidden() { xs_is_unmapped "$notice"; }
next_expiry press_ok hidden "after OK"
notice_seen_after "after OK"

# 3. The user minimised the notice, where the window manager lets them: the
# notice asks for no minimising, and some refuse the request then.
minimise_notice() { xdotool windowminimize "$notice"; }
notice_iconic() { [ "$(wm_state "$notice")" = Iconic ]; }
minimise_notice
if wait_until 10 notice_iconic; then
    next_expiry minimise_notice notice_iconic "notice minimised"
    notice_seen_after "notice minimised"
else
    xprop -id "$notice" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE &&
        fail "$wm offers to minimise the notice, but did not ($(describe "$notice"))"
    seen "$notice" || fail "a refused minimise left the notice unseen ($(describe "$notice"))"
    echo "ok: notice minimised: $wm refuses to minimise the notice, as it asks"
fi

# 4. The main window minimised: the notice does not go with it, and still comes.
minimise_main() { xdotool windowminimize "$main"; }
main_iconic() { [ "$(wm_state "$main")" = Iconic ]; }
next_expiry minimise_main main_iconic "main window minimised"
seen "$notice" || fail "the notice went away with the main window ($(describe "$notice"))"
notice_seen_after "main window minimised"

# 5. Still open on the workspace the user left, REPEAT on.
# The user goes to the workspace after the one the notice is on.
next_workspace() { wmctrl -s $(($(desktop_of "$notice") + 1)); }
# (mutter, compositing, leaves windows of other workspaces mapped and hides them itself.)
elsewhere() { [ "$(current_desktop)" != "$(desktop_of "$notice")" ]; }
next_expiry next_workspace elsewhere "open on the workspace left"
notice_seen_after "open on the workspace left"

# 6. Hidden by OK, then the user moved on: it comes on the new workspace.
ok_then_next_workspace() {
    press_ok
    target=$((($(current_desktop) + 1) % 4))
    wmctrl -s "$target"
}
hidden_elsewhere() { hidden && [ "$(current_desktop)" = "$target" ]; }
next_expiry ok_then_next_workspace hidden_elsewhere "hidden, then another workspace"
notice_seen_after "hidden, then another workspace"

# 7. Covered by another program's window that is above too, and focused: the
# notice comes back on top of it, the keyboard stays with that program, and the
# main window asks for attention.
xlogo -geometry 500x400+390+200 >/dev/null 2>&1 &
xs_track $!
xlogo_window() { xdotool search --onlyvisible --class xlogo 2>/dev/null | head -n1 | grep .; }
wait_until 30 xlogo_window || fail "xlogo did not appear"
cover=$(xlogo_window)
cover_it() {
    wmctrl -i -r "$cover" -t "$(current_desktop)" 2>/dev/null || true
    wmctrl -i -r "$cover" -b add,above
    xdotool windowactivate "$cover" 2>/dev/null || true
}
covered() {
    local c n
    c=$(stack_position "$cover") n=$(stack_position "$notice")
    [ -n "$c" ] && [ -n "$n" ] && [ "$c" -gt "$n" ] && xs_focused_is "$cover"
}
next_expiry cover_it covered "covered"
on_top() {
    local c n
    c=$(stack_position "$cover") n=$(stack_position "$notice")
    [ -n "$c" ] && [ -n "$n" ] && [ "$n" -gt "$c" ]
}
wait_until 20 on_top || fail "covered: the notice did not come on top (stacking $(xs_stacking | tr '\n' ' '))"
# xfwm4 (focus-stealing prevention off, its default) gives the focus to any
# window a client raises; the others leave it with the user's program.
if [ "$wm" = xfwm4 ]; then
    echo "covered: the focus is with $(xs_focused_is "$cover" && echo "the other program" || echo "the notice") (xfwm4's own choice)"
else
    xs_focused_is "$cover" || fail "covered: the notice took the focus from the other program (focus $(xdotool getwindowfocus))"
    urgent() { xprop -id "$main" WM_HINTS | grep -q 'urgency hint bit is set'; }
    urgent || fail "covered: the main window does not ask for attention ($(xprop -id "$main" WM_HINTS | tr '\n' ' '))"
fi
notice_seen_after "covered"
kp_alive || { kp_show_log; fail "the program ended"; }
echo "notice under $wm: all checks passed"
