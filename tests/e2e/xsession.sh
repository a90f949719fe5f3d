# shellcheck shell=bash
# A private X session for tests of the real program: Xvfb on a free display,
# openbox, xfwm4 or mutter as the window manager, helpers to wait for windows and to read their
# properties. Everything started here is stopped by process id on exit.
# Source it, then call xs_start; a test adds its own processes with xs_track.

XS_PIDS=()
XS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kachirin-xs.XXXXXX")
export LC_ALL=C.UTF-8 # xprop prints UTF8_STRING properties as text only in a UTF-8 locale

xs_track() { XS_PIDS+=("$1"); }

xs_cleanup() {
    local i pid
    for ((i = ${#XS_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${XS_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    XS_PIDS=()
    rm -rf "$XS_TMP"
}
trap xs_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# xs_start [WIDTHxHEIGHT] [WM]: Xvfb on a display number it picks itself, then
# the window manager WM (openbox, xfwm4 or mutter; openbox when not given).
xs_start() {
    local screen=${1:-1280x800} wm=${2:-openbox}
    local fd_file=$XS_TMP/displayfd
    : >"$fd_file"
    Xvfb -displayfd 5 -screen 0 "${screen}x24" -nolisten tcp -noreset -wr 5>"$fd_file" \
        >"$XS_TMP/xvfb.log" 2>&1 &
    xs_track $!
    wait_until 30 grep -q '[0-9]' "$fd_file" || { cat "$XS_TMP/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=:$(head -n1 "$fd_file")
    unset WAYLAND_DISPLAY
    wait_until 30 xwininfo -root || fail "display $DISPLAY does not answer"
    xs_start_wm "$wm"
}

# xs_start_wm WM: the window manager on $DISPLAY, with a home and folders of
# its own (the user's settings stay out of the test, and nothing is written to
# the user's home) and, for those that want one (xfconf, GNOME settings), a
# private session bus.
xs_start_wm() {
    local wm=$1 home=$XS_TMP/wm-home
    mkdir -p "$home" "$XS_TMP/config" "$XS_TMP/wm-runtime"
    chmod 700 "$XS_TMP/wm-runtime"
    local folders=(HOME="$home" XDG_CONFIG_HOME="$XS_TMP/config" XDG_CACHE_HOME="$home/.cache"
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$XS_TMP/wm-runtime")
    case $wm in
    openbox) env "${folders[@]}" openbox >"$XS_TMP/wm.log" 2>&1 & ;;
    xfwm4 | mutter)
        command -v dbus-launch >/dev/null || fail "dbus-launch is not installed (dbus-x11)"
        # The bus starts xfconfd and the like, with the same folders.
        eval "$(env "${folders[@]}" dbus-launch --sh-syntax)"
        xs_track "$DBUS_SESSION_BUS_PID"
        if [ "$wm" = xfwm4 ]; then
            # No compositing: Xvfb has no GPU, and stacking and focus do not depend on it.
            env "${folders[@]}" xfwm4 --compositor=off >"$XS_TMP/wm.log" 2>&1 &
        else
            # GNOME's settings from their defaults, in memory only.
            env "${folders[@]}" GSETTINGS_BACKEND=memory mutter --x11 --replace >"$XS_TMP/wm.log" 2>&1 &
        fi
        ;;
    *) fail "unknown window manager $wm" ;;
    esac
    xs_track $!
    wait_until 60 xs_wm_ready || { cat "$XS_TMP/wm.log" >&2; fail "$wm did not start"; }
}

xs_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# xs_prop WINDOW PROPERTY: the text value of a string property ("" when unset).
xs_prop() {
    xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'
}

# xs_find_window SECONDS NAME-REGEX: the id of the first mapped window with that name.
xs_find_window() {
    local limit=$1 regex=$2 id deadline=$((SECONDS + $1))
    while :; do
        id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

xs_focused_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
xs_is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
xs_is_unmapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsUnMapped'; }

# xs_geometry WINDOW: "x y width height" of the client area, in screen pixels.
xs_geometry() {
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

# xs_keys KEY...: typed into whatever has the focus, one at a time.
xs_keys() { xdotool key --delay 80 "$@"; }

# xs_snapshot WINDOW FILE.png: a screenshot once two captures in a row agree,
# so that the window has finished drawing (root for the whole screen).
xs_snapshot() {
    local win=$1 out=$2 prev="" cur deadline=$((SECONDS + 10))
    local args=(-window "$win")
    while :; do
        cur=$(import "${args[@]}" ppm:- 2>/dev/null | md5sum)
        [ "$cur" = "$prev" ] && break
        [ "$SECONDS" -lt "$deadline" ] || break
        prev=$cur
        sleep 0.3
    done
    import "${args[@]}" -define png:exclude-chunks=date,time "$out"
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
