#!/usr/bin/env bash
# Every way of closing the time-up notice leaves it free to come at the next
# expiry: OK clicked, Space or Return pressed on it, the window manager's
# close, the accessibility action on OK, and a Return sent to the window
# itself (XSendEvent, as `xdotool key --window` does: the key's release then
# goes elsewhere, and the X server repeats the key into whatever has the focus).
#   notice_closes.sh PROGRAM WM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" ""
wm=${2:?usage: notice_closes.sh PROGRAM WM}

/usr/bin/python3 -c 'import pyatspi' || fail "no pyatspi for /usr/bin/python3 (Debian package python3-pyatspi)"

xs_start 1280x800 "$wm"
a11y_start
kp_start "$program" ""
kp_wait_main >/dev/null
xs_keys space # REPEAT on
kp_start_preset1 5
# The notice's X window: a close from the window system ends Qt's native
# window, and the next showing makes a new one.
find_notice() { notice=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "$1: no notice came"; }; }
find_notice "the first expiry"

ok_centre() {
    local x y w h
    read -r x y w h <<<"$(xs_geometry "$notice")"
    echo "$((x + 32 + 44)) $((y + 40 + 12))"
}
by_click() {
    local cx cy
    read -r cx cy <<<"$(ok_centre)"
    xdotool mousemove "$cx" "$cy" click 1
    xdotool mousemove 5 790
}
by_key() {
    xs_activate "$notice" "the notice"
    xs_keys "$1"
}
by_space() { by_key space; }
by_return() { by_key Return; }
by_wm_close() { xs_close_request "$notice"; }
by_accessibility() {
    /usr/bin/python3 - <<'PY'
import sys
import pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is None:
        continue
    for frame in app:
        if frame is not None and frame.name == "Kachirin":
            ok = pyatspi.findDescendant(frame, lambda a: a.getRoleName() == "push button" and a.name == "OK")
            if ok is not None:
                ok.queryAction().doAction(0)
                sys.exit(0)
sys.exit("no OK on the accessibility bus")
PY
}
by_sent_return() { xdotool key --window "$notice" Return; }

notice_gone() { ! xwininfo -id "$notice" 2>/dev/null | grep -q 'Map State: IsViewable'; }
ways=(click space return wm_close accessibility sent_return)
for way in "${ways[@]}"; do
    wait_until 30 xs_is_mapped "$notice" || fail "before '$way': the notice is not on the screen"
    sleep 0.5 # seen, as a user would see it before closing it
    "by_$way"
    wait_until 10 notice_gone || fail "'$way' did not close the notice"
    find_notice "after '$way'"
    echo "ok: closed by '$way', and it came again at the next expiry"
done
# A key stuck down by the sent Return repeats into the notice: it stays until
# a real press. The press that follows releases the key in the X server too.
sleep 1
xs_is_mapped "$notice" || fail "the repeating Return closed the notice"
by_return
wait_until 10 notice_gone || fail "a real Return did not close the notice"
echo "ok: a repeating key left it open; a real Return closed it"
kp_alive || { kp_show_log; fail "the program ended"; }
