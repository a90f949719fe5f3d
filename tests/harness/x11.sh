# shellcheck shell=bash
# The X session and its window managers:
#   xs_start [WxH] [WM], xs_start_wm WM   Xvfb and openbox, xfwm4, mutter, none,
#                                         or a whole desktop (desktops.sh)
#   xs_find_window, xs_prop, xs_geometry, xs_frame, xs_stacking, xs_above
#   xs_seen, xs_describe, xs_urgency, xs_urgent, xs_user_time, xs_focus_rule
#   xs_activate, xs_try_activate, xs_focus_report   the keyboard focus
#   xs_spy (xprop -spy), xs_keys, xs_type, xs_pointer_to, xs_close_request
#   xs_snapshot, xs_snapshot_frames       screenshots
# Part of harness.sh, which sources it.

# xs_start [WIDTHxHEIGHT] [WM]: Xvfb on a display number it picks itself, then
# the window manager WM (openbox, xfwm4, mutter, or none; openbox when not
# given), or a whole desktop (gnome-shell, plasma: see xs_start_wm); or a
# Wayland desktop with its XWayland in place of Xvfb (plasma-wayland,
# gnome-shell-wayland: see wl_start; always 1280x800).
xs_start() {
    local screen=${1:-1280x800} wm=${2:-openbox}
    case $wm in
    plasma-wayland | gnome-shell-wayland)
        need xwininfo xprop xdotool
        wl_start "${wm%-wayland}"
        return
        ;;
    esac
    need Xvfb xwininfo xprop xdotool
    local fd_file=$XS_TMP/displayfd
    : >"$fd_file"
    Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp -noreset -wr 5>"$fd_file" \
        >"$XS_TMP/xvfb.log" 2>&1 &
    xs_track $!
    wait_until 30 grep -q '[0-9]' "$fd_file" || { cat "$XS_TMP/xvfb.log" >&2; fail "Xvfb did not start"; }
    DISPLAY=:$(head -n1 "$fd_file")
    export DISPLAY
    unset WAYLAND_DISPLAY
    wait_until 30 xwininfo -root || fail "display $DISPLAY does not answer"
    [ "$wm" = none ] || xs_start_wm "$wm"
}

# xs_start_wm WM: the window manager on $DISPLAY, with a home and folders of
# its own (the user's settings stay out of the test, and nothing is written to
# the user's home) and, for those that want one (xfconf, GNOME settings), a
# private session bus. WM may also be a whole desktop, gnome-shell or plasma
# (desk_start). What it writes to standard error goes to $XS_WM_LOG. Its home
# is $XS_WM_HOME: what a test puts under .local/share there before, the
# desktop finds installed (a menu entry, icons).
# XS_WM_PID is the window manager's process.
XS_WM_LOG=$XS_TMP/wm.log
XS_WM_HOME=$XS_TMP/wm-home
XS_WM_PID=
xs_start_wm() {
    local wm=$1 home=$XS_WM_HOME
    mkdir -p "$home" "$XS_TMP/config" "$XS_TMP/wm-runtime"
    chmod 700 "$XS_TMP/wm-runtime"
    local folders=(HOME="$home" XDG_CONFIG_HOME="$XS_TMP/config" XDG_CACHE_HOME="$home/.cache"
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$XS_TMP/wm-runtime")
    case $wm in
    gnome-shell | plasma)
        desk_start "$wm" "${folders[@]}"
        return
        ;;
    openbox)
        need openbox
        env "${folders[@]}" openbox >"$XS_WM_LOG" 2>&1 &
        ;;
    xfwm4)
        need xfwm4
        # The bus starts xfconfd and the like, with the same folders.
        bus_start "${folders[@]}"
        # No compositing: Xvfb has no GPU, and stacking and focus do not depend on it.
        env "${folders[@]}" xfwm4 --compositor=off >"$XS_WM_LOG" 2>&1 &
        ;;
    mutter)
        need mutter
        bus_start "${folders[@]}"
        # GNOME's settings from their defaults, in memory only.
        env "${folders[@]}" GSETTINGS_BACKEND=memory mutter --x11 --replace >"$XS_WM_LOG" 2>&1 &
        ;;
    *) fail "unknown window manager $wm" ;;
    esac
    # shellcheck disable=SC2034 # for desktops.sh and the tests
    XS_WM_PID=$!
    xs_track $!
    wait_until 60 xs_wm_ready || { cat "$XS_WM_LOG" >&2; fail "$wm did not start"; }
}

xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# xs_prop WINDOW PROPERTY: the text value of a string property ("" when unset).
xs_prop() {
    xs_have_window "${1:-}" || return 0
    xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'
}

# xs_find_window SECONDS NAME-REGEX: the id of the first mapped window with
# that name; false when none comes within SECONDS. The frames mutter (44 on)
# draws in a client of its own carry the name too: they are not the window.
xs_find_window() {
    local regex=$2 id deadline=$((SECONDS + $1))
    while :; do
        id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | while read -r w; do
            xprop -id "$w" WM_CLASS 2>/dev/null | grep -q '"mutter-x11-frames"' || echo "$w"
        done | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Given no window, xwininfo, xprop and import wait for a click on one, which
# never comes: every helper that takes a window refuses an empty one.
xs_have_window() { [ -n "${1:-}" ] && [ "$1" != 0 ]; }
xs_focused_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
xs_is_mapped() { xs_have_window "${1:-}" && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xs_is_unmapped() { xs_have_window "${1:-}" && xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped'; }

# What the window manager says of a window, as a task bar or pager reads it.
xs_net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
xs_has_state() { xs_net_state "$1" | grep -q "_NET_WM_STATE_$2\b"; }
xs_wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
xs_desktop_of() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | sed -n 's/.*= //p'; }
# mutter on Wayland publishes no current workspace to X11 programs: there it
# is the workspace of the active window.
xs_current_desktop() {
    local d active
    d=$(xprop -root _NET_CURRENT_DESKTOP | sed -n 's/.*= //p')
    if [ -z "$d" ]; then
        active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
        [ -z "$active" ] || [ "$((active))" = 0 ] || d=$(xs_desktop_of "$active")
    fi
    echo "$d"
}
# xs_on_current_desktop WINDOW: on the workspace the user is on, or on all.
xs_on_current_desktop() {
    local d
    d=$(xs_desktop_of "$1")
    [ "$d" = "$(xs_current_desktop)" ] || [ "$d" = 4294967295 ]
}
# xs_stack_position WINDOW: its place in xs_stacking, 1 the lowest.
xs_stack_position() { xs_stacking | grep -nx "$(($1))" | cut -d: -f1; }
# xs_above WINDOW OTHER: WINDOW is stacked above OTHER.
xs_above() {
    local w o
    w=$(xs_stack_position "$1") o=$(xs_stack_position "$2")
    [ -n "$w" ] && [ -n "$o" ] && [ "$w" -gt "$o" ]
}
# xs_urgency WINDOW: how it asks for attention: "WM_HINTS urgency" (the flag),
# "_NET_WM_STATE_DEMANDS_ATTENTION" (as some window managers turn that), both,
# or "none". xs_urgent WINDOW: true when it asks in either way.
xs_urgency() {
    local flags forms=()
    flags=$(xprop -id "$1" -f WM_HINTS 32c ' $0\n' WM_HINTS 2>/dev/null | awk '{print $2}')
    if [ -n "$flags" ] && [ $((flags & 256)) -ne 0 ]; then forms+=("WM_HINTS urgency"); fi
    if xs_has_state "$1" DEMANDS_ATTENTION; then forms+=("_NET_WM_STATE_DEMANDS_ATTENTION"); fi
    echo "${forms[*]:-none}"
}
xs_urgent() { [ "$(xs_urgency "$1")" != none ]; }
# xs_seen WINDOW: viewable, in the normal state, not hidden, above, on the
# workspace the user is on.
xs_seen() {
    xs_is_mapped "$1" && [ "$(xs_wm_state "$1")" = Normal ] && ! xs_has_state "$1" HIDDEN &&
        xs_has_state "$1" ABOVE && xs_on_current_desktop "$1"
}
# xs_describe WINDOW: all of that in one line, for a failure.
xs_describe() {
    echo "map: $(xwininfo -id "$1" | sed -n 's/.*Map State: //p'), WM_STATE $(xs_wm_state "$1")," \
        "desktop $(xs_desktop_of "$1") of $(xs_current_desktop), $(xs_net_state "$1" | sed 's/.*= //')"
}

# xs_window_label WINDOW: the window's id, name and class, for a message.
xs_window_label() {
    xs_have_window "${1:-}" || { echo "no window"; return 0; }
    printf "0x%x '%s' (%s)" "$1" "$(xdotool getwindowname "$1" 2>/dev/null || true)" \
        "$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/.*= "\([^"]*\)".*/\1/p')"
}

# xs_user_time WINDOW: its _NET_WM_USER_TIME (on its user-time window when it
# has one), "none" when it has not set one.
xs_user_time() {
    local on=$1 time
    time=$(xprop -id "$1" _NET_WM_USER_TIME_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
    [ -z "$time" ] || on=$time
    time=$(xprop -id "$on" _NET_WM_USER_TIME 2>/dev/null | sed -n 's/.*= //p')
    echo "${time:-none}"
}

# xs_focus_rule: the window manager's rule for a window that asks for the
# focus, as its own settings say it.
xs_focus_rule() {
    local name config=${XS_TMP}/config value
    name=$(wmctrl -m 2>/dev/null | sed -n 's/^Name: //p')
    case $name in
    KWin)
        value=$(sed -n '/^\[Windows\]/,/^\[/s/^FocusStealingPreventionLevel=//p' "$config/kwinrc" 2>/dev/null)
        echo "KWin's focus stealing prevention level ${value:-1 (low, its default)}"
        ;;
    "GNOME Shell" | Mutter*)
        value=$(HOME=$XS_WM_HOME XDG_CONFIG_HOME=$config gsettings get org.gnome.desktop.wm.preferences \
            focus-new-windows 2>/dev/null || true)
        echo "$name's focus-new-windows ${value:-'smart' (its default)}"
        ;;
    Xfwm4) echo "xfwm4's prevent_focus_stealing $(HOME=$XS_WM_HOME xfconf-query -c xfwm4 \
        -p /general/prevent_focus_stealing 2>/dev/null || echo 'false (its default)')" ;;
    *) echo "${name:-the window manager}: no focus-stealing rule" ;;
    esac
}

# xs_focus_report WINDOW: why WINDOW has not the keyboard focus, as far as X
# tells: which window has it, which one the window manager calls active, the
# user times the window manager weighs, and its rule.
xs_focus_report() {
    local focus active
    focus=$(xdotool getwindowfocus 2>/dev/null || true)
    active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
    echo "focus on $(xs_window_label "$focus"), user time $(xs_user_time "$focus");" \
        "active window $(xs_window_label "$((${active:-0}))"); asked for $(xs_window_label "$1")," \
        "user time $(xs_user_time "$1"), $(xs_describe "$1" 2>/dev/null | tr -s ' ');" \
        "$(xs_focus_rule)${KP_EXPIRY_SPY:+; expiries so far $(kp_expiries)}"
}

# xs_request_focus WINDOW: as a user clicking the window's task-bar button:
# a request to the window manager to activate it, from a pager.
xs_request_focus() { xdotool windowactivate "$1" 2>/dev/null || true; }

# xs_try_activate WINDOW: xs_request_focus, then up to 20 s for the keyboard
# focus; false when it does not come, with XS_FOCUS_WHY saying why.
XS_FOCUS_WHY=
xs_try_activate() {
    xs_focused_is "$1" && return 0
    xs_request_focus "$1"
    wait_until 20 xs_focused_is "$1" && return 0
    XS_FOCUS_WHY=$(xs_focus_report "$1")
    return 1
}

# xs_activate WINDOW WHAT: xs_try_activate, failing with why unless WINDOW
# has the focus (WHAT names it).
xs_activate() { xs_try_activate "$1" || fail "$2 did not take the focus: $XS_FOCUS_WHY"; }

# xs_spy WINDOW|-root FILE PROPERTY...: every change of the properties, in
# order, written to FILE by xprop -spy; returns once xprop has printed their
# first values (xprop spies only on atoms that exist).
xs_spy() {
    local window=$1 file=$2
    shift 2
    local where=(-id "$window")
    [ "$window" != -root ] || where=(-root)
    [ "$window" = -root ] || xs_have_window "$window" || fail "xs_spy: no window"
    xprop "${where[@]}" -spy "$@" >"$file" 2>&1 &
    xs_track $!
    wait_until 20 grep -q "^${!#}" "$file" || fail "xprop -spy $* printed nothing"
}

# xs_geometry WINDOW: "x y width height" of the client area, in screen pixels.
xs_geometry() {
    xs_have_window "${1:-}" || fail "xs_geometry: no window"
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
        /^  Width:/ {w=$2} /^  Height:/ {h=$2}
        END {print x, y, w, h}'
}

# xs_stacking: the managed windows, bottom to top, as decimal ids.
xs_stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g' | tr ' ' '\n' |
        while read -r id; do [ -n "$id" ] && printf '%d\n' "$id"; done
}

# xs_close_request WINDOW: the close a window manager sends (WM_DELETE_WINDOW),
# also where the window asks to have no close box.
xs_close_request() {
    xs_have_window "${1:-}" || fail "xs_close_request: no window"
    /usr/bin/python3 - "$1" <<'PY'
import ctypes
import sys

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1], 0)
event = ClientMessage(type=33, display=display, window=window,
                      message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XCloseDisplay(display)
PY
}

# xs_keys KEY...: typed into whatever has the focus, one at a time.
xs_keys() { xdotool key --delay 80 "$@"; }
# xs_pointer_to X Y: the mouse moved there. On KWin's Wayland session its own
# pointer moves too (kwin_pointer.py; XS_KWIN_POINTER, set by wl_start):
# KWin 6.7 gives XTEST's buttons to the surface under that one, which
# XWarpPointer leaves where it was.
XS_KWIN_POINTER=
xs_pointer_to() {
    xdotool mousemove "$1" "$2"
    [ -z "$XS_KWIN_POINTER" ] || python3 "$(dirname "${BASH_SOURCE[0]}")/kwin_pointer.py" "$1" "$2" ||
        fail "KWin's pointer did not move to $1,$2"
}
# xs_type TEXT: typed into whatever has the focus.
xs_type() { xdotool type --delay 80 "$1"; }

# xs_snapshot WINDOW FILE.png: a screenshot once two captures in a row agree,
# so that the window has finished drawing; fails when it never settles.
xs_snapshot() {
    local win=$1 out=$2 prev="" cur deadline=$((SECONDS + 10))
    while :; do
        cur=$(import -window "$win" ppm:- 2>/dev/null | md5sum)
        [ "$cur" = "$prev" ] && break
        [ "$SECONDS" -lt "$deadline" ] || fail "window $win did not settle for a screenshot in 10 s"
        prev=$cur
        sleep 0.3
    done
    import -window "$win" -define png:exclude-chunks=date,time "$out"
}

# xs_frame WINDOW: "x y width height" of the window with its frame and title bar.
xs_frame() {
    local x y w h l r t b
    read -r x y w h <<<"$(xs_geometry "$1")"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')"
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# xs_snapshot_frames FILE.png MARGIN WINDOW...: the part of the screen that
# holds these windows with their frames, MARGIN pixels around.
xs_snapshot_frames() {
    local out=$1 margin=$2
    shift 2
    local x0=100000 y0=100000 x1=0 y1=0 x y w h win
    for win in "$@"; do
        read -r x y w h <<<"$(xs_frame "$win")"
        if ((x < x0)); then x0=$x; fi
        if ((y < y0)); then y0=$y; fi
        if ((x + w > x1)); then x1=$((x + w)); fi
        if ((y + h > y1)); then y1=$((y + h)); fi
    done
    x0=$((x0 > margin ? x0 - margin : 0)) y0=$((y0 > margin ? y0 - margin : 0))
    x1=$((x1 + margin)) y1=$((y1 + margin))
    import -window root -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage \
        -define png:exclude-chunks=date,time "$out"
}
