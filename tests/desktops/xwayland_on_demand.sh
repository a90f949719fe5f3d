#!/usr/bin/env bash
# GNOME on Wayland with no X11 session behind it (mutter 50): no X server runs
# when the user starts the program; its connection to the display the session
# names (DISPLAY) makes mutter start XWayland, and the program comes up on it
# as it does where XWayland was already there: the main window active, the
# notice of the first expiry above it with the focus, Space closing it and
# the focus back on the main window.
#   xwayland_on_demand.sh PROGRAM CHIME
# Nothing here speaks X before the program has started and XWayland runs:
# the desktop is ready on the session bus alone (XS_X_ON_DEMAND). The shell
# runs as GNOME's session runs it, as the unit org.gnome.Shell@wayland.service
# of the user's service manager, in the cgroup XS_CGROUP names.
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
need pgrep

[ -n "${XS_CGROUP:-}" ] || fail "no cgroup (XS_CGROUP) to run the shell in as GNOME's session does, as a unit" \
    "of the user's service manager: outside one, mutter starts XWayland with itself"
XS_X_ON_DEMAND=1 xs_start 1280x800 gnome-shell-wayland
unit=$(sed -n 's|^0::.*/||p' "/proc/$XS_SHELL_PID/cgroup")
[ "$unit" = org.gnome.Shell@wayland.service ] || fail "the shell does not run as its session's unit (its group: $unit)"
# The X servers this desktop started: XWayland is mutter's child.
xwayland() { pgrep -x -P "$XS_SHELL_PID" Xwayland; }
sockets() { find /tmp/.X11-unix -maxdepth 1 -name "X${DISPLAY#:}" 2>/dev/null | tr '\n' ' '; }
before=$(xwayland || true)
[ -z "$before" ] || fail "an X server runs before the program: XWayland $before"
echo "ok: the session is up with no X server running (DISPLAY=$DISPLAY; mutter listens at: $(sockets))"

# shellcheck disable=SC2154 # program and chime: set by kp_open
kp_start "$program" "$chime"
wait_until 60 xwayland >/dev/null || { kp_show_log; fail "the program's start brought up no XWayland"; }
echo "ok: the program's connection started XWayland ($(xwayland)), $DISPLAY at $(sockets)"

main=$(kp_wait_main)
wait_until 20 xs_focused_is "$main" || fail "the main window is not active (focus: $(xdotool getwindowfocus))"
preset=3
kp_start_preset1 "$preset"
notice=$(xs_find_window 60 '^Kachirin$') || { kp_show_log; fail "no notice within 60 s"; }
wait_until 20 xs_focused_is "$notice" ||
    fail "the notice did not take the focus from the main window ($(xs_focus_report "$notice"))"
xs_above "$notice" "$main" || fail "the notice is not above the main window"
xs_keys space
wait_until 20 xs_is_unmapped "$notice" || fail "Space did not close the notice ($(xs_describe "$notice"))"
wait_until 20 xs_focused_is "$main" || fail "the focus did not come back to the main window"
echo "ok: on XWayland started for it, the main window active, the notice above it with the focus, closed by Space"
kp_alive || { kp_show_log; fail "the program ended"; }
