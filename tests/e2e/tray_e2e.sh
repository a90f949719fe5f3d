#!/usr/bin/env bash
# The tray icon with a real tray host: tint2 (XEmbed tray) or xfce4-panel's
# status tray (D-Bus StatusNotifierItem), on a private session bus.
#   tray_e2e.sh PROGRAM CHIME tint2|xfce4-panel
# The icon is there (tint2: started after the program), its picture changes
# while a preset runs, its tooltip holds the countdown's words (read from the
# item on the bus), the same from tick to tick within a minute and new at
# STOP, a click brings the minimised main window back, and it comes back when
# the host restarts.
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
host=${3:?usage: tray_e2e.sh PROGRAM CHIME tint2|xfce4-panel}
here=$(cd "$(dirname "$0")" && pwd)
need dbus-send "$host"

xs_start 1280x800
# The host's settings: xfconfd, started by the bus, reads them from here.
config=$XS_TMP/host-config
mkdir -p "$config/xfce4/xfconf/xfce-perchannel-xml" "$XS_TMP/host-runtime"
chmod 700 "$XS_TMP/host-runtime"
cp "$here/tray/xfce4-panel.xml" "$config/xfce4/xfconf/xfce-perchannel-xml/"
bus_start XDG_CONFIG_HOME="$config"

HOST_PID=
start_host() {
    case $host in
    tint2) tint2 -c "$here/tray/tint2rc" >>"$XS_TMP/host.log" 2>&1 & ;;
    xfce4-panel)
        XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$XS_TMP/host-runtime xfce4-panel >>"$XS_TMP/host.log" 2>&1 &
        ;;
    esac
    HOST_PID=$!
    xs_track "$HOST_PID"
}
stop_host() { stop_pid "$HOST_PID"; }

# ---- reading the icon, each host its own way
sni() { # sni PROPERTY: the property of our status notifier item, as dbus-send prints it
    local item
    item=$(dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p' | head -n1)
    [ -n "$item" ] || return 1
    dbus-send --session --print-reply --dest="${item%%/*}" "/${item#*/}" org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem "string:$1"
}
xembed_icon() { # the window Qt docked into tint2's tray
    local panel w
    for panel in $(xdotool search --class '^tint2$' 2>/dev/null); do
        for w in $(xwininfo -id "$panel" -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "kachirin".*/\1/p'); do
            xs_is_mapped "$w" && { echo "$w"; return 0; }
        done
    done
    return 1
}
icon_there() {
    case $host in
    tint2) xembed_icon >/dev/null ;;
    # grep reads it all: with -q, dbus-send would die of SIGPIPE on the
    # large pixmap dump and pipefail would fail the check
    xfce4-panel) sni IconPixmap | grep 'int32 [1-9]' >/dev/null ;;
    esac
}
picture() { # a digest of what the icon shows
    case $host in
    tint2)
        local icon
        icon=$(xembed_icon) || return 1 # docked anew just now
        import -window "$icon" ppm:- 2>/dev/null | md5sum
        ;;
    xfce4-panel) sni IconPixmap | md5sum ;;
    esac
}
# icon_centre: where on the screen to point at the icon.
icon_centre() {
    local x y w h panel
    case $host in
    tint2)
        local icon="" deadline=$((SECONDS + 20))
        until icon=$(xembed_icon); do # docked anew just now
            [ "$SECONDS" -lt "$deadline" ] || fail "the tray icon went from tint2"
            sleep 0.1
        done
        read -r x y w h <<<"$(xs_geometry "$icon")"
        ;;
    xfce4-panel)
        # The status tray is the panel's only plugin: its first item sits at
        # the panel's left end, one panel height square.
        panel=$(xdotool search --onlyvisible --class '^xfce4-panel$' 2>/dev/null | while read -r p; do
            read -r _ _ pw _ <<<"$(xs_geometry "$p")"; [ "$pw" -ge 1000 ] && echo "$p"; done | head -n1)
        read -r x y w h <<<"$(xs_geometry "$panel")"
        w=$h
        ;;
    esac
    echo "$((x + w / 2)) $((y + h / 2))"
}

# ---- the program before the host (tint2) or after it (xfce4-panel: Qt picks
# the D-Bus tray only where a host is there when it first looks)
if [ "$host" = xfce4-panel ]; then
    start_host
    host_registered() {
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
            string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
    }
    wait_until 60 host_registered || { cat "$XS_TMP/host.log" >&2; fail "xfce4-panel's status tray did not start"; }
fi
kp_start "$program" "$chime" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"
main=$(kp_wait_main)
if [ "$host" = tint2 ]; then
    sleep 1 # the program has looked for a tray and found none
    start_host
fi
# What the session has, for a failure.
tray_state() {
    echo "--- tray state" >&2
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems >&2 || true
    xwininfo -root -tree | grep -E 'kachirin|tint2|xfce4-panel' >&2 || true
    grep -v WARNING "$XS_TMP/host.log" | tail -n 20 >&2 || true
    kp_show_log
}
wait_until 60 icon_there || { tray_state; fail "no tray icon in $host"; }
echo "ok: the tray icon is in $host"

# ---- the picture while counting: 設定① = 40 s, so each tick is one step of the pie
stopped=$(picture)
kp_start_preset1 40
counting() { xs_prop "$main" _NET_WM_ICON_NAME | grep -q '0:00:3[0-9]①'; }
wait_until 20 counting || fail "the countdown did not start"
changed_from() { [ "$(picture)" != "$1" ]; }
wait_until 20 changed_from "$stopped" || fail "the picture did not change at START"
first=$(picture)
wait_until 20 changed_from "$first" || fail "the picture did not change as the preset ran"
echo "ok: the picture changes as the preset runs"

# ---- the tooltip: the countdown's words, the same from tick to tick within
# the last minute (no NewToolTip), new at STOP
ticks_on() { # ticks_on FROM N: the title line has gone N seconds below FROM
    local left
    left=$(kp_left "$main") && [ "$left" -le $(($1 - $2)) ]
}
case $host in
xfce4-panel)
    tips=$XS_TMP/tooltips.txt
    sni_watch_tips "$tips"
    service=$(sni_watcher_get RegisteredStatusNotifierItems | sed -n 's/.*string "\([^/]*\)\/.*"/\1/p' | head -n1)
    tip() { sni_tip "$service" /StatusNotifierItem; }
    left=$(kp_left "$main") t1=$(tip)
    tray_words_counting "$t1" ① "$left" || fail "the item's tooltip reads '$t1' with $left s left"
    wait_until 10 ticks_on "$left" 3 || fail "the countdown stopped at $(kp_left "$main") s"
    [ "$(tip)" = "$t1" ] || fail "the item's tooltip went from '$t1' to '$(tip)' within the last minute"
    [ "$(sni_tips "$tips" "$service")" = 0 ] || fail "NewToolTip within the last minute: $(grep -c NewToolTip "$tips")"
    echo "ok: the item's tooltip reads '$t1', unchanged over three ticks, no NewToolTip"
    xs_keys alt+s # STOP
    stopped_words() { [ "$(tip)" = "$(tray_words_stopped "$(kp_left "$main")")" ]; }
    wait_until 10 stopped_words || fail "the item's tooltip reads '$(tip)' once stopped at $(kp_left "$main") s"
    [ "$(sni_tips "$tips" "$service")" = 1 ] || fail "$(sni_tips "$tips" "$service") NewToolTip at STOP, not one"
    echo "ok: stopped, the item's tooltip reads '$(tip)', after one NewToolTip"
    ;;
tint2)
    pos=$(icon_centre) || fail "the tray icon is nowhere to point at"
    read -r cx cy <<<"$pos"
    xdotool mousemove "$cx" "$cy"
    tipwin() {
        local w
        for w in $(xdotool search --onlyvisible --class '^kachirin$' 2>/dev/null); do
            xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && { echo "$w"; return 0; }
        done
        return 1
    }
    # A nudge within the icon, should the tooltip wait for a motion.
    wait_until 5 tipwin || xdotool mousemove "$((cx + 1))" "$cy"
    wait_until 20 tipwin || fail "no tooltip over the tray icon"
    tw=$(tipwin)
    shot() { import -window "$tw" ppm:- 2>/dev/null | md5sum; }
    s1=$(shot) left=$(kp_left "$main")
    wait_until 10 ticks_on "$left" 3 || fail "the countdown stopped at $(kp_left "$main") s"
    { [ "$(tipwin)" = "$tw" ] && [ "$(shot)" = "$s1" ]; } ||
        fail "the tooltip over the XEmbed icon changed within the last minute"
    echo "ok: the tooltip over the XEmbed icon stayed as it was over three ticks"
    xs_keys alt+s # STOP
    tip_moved() { [ "$(tipwin)" = "$tw" ] && [ "$(shot)" != "$s1" ]; }
    wait_until 5 tip_moved || fail "the tooltip over the XEmbed icon stayed as it was at STOP"
    import -window "$tw" "$XS_TMP/tip.png" 2>/dev/null || true
    echo "ok: the tooltip over the XEmbed icon follows STOP"
    xdotool mousemove 640 700
    ;;
esac

# ---- a click brings the minimised main window back
xdotool windowminimize "$main"
wait_until 20 xs_is_unmapped "$main" || fail "the main window did not minimise"
pos=$(icon_centre) || fail "the tray icon is nowhere to point at"
read -r cx cy <<<"$pos"
xdotool mousemove "$cx" "$cy" click 1
wait_until 20 xs_is_mapped "$main" || fail "a click on the tray icon did not bring the main window back"
wait_until 20 xs_focused_is "$main" || fail "the main window came back without the focus"
xprop -id "$main" _NET_WM_STATE | grep -q HIDDEN && fail "the main window is still marked hidden"
echo "ok: a click on the tray icon brought the minimised main window back, focused"

# ---- the host restarts: the icon comes back
stop_host
case $host in
tint2) host_gone() { ! xdotool search --class '^tint2$' >/dev/null 2>&1; } ;;
xfce4-panel)
    host_gone() {
        ! dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
    }
    ;;
esac
wait_until 20 host_gone || fail "the tray of $host did not go"
start_host
wait_until 60 icon_there || { tray_state; fail "the tray icon did not come back after $host restarted"; }
echo "ok: the tray icon came back when $host restarted"
kp_alive || fail "the program ended"

# ---- the item's menu (D-Bus trays): 表示 brings the window up, 終了 ends the program
if [ "$host" = xfce4-panel ]; then
    item_service() {
        dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
            string:RegisteredStatusNotifierItems | sed -n 's/.*string "\([^/]*\)\/.*"/\1/p' | head -n1
    }
    service=$(item_service)
    menu_path=$(sni Menu | sed -n 's/.*object path "\(.*\)"/\1/p')
    { [ -n "$menu_path" ] && [ "$menu_path" != / ]; } || fail "the item has no menu: $(sni Menu | tr '\n' ' ')"
    menu_call() {
        local method=$1
        shift
        dbus-send --session --print-reply --dest="$service" "$menu_path" "com.canonical.dbusmenu.$method" "$@"
    }
    layout=$(menu_call GetLayout int32:0 int32:-1 array:string:label)
    labels=$(grep -o 'string "[^"]*"' <<<"$layout" | sed -n 's/string "\(.*\)"/\1/p' | grep -vx label | tr '\n' ' ')
    [ "$labels" = "表示 終了 " ] || fail "the menu holds '$labels', not 表示 and 終了"
    echo "ok: the item's menu: $labels"
    xdotool windowminimize "$main"
    wait_until 20 xs_is_unmapped "$main" || fail "the main window did not minimise"
    menu_call Event int32:1 string:clicked variant:string: uint32:0 >/dev/null
    wait_until 20 xs_is_mapped "$main" || fail "表示 did not bring the main window up"
    echo "ok: 表示 brought the minimised main window up"
    menu_call Event int32:2 string:clicked variant:string: uint32:0 >/dev/null
    wait_until 20 ended "$KP_PID" || fail "終了 did not end the program"
    rc=0
    wait "$KP_PID" || rc=$?
    [ "$rc" -eq 0 ] || fail "終了 ended the program with exit code $rc"
    echo "ok: 終了 ended the program with exit code 0"
fi
echo "tray ($host): all checks passed"
