#!/usr/bin/env bash
# Every way of closing the time-up notice leaves it free to come at the next
# expiry: OK clicked, Space or Return pressed on it, the window manager's
# close, the accessibility action on OK, and a Return sent to the window
# itself (XSendEvent, as `xdotool key --window` does: the key's release then
# goes elsewhere, and the X server repeats the key into whatever has the focus).
#   notice_closes.sh PROGRAM WM
# WM: a window manager (openbox, mutter) or a Wayland desktop (plasma-wayland,
# gnome-shell-wayland; see xs_start).
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" ""
wm=${2:?usage: notice_closes.sh PROGRAM WM}

/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' ||
    fail "no Atspi for /usr/bin/python3 (Debian packages python3-gi, gir1.2-atspi-2.0)"

xs_start 1280x800 "$wm"
a11y_on
kp_start "$program" ""
kp_wait_main >/dev/null
xs_keys space # REPEAT on
kp_start_preset1 5
# The notice's X window: a close from the window system ends Qt's native
# window, and the next showing makes a new one.
kachirin_windows() {
    xdotool search --name '^Kachirin$' 2>/dev/null | while read -r w; do
        printf '%s %s; ' "$w" "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/.*Map State: //p')"
    done
}
find_notice() {
    notice=$(xs_find_window 30 '^Kachirin$') ||
        { kp_show_log; fail "$1: no notice came (windows named Kachirin: $(kachirin_windows))"; }
}
find_notice "the first expiry"

ok_centre() {
    local x y w h
    read -r x y w h <<<"$(xs_geometry "$notice")"
    echo "$((x + 32 + 44)) $((y + 40 + 12))"
}
by_click() {
    local cx cy
    read -r cx cy <<<"$(ok_centre)"
    xs_pointer_to "$cx" "$cy"
    xdotool click 1
    xs_pointer_to 5 790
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

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi


def find(node, wanted, depth=0):
    if node is None or depth > 20:
        return None
    if wanted(node):
        return node
    for i in range(node.get_child_count()):
        found = find(node.get_child_at_index(i), wanted, depth + 1)
        if found is not None:
            return found
    return None


def is_ok(node):
    return node.get_role() == Atspi.Role.PUSH_BUTTON and node.get_name() == "OK"


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    for j in range(app.get_child_count() if app is not None else 0):
        frame = app.get_child_at_index(j)
        if frame is not None and frame.get_name() == "Kachirin":
            ok = find(frame, is_ok)
            if ok is not None:
                ok.get_action_iface().do_action(0)
                sys.exit(0)
sys.exit("no OK on the accessibility bus")
PY
}
by_sent_return() { xdotool key --window "$notice" Return; }

notice_gone() { ! xwininfo -id "$notice" 2>/dev/null | grep -q 'Map State: IsViewable'; }
ways=(click space return wm_close accessibility sent_return)
for way in "${ways[@]}"; do
    # Found again: a window the close ended may have been made anew since.
    find_notice "before '$way'"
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
