# shellcheck shell=bash
# The session bus and what is read from it:
#   bus_start [--log FILE] [VAR=VALUE...], bus_has_name NAME, bus_pid_of NAME
#   sni_watcher_get, sni_host_registered, sni_item_of PID   status-notifier items
#   sni_tip SERVICE PATH, sni_watch_tips FILE, sni_tips FILE SERVICE   their tooltips
#   bus_launcher_updates FILE   launcher-entry signals as dbus-monitor printed them
# Part of harness.sh, which sources it.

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

# sni_watcher_get PROPERTY: a property of the status-notifier watcher, as
# dbus-send prints it.
sni_watcher_get() {
    dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher "string:$1" 2>/dev/null
}
sni_host_registered() { sni_watcher_get IsStatusNotifierHostRegistered | grep -q 'boolean true'; }

# sni_item_of PID: "SERVICE PATH" of the item that process registered with
# the watcher; false while there is none. Watchers list an item as
# SERVICE/PATH (kded's) or SERVICE@/PATH (GNOME's AppIndicator extension 48),
# SERVICE alone for the usual path, /StatusNotifierItem, or PATH alone (the
# extension 66 on GNOME 50, for an item registered by its path): then the
# service is the process's name on the bus that has the item at that path.
sni_item_of() {
    local entry service path
    while read -r entry; do
        entry=${entry/@\//\/}
        [[ $entry == */* ]] || entry=$entry/StatusNotifierItem
        service=${entry%%/*} path=/${entry#*/}
        if [ -z "$service" ]; then
            service=$(sni_service_at "$1" "$path") || continue
        fi
        [ "$(bus_pid_of "$service")" = "$1" ] && { echo "$service $path"; return 0; }
    done < <(sni_watcher_get RegisteredStatusNotifierItems | sed -n 's/.*string "\(.*\)"/\1/p')
    return 1
}
# sni_service_at PID PATH: the name on the bus (a well-known one first) of
# that process's connection that answers as a status-notifier item at PATH.
sni_service_at() {
    local name
    while read -r name; do
        [ "$(bus_pid_of "$name")" = "$1" ] || continue
        dbus-send --session --print-reply --dest="$name" "$2" org.freedesktop.DBus.Properties.Get \
            string:org.kde.StatusNotifierItem string:Id >/dev/null 2>&1 && { echo "$name"; return 0; }
    done < <(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames |
        sed -n 's/^ *string "\(.*\)"$/\1/p' | grep -v '^org\.freedesktop\.DBus$' | sort -t: -k1,1r)
    return 1
}

# sni_tip SERVICE PATH: the words of that item's tooltip (its title).
sni_tip() {
    dbus-send --session --print-reply --dest="$1" "$2" org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null | sed -n 's/^ *string "\(.\+\)"$/\1/p' | head -n1
}

# sni_watch_tips FILE: every NewToolTip on the session bus from now on, into FILE.
sni_watch_tips() {
    dbus-monitor --session "type='signal',interface='org.kde.StatusNotifierItem',member='NewToolTip'" >"$1" 2>&1 &
    xs_track $!
    wait_until 20 grep -q NameAcquired "$1" || fail "dbus-monitor did not start"
}
# sni_tips FILE SERVICE: how many of them SERVICE has sent so far.
sni_tips() {
    local owner
    owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner \
        "string:$2" 2>/dev/null | sed -n 's/.*string "\(.*\)"/\1/p')
    [ -n "$owner" ] || fail "sni_tips: $2 has no owner on the bus"
    grep -c "sender=$owner .*member=NewToolTip" "$1" || true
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
