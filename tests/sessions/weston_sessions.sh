#!/usr/bin/env bash
# Which window system the program runs on in a Wayland session, under a real
# compositor: weston, headless, with XWayland.
#   - WAYLAND_DISPLAY and XWayland's DISPLAY both set, no QT_QPA_PLATFORM:
#     the windows come up on the X display, with the icon name written;
#   - QT_QPA_PLATFORM=wayland set by the user: native, even with DISPLAY set;
#   - Wayland alone, and Wayland beside an X server that does not answer:
#     native.
# Native means: a Wayland connection of its own (WAYLAND_DEBUG), the main
# window mapped there (a buffer committed to its toplevel), no X window; and
# SIGTERM ends it with status 143.
#   weston_sessions.sh PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
app_title=$(kp_title)
need weston Xwayland xwininfo xprop xdotool
ls /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    fail "Qt's wayland platform plugin is not installed (qt6-wayland)"

# weston in a runtime folder of its own; the program is given the socket by
# its full path, since it gets a runtime folder of its own too.
runtime=$XS_TMP/weston-runtime
mkdir -m 700 "$runtime"
printf '[core]\nidle-time=0\n' >"$XS_TMP/weston.ini"
socket=kachirin-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --xwayland --socket="$socket" \
    --config="$XS_TMP/weston.ini" --log="$XS_TMP/weston.log" >/dev/null 2>&1 &
xs_track $!
wait_until 60 test -S "$runtime/$socket" || { cat "$XS_TMP/weston.log" >&2; fail "weston did not start"; }
wayland=$runtime/$socket
# XWayland is started on the first X client; weston names its display at once.
wait_until 60 grep -q 'xserver listening on display' "$XS_TMP/weston.log" ||
    { cat "$XS_TMP/weston.log" >&2; fail "weston did not offer XWayland"; }
x_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$XS_TMP/weston.log" | tail -n1)
echo "weston: WAYLAND_DISPLAY=$wayland, XWayland on $x_display"
export DISPLAY=$x_display
wait_until 60 xwininfo -root || { cat "$XS_TMP/weston.log" >&2; fail "XWayland on $DISPLAY does not answer"; }

stop_with_sigterm() {
    kill -TERM "$KP_PID"
    local rc=0
    wait "$KP_PID" || rc=$?
    [ "$rc" -eq 143 ] || { kp_show_log; fail "$1: status $rc after SIGTERM, not 143"; }
}

# 1. Both displays, no choice made: X11 through XWayland.
KP_PLATFORM='' kp_start "$program" "$chime" WAYLAND_DISPLAY="$wayland" DISPLAY="$x_display"
main=$(xs_find_window 60 "^${app_title//./\\.}\$") || { kp_show_log; fail "no main window on the X display"; }
icon_named() { [ "$(xprop -id "$main" _NET_WM_ICON_NAME 2>/dev/null)" = "_NET_WM_ICON_NAME(UTF8_STRING) = \"$app_title\"" ]; }
wait_until 20 icon_named ||
    { kp_show_log; fail "icon name on the X display: $(xprop -id "$main" _NET_WM_ICON_NAME)"; }
[ "$(xs_prop "$main" WM_ICON_NAME)" = "$app_title" ] || fail "WM_ICON_NAME is '$(xs_prop "$main" WM_ICON_NAME)'"
echo "ok: with WAYLAND_DISPLAY and DISPLAY, on X11: window $main, icon name '$app_title'"
stop_with_sigterm "on XWayland"

# native WHAT [VAR=VALUE...]: starts it with WAYLAND_DEBUG and the variables
# given, and checks that it runs on Wayland only.
native() {
    local what=$1
    shift
    KP_PLATFORM='' kp_start "$program" "$chime" WAYLAND_DEBUG=client WAYLAND_DISPLAY="$wayland" "$@"
    # Mapped: the toplevel is titled, configured, and a buffer is committed.
    mapped() {
        grep -q "xdg_toplevel@[0-9]*\.set_title(\"$app_title\")" "$KP_LOG" &&
            grep -q 'xdg_surface@[0-9]*\.ack_configure' "$KP_LOG" &&
            grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$KP_LOG"
    }
    wait_until 60 mapped || { kp_show_log; fail "$what: the main window did not map on Wayland"; }
    [ -z "$(xdotool search --name "^${app_title//./\\.}\$" 2>/dev/null)" ] || fail "$what: a window came on the X display"
    kp_alive || { kp_show_log; fail "$what: the program ended"; }
    echo "ok: $what: native Wayland, main window mapped"
    stop_with_sigterm "$what"
}

# 2. The user's choice wins, also with an X server there.
native "QT_QPA_PLATFORM=wayland with DISPLAY set" QT_QPA_PLATFORM=wayland DISPLAY="$x_display"
# 3. Wayland alone.
env_without_display=(DISPLAY=)
native "Wayland alone" "${env_without_display[@]}"
# 4. An X server named that does not answer: Wayland after all.
native "DISPLAY of no X server" DISPLAY=:999
echo "sessions under weston: all checks passed"
