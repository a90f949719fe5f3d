# shellcheck shell=bash
# The harness of every test of the real program. Sourced as the first line of
# a test script:
#     . "$(dirname "$0")/../harness/harness.sh"
# it sets bash's strict mode, a scratch folder ($XS_TMP) and an exit trap that
# stops, by process id and newest first, everything the test started through
# it (xs_track PID adds one). Then, as the test needs them:
#   basics        fail, need TOOL..., stop_pid, ended PID, xs_check (checks
#                 that go on after one fails)
#   waiting       wait_until SECONDS COMMAND... (a shell function runs in this
#                 shell), xs_find_window, xs_activate (the focus), xs_spy
#                 (xprop -spy)
#   X session     xs_start [WxH] [WM]: WM openbox, xfwm4, mutter, none, or a
#                 whole desktop, gnome-shell or plasma (desk_start, with
#                 desk_install first), plasma-wayland or gnome-shell-wayland
#                 (wl_start); xs_prop, xs_keys, xs_type, xs_geometry,
#                 xs_stacking, xs_above, xs_seen, xs_urgent, xs_urgency,
#                 xs_snapshot...
#   session bus   bus_start [--log FILE] [VAR=VALUE...], bus_has_name,
#                 bus_pid_of; status-notifier items: sni_item_of PID
#   sound server  ss_start, ss_server_down, ss_server_up, ss_mark, ss_heard,
#                 ss_streams_of...
#   accessibility a11y_start, a11y_on
#   screen reader sr_start (speech-dispatcher and Orca), sr_spoken, sr_said
#   the program   kp_open, kp_title, kp_start, kp_wait_main, kp_stop,
#                 kp_type_presets FIELD=VALUE..., kp_start_preset1
#   expiries      kp_watch_expiries, kp_next_expiry, kp_showings_in_place
# The bench and the soak have the same in Python (harness.py beside this
# file), but for the whole desktops, which the bench starts through this one.

set -euo pipefail

XS_PIDS=()
XS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-xs.XXXXXX")
export LC_ALL=C.UTF-8 # xprop prints UTF8_STRING properties as text only in a UTF-8 locale

# ---------------------------------------------------------------- basics

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# need TOOL...: fails unless each tool is installed.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./dev deps installs it)"
    done
}

# Checks that do not hang on one another: xs_check WHAT FUNCTION... runs them
# in a subshell, so that a failure is told and the test goes on to the next;
# xs_checks_done then fails the test if one failed. A check starts nothing in
# the background: what it gave xs_track would be lost with the subshell.
XS_FAILED=()
xs_check() {
    local what=$1 status
    shift
    set +e
    (
        set -e
        "$@"
    )
    status=$?
    set -e
    [ "$status" -eq 0 ] || { XS_FAILED+=("$what"); echo "FAILED: $what" >&2; }
}
xs_checks_done() { [ ${#XS_FAILED[@]} -eq 0 ] || fail "${#XS_FAILED[@]} failed: $(printf '[%s] ' "${XS_FAILED[@]}")"; }

xs_track() { XS_PIDS+=("$1"); }
# xs_track_tree PID: as xs_track, and what PID started (a bus's services) is
# stopped right before it.
XS_TREES=" "
xs_track_tree() {
    xs_track "$1"
    XS_TREES+="$1 "
}

# stop_pid PID: SIGTERM, up to 5 s to end, then SIGKILL.
stop_pid() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

xs_cleanup() {
    local i child
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        if [[ $XS_TREES == *" ${XS_PIDS[i]} "* ]]; then
            for child in $(pgrep -P "${XS_PIDS[i]}" || true); do stop_pid "$child"; done
        fi
        stop_pid "${XS_PIDS[i]}"
    done
    XS_PIDS=()
    rm -rf "$XS_TMP"
}
trap xs_cleanup EXIT

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds;
# false when it has not within SECONDS. COMMAND runs in this shell, so it may
# be a function of the test; a new shell (bash -c) would not know them, so it
# is refused.
wait_until() {
    local limit=$1
    shift
    case "$1" in
    bash | sh | */bash | */sh) [ "${2:-}" != -c ] || fail "wait_until $*: give a shell function, not a new shell" ;;
    esac
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# ended PID: true once that process is gone.
ended() { ! kill -0 "$1" 2>/dev/null; }

# ---------------------------------------------------------------- X session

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

# ---------------------------------------------------------------- session bus

# bus_start [--log FILE] [VAR=VALUE...]: a private session bus, its daemon
# started with these variables (the folders of what it starts on demand);
# exports DBUS_SESSION_BUS_ADDRESS and stops the daemon, and what it started,
# on exit. With --log, the daemon and every service it starts write their
# standard error to FILE, as they would to a desktop's journal.
bus_start() {
    local log="" out pid
    if [ "${1:-}" = --log ]; then
        log=$2
        shift 2
    fi
    if [ -n "$log" ]; then
        need dbus-daemon
        out=$XS_TMP/bus-address.$RANDOM
        env "$@" dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$out" >>"$log" 2>&1 &
        pid=$!
        wait_until 20 grep -q 'guid=' "$out" || fail "dbus-daemon did not start"
        DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$out")
    else
        need dbus-launch
        out=$(env "$@" dbus-launch --sh-syntax) || fail "dbus-launch failed"
        DBUS_SESSION_BUS_ADDRESS=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';\$/\1/p" <<<"$out")
        pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$out")
        { [ -n "$DBUS_SESSION_BUS_ADDRESS" ] && [ -n "$pid" ]; } || fail "dbus-launch printed: $out"
    fi
    export DBUS_SESSION_BUS_ADDRESS
    xs_track_tree "$pid"
}

# bus_has_name NAME: true while NAME has an owner on the session bus.
bus_has_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# bus_pid_of NAME: the process id of the connection that owns NAME.
bus_pid_of() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | sed -n 's/.*uint32 //p'
}

# ---------------------------------------------------------------- status notifier

# sni_watcher_get PROPERTY: a property of the status-notifier watcher, as
# dbus-send prints it.
sni_watcher_get() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
sni_host_registered() { sni_watcher_get IsStatusNotifierHostRegistered | grep -q 'boolean true'; }

# sni_item_of PID: "SERVICE PATH" of the item that process registered with
# the watcher; false while there is none. Watchers list an item as
# SERVICE/PATH (kded's) or SERVICE@/PATH (GNOME's AppIndicator extension), or
# SERVICE alone for the usual path, /StatusNotifierItem.
sni_item_of() {
    local entry service path
    while read -r entry; do
        entry=${entry/@\//\/}
        [[ $entry == */* ]] || entry=$entry/StatusNotifierItem
        service=${entry%%/*} path=/${entry#*/}
        [ "$(bus_pid_of "$service")" = "$1" ] && { echo "$service $path"; return 0; }
    done < <(sni_watcher_get RegisteredStatusNotifierItems | sed -n 's/.*string "\(.*\)"/\1/p')
    return 1
}

# ---------------------------------------------------------------- whole desktops

# desk_start gnome-shell|plasma VAR=VALUE...: the desktop on $DISPLAY with the
# folders given (see xs_start_wm), as a user's session has it: its session bus
# (the log of it in $XS_WM_LOG), a stand-in for the system bus the shells
# expect, the session's variables exported (the program started after it
# inherits them), and ready once its tray host stands on the bus.
#   gnome-shell  GNOME Shell in X11 mode, Dash to Dock and AppIndicator on
#   plasma       KDE Plasma: kwin_x11, plasmashell, kded's status-notifier watcher
# XS_SHELL_PID is the shell's process (gnome-shell, plasmashell), XS_SHELL_NAME
# its name on the bus.
XS_SHELL_PID=
XS_SHELL_NAME=
desk_ready() { xs_wm_ready && bus_has_name "$XS_SHELL_NAME" && sni_host_registered; }
# desk_wait_ready DESKTOP WM-LABEL: up to 2 minutes for desk_ready, else what
# is missing, WM-LABEL naming the window manager's part.
desk_wait_ready() {
    wait_until 120 desk_ready || {
        tail -n 40 "$XS_WM_LOG" >&2
        fail "$1 did not start ($2: $(xs_wm_ready && echo up || echo down)," \
            "$XS_SHELL_NAME: $(bus_has_name "$XS_SHELL_NAME" && echo up || echo down)," \
            "tray host: $(sni_host_registered && echo up || echo down))"
    }
}
desk_start() {
    local desk=$1
    shift
    local folders=("$@")
    desk_system_bus
    case $desk in
    gnome-shell)
        need gnome-shell gsettings
        local extensions=/usr/share/gnome-shell/extensions dock=dash-to-dock@micxgx.gmail.com \
            tray=ubuntu-appindicators@ubuntu.com
        [ -d "$extensions/$dock" ] || fail "Dash to Dock is missing (Debian package gnome-shell-extension-dashtodock)"
        [ -d "$extensions/$tray" ] ||
            fail "the AppIndicator extension is missing (Debian package gnome-shell-extension-appindicator)"
        export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
        bus_start --log "$XS_WM_LOG" "${folders[@]}"
        # Its settings in dconf (the bus starts dconf's service), under the folders.
        local settings=(
            "org.gnome.shell enabled-extensions ['$dock', '$tray']"
            # The shell opens the overview at log-in, which the user closes first.
            "org.gnome.shell.extensions.dash-to-dock disable-overview-on-startup true"
            "org.gnome.shell welcome-dialog-last-shown-version '$(gnome-shell --version | awk '{print $NF}')'"
        ) line schema key value
        for line in "${settings[@]}"; do
            read -r schema key value <<<"$line"
            env "${folders[@]}" gsettings set "$schema" "$key" "$value" || fail "gsettings set $line"
        done
        env "${folders[@]}" gnome-shell --x11 --replace >>"$XS_WM_LOG" 2>&1 &
        XS_SHELL_PID=$! XS_WM_PID=$!
        xs_track "$XS_SHELL_PID"
        XS_SHELL_NAME=org.gnome.Shell
        ;;
    plasma)
        need kwin_x11 plasmashell dbus-update-activation-environment
        [ -d /usr/share/plasma/shells/org.kde.plasma.desktop ] ||
            fail "Plasma's desktop shell is missing (Debian package plasma-desktop)"
        export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=x11 XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma \
            KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
        bus_start --log "$XS_WM_LOG" "${folders[@]}"
        # What the bus starts (kded with the status-notifier watcher) needs the
        # session's variables, the display above all.
        env "${folders[@]}" dbus-update-activation-environment --all || fail "dbus-update-activation-environment failed"
        env "${folders[@]}" kwin_x11 --replace >>"$XS_WM_LOG" 2>&1 &
        XS_WM_PID=$!
        xs_track $!
        wait_until 60 xs_wm_ready || { cat "$XS_WM_LOG" >&2; fail "kwin_x11 did not start"; }
        # No respawn: a crash is the test's failure, not a new shell.
        env "${folders[@]}" plasmashell --no-respawn >>"$XS_WM_LOG" 2>&1 &
        XS_SHELL_PID=$!
        xs_track "$XS_SHELL_PID"
        XS_SHELL_NAME=org.kde.plasmashell
        ;;
    *) fail "unknown desktop $desk" ;;
    esac
    desk_wait_ready "$desk" "window manager"
    kill -0 "$XS_SHELL_PID" 2>/dev/null || fail "$desk's shell ended at start-up"
    kill -0 "$XS_WM_PID" 2>/dev/null || fail "$desk's window manager ended at start-up"
}

# desk_system_bus: a bus of the system kind on a socket of the test's own,
# open to all, exported as DBUS_SYSTEM_BUS_ADDRESS: the shells will not start
# without a system bus, and a test machine may have none. Nothing answers on
# it, as on a machine without logind, UPower or NetworkManager.
desk_system_bus() {
    need dbus-daemon
    local conf=$XS_TMP/system-bus.conf out=$XS_TMP/system-bus.address
    cat >"$conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$XS_TMP/system-bus.socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$conf" --nofork --nopidfile --print-address=3 3>"$out" \
        >>"$XS_TMP/system-bus.log" 2>&1 &
    xs_track $!
    wait_until 20 grep -q 'guid=' "$out" || { cat "$XS_TMP/system-bus.log" >&2; fail "the system bus did not start"; }
    DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$out")
    export DBUS_SYSTEM_BUS_ADDRESS
}

# desk_install PROGRAM MENU-ENTRY ICON: before xs_start, the program installed
# for the desktop as a package would have it: its menu entry (run from
# PROGRAM; the file named after the program's id, as the launcher-entry and
# task-manager lookups want it) and its icon, under $XS_WM_HOME/.local/share.
desk_install() {
    local share=$XS_WM_HOME/.local/share
    [ -f "$2" ] || fail "no menu entry at '$2'"
    [ -f "$3" ] || fail "no icon at '$3'"
    mkdir -p "$share/applications" "$share/icons/hicolor/scalable/apps"
    sed "s|^Exec=.*|Exec=$1|" "$2" >"$share/applications/$(basename "$2")"
    cp "$3" "$share/icons/hicolor/scalable/apps/"
}

# bus_launcher_updates FILE: the launcher-entry Update signals in what
# dbus-monitor printed into FILE, a line each: "URI PROGRESS VISIBLE".
bus_launcher_updates() {
    awk '
        /member=Update/ { if (n) print uri, p, v; n = 1; uri = ""; p = ""; v = ""; next }
        n && /string "application:/ { gsub(/.*string "|"$/, ""); uri = $0 }
        n && /string "progress"/ { want = "p"; next }
        n && /string "progress-visible"/ { want = "v"; next }
        n && want == "p" && /double/ { p = $NF; want = "" }
        n && want == "v" && /boolean/ { v = $NF; want = "" }
        END { if (n) print uri, p, v }' "$1"
}

# ---------------------------------------------------------------- sound server

# A private PipeWire session: a session bus, pipewire, wireplumber and
# pipewire-pulse in a runtime folder of their own (mode 0700), and parec on the
# default sink's monitor recording what is heard. ss_server_down and
# ss_server_up stop and start the server alone. Programs reach it through the
# variables in SS_ENV (kp_start's KP_SOUND=server leaves SDL to find it).

SS_DIR=$XS_TMP/sound
SS_SERVER_PIDS=()
SS_RECORD_PID=
SS_RECORDING=
SS_MARK=0
SS_ENV=()

ss_start() {
    need pipewire wireplumber pipewire-pulse pactl parec
    mkdir -p "$SS_DIR/runtime" "$SS_DIR/config" "$SS_DIR/state" "$SS_DIR/home"
    chmod 700 "$SS_DIR/runtime"
    export XDG_RUNTIME_DIR=$SS_DIR/runtime
    # Nothing of the user's own sound settings, nor a server of theirs.
    export XDG_CONFIG_HOME=$SS_DIR/config XDG_STATE_HOME=$SS_DIR/state
    unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_RUNTIME_DIR PIPEWIRE_REMOTE
    bus_start HOME="$SS_DIR/home"
    # shellcheck disable=SC2034 # for the tests to pass to the program
    SS_ENV=(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    ss_server_up
}

ss_ready() { pactl info >/dev/null 2>&1 && [ -n "$(ss_sink)" ]; }

# The default sink's name (PipeWire's own null sink, "auto_null", when the
# machine has no sound card).
ss_sink() { pactl get-default-sink 2>/dev/null | grep -v '^@'; }

ss_server_up() {
    local name
    for name in pipewire wireplumber pipewire-pulse; do
        "$name" >>"$SS_DIR/$name.log" 2>&1 &
        SS_SERVER_PIDS+=($!)
        xs_track $!
        # wireplumber and pipewire-pulse connect to pipewire's socket.
        [ "$name" != pipewire ] || wait_until 20 test -S "$XDG_RUNTIME_DIR/pipewire-0" ||
            { tail "$SS_DIR/pipewire.log" >&2; fail "pipewire did not start"; }
    done
    if ! wait_until 20 ss_ready; then
        # No sink of its own: one that plays into nothing.
        pactl load-module module-null-sink sink_name=kachirin_test >/dev/null 2>&1 || true
        pactl set-default-sink kachirin_test >/dev/null 2>&1 || true
        wait_until 20 ss_ready || { tail "$SS_DIR"/*.log >&2; fail "no sound server with a sink"; }
    fi
    SS_RECORDING=$SS_DIR/heard.$RANDOM.raw
    SS_MARK=0
    parec -d "$(ss_sink).monitor" --raw --format=s16le --rate=48000 --channels=1 --latency-msec=20 \
        >"$SS_RECORDING" 2>>"$SS_DIR/parec.log" &
    SS_RECORD_PID=$!
    xs_track "$SS_RECORD_PID"
    wait_until 20 ss_recording || fail "parec does not record the monitor of $(ss_sink)"
}

# ss_recording: true once parec's stream stands on the server.
ss_recording() { pactl list short source-outputs 2>/dev/null | grep -q .; }

ss_server_down() {
    local i
    stop_pid "$SS_RECORD_PID"
    for ((i = ${#SS_SERVER_PIDS[@]} - 1; i >= 0; i--)); do
        stop_pid "${SS_SERVER_PIDS[i]}"
    done
    SS_SERVER_PIDS=()
    rm -f "$XDG_RUNTIME_DIR/pipewire-0" "$XDG_RUNTIME_DIR/pipewire-0.lock" "$XDG_RUNTIME_DIR/pulse/native"
    ! pactl info >/dev/null 2>&1 || fail "the sound server is still there"
}

# What has been heard since the server last came up: bytes of the recording
# other than silence.
ss_heard_bytes() { tr -d '\000' <"$SS_RECORDING" | wc -c; }

# ss_mark, then ss_heard: true once more than a few milliseconds of sound
# have been heard since the mark.
ss_mark() { SS_MARK=$(ss_heard_bytes); }
ss_heard() { [ $(($(ss_heard_bytes) - SS_MARK)) -gt 2000 ]; }

# ss_streams_of PID: the properties of that process's playback streams, one
# "Sink Input" block each.
ss_streams_of() {
    pactl list sink-inputs 2>/dev/null | awk -v pid="$1" '
        /^Sink Input #/ { if (block != "" && mine) printf "%s", block; block = ""; mine = 0 }
        { block = block $0 "\n" }
        $0 ~ "application.process.id = \"" pid "\"" { mine = 1 }
        END { if (block != "" && mine) printf "%s", block }'
}
ss_has_stream() { [ -n "$(ss_streams_of "$1")" ]; }
ss_no_stream() { [ -z "$(ss_streams_of "$1")" ]; }

# ss_watch_streams PID FILE: from now on, what ss_streams_of PID shows is
# added to FILE, so that a short stream is caught on a busy machine; sets
# SS_WATCH_PID.
ss_watch_streams() {
    while :; do
        ss_streams_of "$1" >>"$2"
        sleep 0.05
    done &
    SS_WATCH_PID=$!
    xs_track "$SS_WATCH_PID"
}

# ss_switches PID: context switches so far of all the process's threads.
ss_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

# ---------------------------------------------------------------- accessibility bus

# a11y_start: a private session bus, Debian's accessibility bus launcher on it
# with folders and settings of its own, and accessibility switched on the way
# the desktop's own switch does it: IsEnabled of org.a11y.Status on the
# launcher's object. Qt reads the switch once, at start-up, so call it before
# starting the program.
a11y_status() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$1" \
        "${@:2}"
}

a11y_start() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (Debian package at-spi2-core)"
    need dbus-send
    bus_start
    local runtime=$XS_TMP/a11y-runtime
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory "$launcher" >"$XS_TMP/launcher.log" 2>&1 &
    xs_track $!
    wait_until 30 a11y_status Get string:org.a11y.Status string:IsEnabled ||
        { cat "$XS_TMP/launcher.log" >&2; fail "the accessibility bus launcher did not answer"; }
    a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    a11y_status Get string:org.a11y.Status string:IsEnabled | grep -q 'boolean true' ||
        fail "IsEnabled did not stay on"
}

# a11y_on: accessibility on for the session xs_start started: a whole
# desktop's bus (it has a shell, XS_SHELL_PID) starts the launcher on demand,
# so there only the switch is turned; a bare window manager gets a11y_start's
# launcher.
a11y_on() {
    if [ -n "$XS_SHELL_PID" ]; then
        a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
            fail "the accessibility switch on the desktop's bus did not answer"
    else
        a11y_start
    fi
}

# ---------------------------------------------------------------- the program

# The real program runs in a folder of its own with a home of its own, the
# chime found in the working folder and SDL's disk driver recording what is
# played (with KP_SOUND=server, SDL finds the sound server itself).

# kp_open PROGRAM CHIME [ARTIFACT-DIR]: the opening of a test of the real
# program, after its arguments: sets program, chime and artifacts, fails when
# the program is not built, and makes the artifact folder.
kp_open() {
    program=$1 chime=${2:-} artifacts=${3:-}
    [ -x "$program" ] || fail "the program '$program' is not built"
    [ -z "$chime" ] || [ -f "$chime" ] || fail "no chime at '$chime'"
    [ -z "$artifacts" ] || mkdir -p "$artifacts"
}

# kp_title: the title the build gives the program (CMake sets it from project()
# and ctest passes it on).
kp_title() {
    [ -n "${KACHIRIN_TITLE:-}" ] || fail "KACHIRIN_TITLE is not set: run this test through ctest"
    echo "$KACHIRIN_TITLE"
}

# kp_start PROGRAM CHIME [VAR=VALUE...]: starts it with CHIME (none when "") as
# Chime.wav in its working folder and the variables given last; sets KP_PID,
# KP_AUDIO (the recording of what it plays, with the disk driver) and KP_LOG.
# It runs on xcb unless KP_PLATFORM says otherwise: a platform name, or "" to
# leave the choice to the program (QT_QPA_PLATFORM unset).
kp_start() {
    local program=$1 chime=$2
    shift 2
    local run=$XS_TMP/run.$RANDOM
    mkdir -p "$run/work" "$run/home" "$run/runtime"
    chmod 700 "$run/runtime"
    [ -z "$chime" ] || cp "$chime" "$run/work/Chime.wav"
    KP_AUDIO=$run/audio.raw
    KP_LOG=$run/program.log
    local audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$KP_AUDIO")
    [ "${KP_SOUND:-disk}" = disk ] || audio=()
    local platform=(QT_QPA_PLATFORM="${KP_PLATFORM-xcb}")
    [ -n "${KP_PLATFORM-xcb}" ] || platform=()
    (
        cd "$run/work" || exit 1
        exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
            -u QT_ENABLE_HIGHDPI_SCALING -u SESSION_MANAGER -u SDL_AUDIODRIVER -u SDL_DISKAUDIOFILE \
            HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
            XDG_CACHE_HOME="$run/home/.cache" XDG_RUNTIME_DIR="$run/runtime" \
            "${platform[@]}" "${audio[@]}" \
            "$@" "$program"
    ) >"$KP_LOG" 2>&1 &
    KP_PID=$!
    xs_track "$KP_PID"
}

kp_alive() { kill -0 "$KP_PID" 2>/dev/null; }

kp_show_log() {
    echo "--- program output" >&2
    cat "$KP_LOG" >&2 || true
}

# kp_stop: SIGTERM to the program, and its end waited for.
kp_stop() {
    kill "$KP_PID" 2>/dev/null || true
    wait "$KP_PID" 2>/dev/null || true
}

# kp_wait_main: the id of the main window once it is mapped and has the focus.
kp_wait_main() {
    local id
    id=$(xs_find_window 60 '^Kachirin Ver\.[0-9.]*$') || { kp_show_log; fail "the main window did not appear"; }
    # openbox focuses a new window itself; ask once more should it not have.
    wait_until 10 xs_focused_is "$id" || xs_activate "$id" "the main window"
    echo "$id"
}

# The main window's Tab order from its first focus, the REPEAT box:
# REPEAT -> START -> RESET -> CLEAR -> group box -> the presets' choice (one
# stop) -> 設定① hours -> minutes -> seconds -> 設定② hours -> ... -> 設定③ seconds.
# kp_tabs FIELD: the Tab presses from the REPEAT box to FIELD, a preset's
# number and h, m or s ("1s": preset 1's seconds).
kp_tabs() {
    local preset=${1%?} unit=${1: -1} units=hms
    [[ $preset =~ ^[123]$ && $units == *"$unit"* ]] || fail "kp_tabs: no field '$1'"
    local rest=${units%%"$unit"*}
    echo $((5 + 3 * (preset - 1) + ${#rest} + 1))
}

# kp_type_presets FIELD=VALUE...: from the first focus (the REPEAT box), Tab
# on to each field in turn (in Tab order) and type VALUE over its text.
kp_type_presets() {
    local at=0 pair field to tabs
    for pair in "$@"; do
        field=${pair%%=*}
        to=$(kp_tabs "$field")
        [ "$to" -gt "$at" ] || fail "kp_type_presets: $field comes before the field typed last"
        tabs=()
        while [ "$at" -lt "$to" ]; do
            tabs+=(Tab)
            at=$((at + 1))
        done
        xs_keys "${tabs[@]}" ctrl+a
        xs_type "${pair#*=}"
    done
}

# kp_start_preset1 SECONDS: preset 1's seconds set from the first focus, START (Alt+S).
kp_start_preset1() {
    kp_type_presets "1s=$1"
    xs_keys alt+s
}

# kp_audio_nonsilent: true once the recorded audio holds samples other than silence.
# SDL's disk driver writes signed samples, so silence is all zero bytes.
kp_audio_nonsilent() {
    [ -s "$KP_AUDIO" ] || return 1
    [ "$(tr -d '\000' <"$KP_AUDIO" | wc -c)" -gt 1000 ]
}

# ---------------------------------------------------------------- expiries

# With REPEAT on and 設定① alone at a few seconds (under 10), each expiry
# loads the preset again, and the title goes from "0:00:01①" to the whole
# preset ("0:00:04①") in that one tick: counting those tells a test that an
# expiry came after what it set up.

# kp_watch_expiries MAIN SECONDS: counts them from now on (kp_expiries).
kp_watch_expiries() {
    KP_PRESET=$2 KP_EXPIRY_SPY=$XS_TMP/expiries.txt
    xs_spy "$1" "$KP_EXPIRY_SPY" _NET_WM_ICON_NAME
}
kp_expiries() { grep -c "= \"0:00:0${KP_PRESET}①" "$KP_EXPIRY_SPY" || true; }
kp_more_expiries_than() { [ "$(kp_expiries)" -gt "$1" ]; }

# kp_between_expiries SETUP CHECK WHAT [NOTICE]: runs SETUP just after an
# expiry (once the notice it brings is up), so that it has the whole period
# to itself, and waits until CHECK holds with no expiry in between. An expiry
# that still comes during it may undo it: then it is done again after that
# one. SETUP returns false when a step of it did not take (XS_FOCUS_WHY says
# why); with no expiry in between, that is the failure. NOTICE is described
# on failure. KP_BEFORE is the count of expiries then.
kp_between_expiries() {
    local setup=$1 check=$2 what=$3 notice=${4:-} tries=0 took
    while :; do
        KP_BEFORE=$(kp_expiries)
        wait_until 60 kp_more_expiries_than "$KP_BEFORE" ||
            fail "$what: no expiry came ($(tail -n3 "$KP_EXPIRY_SPY" | tr '\n' ' '))"
        [ -z "$notice" ] || wait_until 20 xs_is_mapped "$notice" ||
            fail "$what: the expiry did not show the notice ($(xs_describe "$notice"))"
        KP_BEFORE=$(kp_expiries) XS_FOCUS_WHY=
        took=0
        $setup || took=$?
        if [ "$took" -eq 0 ] && wait_until 20 "$check" && [ "$(kp_expiries)" = "$KP_BEFORE" ]; then
            return 0
        fi
        [ "$(kp_expiries)" != "$KP_BEFORE" ] ||
            fail "$what: the set-up did not take (${XS_FOCUS_WHY:-$check false}${notice:+; notice: $(xs_describe "$notice")})"
        echo "($what: an expiry came during the set-up; again after it.${notice:+ $(xs_describe "$notice")})"
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "$what: an expiry came during every set-up (the last: ${XS_FOCUS_WHY:-$check false})"
    done
}

# kp_next_expiry SETUP CHECK WHAT [NOTICE]: kp_between_expiries, then the
# next expiry waited for.
kp_next_expiry() {
    kp_between_expiries "$@"
    wait_until 60 kp_more_expiries_than "$KP_BEFORE" ||
        fail "$3: no expiry came ($(tail -n3 "$KP_EXPIRY_SPY" | tr '\n' ' '))"
}

# kp_place NOTICE: "x y" of the notice's frame, title bar included.
kp_place() {
    local x y
    read -r x y _ <<<"$(xs_frame "$1")"
    echo "$x $y"
}

# kp_showings_in_place NOTICE MAIN SHOWINGS: from an open notice with the
# focus, SHOWINGS times: Space closes it, the user is back in the main window,
# and the next expiry shows it, with the focus (the program is the active
# one), with its frame within 1 px of where it stood before. KP_PLACES lists
# the places.
kp_showings_in_place() {
    local notice=$1 main=$2 showings=$3 first place n
    first=$(kp_place "$notice")
    local places=("$first")
    KP_NOTICE=$notice KP_MAIN=$main
    for ((n = 1; n <= showings; n++)); do
        kp_next_expiry kp_close_to_main kp_closed_main_focused "showing $((n + 1))" "$notice"
        wait_until 20 xs_seen "$notice" || fail "showing $((n + 1)): the notice is not seen ($(xs_describe "$notice"))"
        wait_until 20 xs_focused_is "$notice" ||
            fail "showing $((n + 1)): the notice did not take the focus from the main window (focus: $(xdotool getwindowfocus))"
        # Where the window manager put it once it is up.
        sleep 0.3
        place=$(kp_place "$notice")
        places+=("$place")
        kp_near "$place" "$first" ||
            fail "showing $((n + 1)): the notice at $place, not at $first as before (places: $(printf "(%s) " "${places[@]}"))"
    done
    # shellcheck disable=SC2034 # for the test to print
    KP_PLACES=$(printf "(%s) " "${places[@]}")
}
# kp_close_notice: Space on the notice, if open, with the focus: OK. False
# when a step did not take (XS_FOCUS_WHY says which).
kp_close_notice() {
    xs_is_mapped "$KP_NOTICE" || return 0
    xs_try_activate "$KP_NOTICE" || { XS_FOCUS_WHY="the notice (for OK): $XS_FOCUS_WHY"; return 1; }
    xs_keys space
    wait_until 20 xs_is_unmapped "$KP_NOTICE" ||
        { XS_FOCUS_WHY="Space did not press OK on the notice ($(xs_focus_report "$KP_NOTICE"))"; return 1; }
}
# kp_close_to_main: kp_close_notice, then the main window activated should the
# window manager not give it back. False as kp_close_notice.
kp_close_to_main() {
    kp_close_notice || return 1
    wait_until 1 xs_focused_is "$KP_MAIN" && return 0
    xs_try_activate "$KP_MAIN" || { XS_FOCUS_WHY="the main window: $XS_FOCUS_WHY"; return 1; }
}
kp_closed_main_focused() { xs_is_unmapped "$KP_NOTICE" && xs_focused_is "$KP_MAIN"; }

# kp_near "X Y" "X Y": within 1 px of each other.
kp_near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax - bx)) -le 1 ] && [ $((bx - ax)) -le 1 ] && [ $((ay - by)) -le 1 ] && [ $((by - ay)) -le 1 ]
}
# ---------------------------------------------------------------- Wayland desktops

# wl_start plasma|gnome-shell: the desktop as a user's Wayland session has it
# (xs_start's plasma-wayland and gnome-shell-wayland), its compositor headless
# on a virtual screen of 1280x800 with XWayland for X11 programs, in folders
# of its own (the home $XS_WM_HOME), its session bus (the log of it and of the
# desktop in $XS_WM_LOG), a stand-in system bus, and the session's variables
# exported, so that a program started after it meets the session:
# WAYLAND_DISPLAY (a full path), and DISPLAY and XAUTHORITY of the desktop's
# XWayland. Ready once its tray host stands on the bus; XS_SHELL_PID and
# XS_SHELL_NAME as desk_start sets them.
#   plasma       kwin_wayland --virtual --xwayland, kded6 (the status-notifier
#                watcher), plasmashell
#   gnome-shell  gnome-shell --wayland --headless, XWayland on demand, Dash to
#                Dock and AppIndicator on
wl_start() {
    local desk=$1 home=$XS_WM_HOME runtime=$XS_TMP/wl-runtime socket=wayland-kachirin
    mkdir -p "$home" "$XS_TMP/config" "$runtime"
    chmod 700 "$runtime"
    export HOME=$home XDG_CONFIG_HOME=$XS_TMP/config XDG_CACHE_HOME=$home/.cache \
        XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$runtime XDG_SESSION_TYPE=wayland
    unset DISPLAY XAUTHORITY WAYLAND_DISPLAY
    desk_system_bus
    case $desk in
    plasma)
        need kwin_wayland Xwayland kded6 plasmashell dbus-update-activation-environment
        [ -d /usr/share/plasma/shells/org.kde.plasma.desktop ] ||
            fail "Plasma's desktop shell is missing (Debian package plasma-desktop)"
        # (Plasma's menu, which KService finds the programs through, is plasma-applications.menu.)
        export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma KDE_FULL_SESSION=true \
            KDE_SESSION_VERSION=6 XDG_MENU_PREFIX=plasma-
        bus_start --log "$XS_WM_LOG"
        # KWin starts the programs it is given with the session's variables,
        # XWayland's among them, once XWayland is up: one that writes them down.
        local envfile=$XS_TMP/kwin.env
        printf '#!/bin/sh\nenv >%s.part && mv %s.part %s\n' "$envfile" "$envfile" "$envfile" >"$XS_TMP/kwin-env.sh"
        chmod +x "$XS_TMP/kwin-env.sh"
        # The test reads the screen through KWin's screenshot service.
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 kwin_wayland --virtual --xwayland --socket "$socket" --width 1280 --height 800 "$XS_TMP/kwin-env.sh" \
            >>"$XS_WM_LOG" 2>&1 &
        XS_WM_PID=$!
        xs_track $!
        wait_until 60 test -s "$envfile" || { tail -n 30 "$XS_WM_LOG" >&2; fail "kwin_wayland did not start XWayland"; }
        wl_export_from "$envfile"
        export WAYLAND_DISPLAY=$runtime/$socket
        # What the bus starts (kded's watcher, the activity manager) needs the session's variables.
        dbus-update-activation-environment --all || fail "dbus-update-activation-environment failed"
        kded6 >>"$XS_WM_LOG" 2>&1 &
        xs_track $!
        # No respawn: a crash is the test's failure, not a new shell.
        plasmashell --no-respawn >>"$XS_WM_LOG" 2>&1 &
        XS_SHELL_PID=$!
        xs_track "$XS_SHELL_PID"
        XS_SHELL_NAME=org.kde.plasmashell XS_SCREEN=kwin
        ;;
    gnome-shell)
        need gnome-shell Xwayland gsettings
        local extensions=/usr/share/gnome-shell/extensions dock=dash-to-dock@micxgx.gmail.com \
            tray=ubuntu-appindicators@ubuntu.com
        [ -d "$extensions/$dock" ] || fail "Dash to Dock is missing (Debian package gnome-shell-extension-dashtodock)"
        [ -d "$extensions/$tray" ] ||
            fail "the AppIndicator extension is missing (Debian package gnome-shell-extension-appindicator)"
        export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
        bus_start --log "$XS_WM_LOG"
        # Its settings in dconf (the bus starts dconf's service), in the private folders.
        gsettings set org.gnome.shell enabled-extensions "['$dock', '$tray']" || fail "gsettings failed"
        # The shell opens the overview at log-in, which the user closes first.
        gsettings set org.gnome.shell.extensions.dash-to-dock disable-overview-on-startup true
        gsettings set org.gnome.shell welcome-dialog-last-shown-version "'$(gnome-shell --version | awk '{print $NF}')'"
        gnome-shell --wayland --headless --virtual-monitor 1280x800 --wayland-display "$socket" >>"$XS_WM_LOG" 2>&1 &
        XS_SHELL_PID=$! XS_WM_PID=$!
        xs_track "$XS_SHELL_PID"
        XS_SHELL_NAME=org.gnome.Shell XS_SCREEN=gnome
        # mutter names its XWayland display at start and writes its
        # authority file into the runtime folder.
        wait_until 60 grep -q 'Using public X11 display' "$XS_WM_LOG" ||
            { tail -n 30 "$XS_WM_LOG" >&2; fail "gnome-shell did not offer XWayland"; }
        DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$XS_WM_LOG" | tail -n1)
        local auth
        for auth in "$runtime"/.mutter-Xwaylandauth.*; do XAUTHORITY=$auth; done
        [ -f "${XAUTHORITY:-}" ] || fail "no XWayland authority file of mutter's in $runtime"
        export DISPLAY XAUTHORITY WAYLAND_DISPLAY=$runtime/$socket
        ;;
    *) fail "unknown Wayland desktop $desk" ;;
    esac
    # XWayland on demand: the first X client starts it, and mutter's X11 window manager with it.
    desk_wait_ready "$desk" X
    kill -0 "$XS_SHELL_PID" 2>/dev/null || fail "$desk ended at start-up"
}

# xs_screen_area FILE.png X Y WIDTH HEIGHT: that part of the screen as the
# user sees it: from the X server's root window, or on a Wayland desktop from
# its compositor (screen_area.py). Returns 3 where the compositor offers no
# picture of its screen at all (KWin composites with QPainter, without a GPU).
XS_SCREEN=x11
xs_screen_area() {
    local out=$1 x=$2 y=$3 w=$4 h=$5
    if [ "$XS_SCREEN" = x11 ]; then
        import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
    else
        local rc=0
        python3 "$(dirname "${BASH_SOURCE[0]}")/screen_area.py" "$XS_SCREEN" "$x" "$y" "$w" "$h" "$out" || rc=$?
        # 3: the compositor has no way to show its screen here (KWin without
        # OpenGL); the caller says what it could not check.
        [ "$rc" -ne 3 ] || return 3
        [ "$rc" -eq 0 ] || fail "the $XS_SCREEN compositor gave no picture of the screen"
    fi
}

# wl_export_from FILE: DISPLAY, and XAUTHORITY where there is one, as env
# wrote them there.
wl_export_from() {
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$1")
    [ -n "$DISPLAY" ] || fail "the compositor gave its programs no DISPLAY"
    export DISPLAY
    XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$1")
    if [ -n "$XAUTHORITY" ]; then export XAUTHORITY; else unset XAUTHORITY; fi
}

# ---------------------------------------------------------------- screen reader

# sr_start SPEECH-RUNTIME: speech-dispatcher with espeak-ng, playing into the
# sound server whose runtime folder that is (ss_start's), and Orca in a home
# of its own (defaults, desktop keyboard layout, no tutorial hints), on the
# accessibility bus of the current session bus, switched on before. What Orca
# speaks is in its debug output, $SR_DEBUG (sr_spoken); SR_PID is Orca's
# process. Orca 48 waits for
# speech-dispatcher at each key: without a sound server to play into, it
# stalls the keyboard.
sr_start() {
    local speech_runtime=$1
    need orca speech-dispatcher /usr/bin/python3
    [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
        fail "speech-dispatcher's espeak-ng module is missing (Debian package speech-dispatcher-espeak-ng)"
    local launcher
    launcher=$(dirname "${BASH_SOURCE[0]}")/../a11y/orca_launch.py
    [ -f "$launcher" ] || fail "no $launcher"
    local speechd=$XS_TMP/speechd
    mkdir -p "$speechd/conf" "$speechd/log"
    cp -r /etc/speech-dispatcher/. "$speechd/conf/"
    printf '%s\n' 'DefaultModule espeak-ng' 'AudioOutputMethod "pulse"' >>"$speechd/conf/speechd.conf"
    XDG_RUNTIME_DIR=$speech_runtime speech-dispatcher -s -t 0 -C "$speechd/conf" -L "$speechd/log" \
        >"$speechd/out.log" 2>&1 &
    xs_track $!
    wait_until 30 test -S "$speech_runtime/speech-dispatcher/speechd.sock" ||
        { cat "$speechd/out.log" >&2; fail "speech-dispatcher did not start"; }
    local home=$XS_TMP/orca-home
    local prefs=$home/.local/share/orca
    mkdir -p "$prefs" "$home/.config" "$home/.cache"
    cat >"$prefs/user-settings.conf" <<'JSON'
{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "enableTutorialMessages": false,
        "enableBraille": false,
        "profile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"]
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
JSON
    SR_DEBUG=$XS_TMP/orca-debug.out
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
        XDG_RUNTIME_DIR=$speech_runtime GSETTINGS_BACKEND=memory \
        /usr/bin/python3 "$launcher" -u "$prefs" --debug-file "$SR_DEBUG" >"$XS_TMP/orca.log" 2>&1 &
    SR_PID=$!
    xs_track "$SR_PID"
    wait_until 90 sr_said 'Screen reader on.' ||
        { tail -n 40 "$XS_TMP/orca.log" >&2; fail "Orca did not say it is on"; }
}
# sr_spoken: what Orca has spoken so far, an utterance a line.
sr_spoken() { perl -ne "print \"\$1\\n\" if /SPEECH OUTPUT: '(.*?)' ?[{\\[]/" "$SR_DEBUG" 2>/dev/null; }
# sr_said TEXT [FROM]: true once Orca has spoken TEXT, in its utterance FROM
# (counted from 1) or later.
sr_said() { sr_spoken | tail -n "+${2:-1}" | grep -Fqx -- "$1"; }
