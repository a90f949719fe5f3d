# shellcheck shell=bash
# Whole desktops, on X11 (xs_start's gnome-shell and plasma) and on Wayland
# (plasma-wayland and gnome-shell-wayland), one set-up of each desktop for both:
#   desk_start, desk_ready, desk_wait_ready, desk_system_bus, desk_install
#   desk_gnome_prepare, desk_plasma_prepare, desk_plasma_shell   the set-ups
#   wl_start, wl_export_from    the Wayland sessions
#   xs_screen_area              the screen as the user sees it
# Part of harness.sh, which sources it.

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
desk_ready() { xs_wm_ready && desk_ready_on_bus; }
desk_ready_on_bus() { bus_has_name "$XS_SHELL_NAME" && sni_host_registered; }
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
        export XDG_SESSION_TYPE=x11
        desk_gnome_prepare "${folders[@]}"
        env "${folders[@]}" gnome-shell --x11 --replace >>"$XS_WM_LOG" 2>&1 &
        desk_gnome_started
        ;;
    plasma)
        need kwin_x11
        export XDG_SESSION_TYPE=x11
        desk_plasma_prepare 5 "${folders[@]}"
        # What the bus starts (kded with the status-notifier watcher) needs the
        # session's variables, the display above all.
        env "${folders[@]}" dbus-update-activation-environment --all || fail "dbus-update-activation-environment failed"
        env "${folders[@]}" kwin_x11 --replace >>"$XS_WM_LOG" 2>&1 &
        XS_WM_PID=$!
        xs_track $!
        wait_until 60 xs_wm_ready || { cat "$XS_WM_LOG" >&2; fail "kwin_x11 did not start"; }
        desk_plasma_shell "${folders[@]}"
        ;;
    *) fail "unknown desktop $desk" ;;
    esac
    desk_wait_ready "$desk" "window manager"
    kill -0 "$XS_SHELL_PID" 2>/dev/null || fail "$desk's shell ended at start-up"
    kill -0 "$XS_WM_PID" 2>/dev/null || fail "$desk's window manager ended at start-up"
}

# desk_gnome_prepare [VAR=VALUE...]: GNOME Shell's session up to the start
# of the shell, on X11 and Wayland alike: Dash to Dock and AppIndicator
# checked, the session's variables exported, its session bus (logged to
# $XS_WM_LOG) and the shell's settings in dconf, which the bus starts: both
# extensions on, and neither the overview nor the welcome dialog at log-in,
# which the user would close first. The variables given (desk_start's
# folders) go to the bus and to gsettings.
desk_gnome_prepare() {
    need gnome-shell gsettings
    local extensions=/usr/share/gnome-shell/extensions dock=dash-to-dock@micxgx.gmail.com \
        tray=ubuntu-appindicators@ubuntu.com
    [ -d "$extensions/$dock" ] || fail "Dash to Dock is missing (Debian package gnome-shell-extension-dashtodock)"
    [ -d "$extensions/$tray" ] ||
        fail "the AppIndicator extension is missing (Debian package gnome-shell-extension-appindicator)"
    # GNOME Shell 49 on leaves out, without a word, an extension whose
    # metadata does not list its version: said here, not a timeout later.
    local shell_version ext
    shell_version=$(gnome-shell --version | awk '{print $NF}')
    for ext in "$dock" "$tray"; do
        python3 -c 'import json, sys; v = json.load(open(sys.argv[1]))["shell-version"]; sys.exit(sys.argv[2] not in v and sys.argv[2].split(".")[0] not in v)' \
            "$extensions/$ext/metadata.json" "$shell_version" ||
            fail "$ext does not list GNOME Shell $shell_version in its shell-version: the shell leaves it out"
    done
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
    bus_start --log "$XS_WM_LOG" "$@"
    local settings=(
        "org.gnome.shell enabled-extensions ['$dock', '$tray']"
        "org.gnome.shell.extensions.dash-to-dock disable-overview-on-startup true"
        "org.gnome.shell welcome-dialog-last-shown-version '$shell_version'"
    ) line schema key value
    for line in "${settings[@]}"; do
        read -r schema key value <<<"$line"
        env "$@" gsettings set "$schema" "$key" "$value" || fail "gsettings set $line"
    done
}
# desk_gnome_started: right after gnome-shell was started in the background,
# its process kept (it is the window manager too).
desk_gnome_started() {
    XS_SHELL_PID=$! XS_WM_PID=$!
    xs_track "$XS_SHELL_PID"
    XS_SHELL_NAME=org.gnome.Shell
}

# desk_plasma_prepare KDE-VERSION [VAR=VALUE...]: Plasma's session up to the
# start of its window manager, on X11 and Wayland alike: the desktop shell
# checked, the session's variables exported (KDE_SESSION_VERSION the one
# given), its session bus (logged to $XS_WM_LOG) with the variables given.
desk_plasma_prepare() {
    local version=$1
    shift
    need plasmashell dbus-update-activation-environment
    [ -d /usr/share/plasma/shells/org.kde.plasma.desktop ] ||
        fail "Plasma's desktop shell is missing (Debian package plasma-desktop)"
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma KDE_FULL_SESSION=true \
        KDE_SESSION_VERSION="$version"
    bus_start --log "$XS_WM_LOG" "$@"
}
# desk_plasma_shell [VAR=VALUE...]: plasmashell, once its window manager is
# up; no respawn: a crash is the test's failure, not a new shell.
desk_plasma_shell() {
    env "$@" plasmashell --no-respawn >>"$XS_WM_LOG" 2>&1 &
    XS_SHELL_PID=$!
    xs_track "$XS_SHELL_PID"
    XS_SHELL_NAME=org.kde.plasmashell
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
#   gnome-shell  gnome-shell --wayland --headless, Dash to Dock and
#                AppIndicator on; in a session's unit where XS_CGROUP names a
#                cgroup to make it in, which gives XWayland on demand; with
#                XS_X_ON_DEMAND set, ready on the bus alone, so that the
#                program is the first X client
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
        need kwin_wayland Xwayland kded6
        # (Plasma's menu, which KService finds the programs through, is plasma-applications.menu.)
        export XDG_MENU_PREFIX=plasma-
        desk_plasma_prepare 6
        # KWin starts the programs it is given with the session's variables,
        # XWayland's among them, once XWayland is up: one that writes them down.
        local envfile=$XS_TMP/kwin.env
        printf '#!/bin/sh\nenv >%s.part && mv %s.part %s\n' "$envfile" "$envfile" "$envfile" >"$XS_TMP/kwin-env.sh"
        chmod +x "$XS_TMP/kwin-env.sh"
        # KWin 6.7 gives XTEST's input (xdotool's keys and clicks) through
        # libei, once the user has allowed the program that sends it: the
        # answer "always allow" to its prompt, given before, as a user whose
        # tools it has asked about once. (Earlier KWins ignore the key.)
        printf '[Xwayland]\nXwaylandEisNoPromptApps=xdotool\n' >>"$XDG_CONFIG_HOME/kwinrc"
        # There a click lands under KWin's own pointer, which xs_pointer_to
        # moves as a mouse does. Earlier KWins take the click where XTEST
        # puts it, and their pointer is moved all the same: its fake input
        # device comes and goes with each move, as remote-input tools' do,
        # which XWayland reports to the program as a new touch device.
        # shellcheck disable=SC2034 # read by xs_pointer_to
        XS_KWIN_POINTER=1
        # The test reads the screen through KWin's screenshot service, and
        # moves KWin's pointer as a mouse does through its fake input
        # (kwin_pointer.py), which KWin offers only to clients it trusts.
        KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 kwin_wayland --virtual --xwayland --socket "$socket" --width 1280 --height 800 "$XS_TMP/kwin-env.sh" \
            >>"$XS_WM_LOG" 2>&1 &
        XS_WM_PID=$!
        xs_track $!
        wait_until 60 test -s "$envfile" || { tail -n 30 "$XS_WM_LOG" >&2; fail "kwin_wayland did not start XWayland"; }
        wl_export_from "$envfile"
        export WAYLAND_DISPLAY=$runtime/$socket
        # What the bus starts (kded's watcher, the activity manager) needs the session's variables.
        dbus-update-activation-environment --all || fail "dbus-update-activation-environment failed"
        # The session's sound server, as a Plasma 6 session has it: without
        # one, the shell's media monitor logs its failure every few seconds.
        ss_server_run "$XS_TMP/desktop-sound" "the session's sound server"
        kded6 >>"$XS_WM_LOG" 2>&1 &
        xs_track $!
        desk_plasma_shell
        XS_SCREEN=kwin
        ;;
    gnome-shell)
        need Xwayland
        desk_gnome_prepare
        # GNOME's session runs the shell as a unit of the user's service
        # manager, and mutter leaves XWayland to the first X client only
        # there (outside one it starts XWayland with itself): the shell is
        # started in the group that manager gives the unit, where the test
        # has a cgroup of its own for it (XS_CGROUP).
        local group=
        if [ -n "${XS_CGROUP:-}" ]; then
            group=$XS_CGROUP/user.slice/user-$(id -u).slice/user@$(id -u).service/session.slice/org.gnome.Shell@wayland.service
            mkdir -p "$group" || fail "no group for the shell's unit under $XS_CGROUP"
            # The shell then asks the user manager for the X11 session's
            # services before it lets X clients in, and tells it when it is
            # ready (user_units.py).
            python3 "$XS_HARNESS/user_units.py" "$XS_TMP/notify.socket" "$XS_TMP/shell.ready" >>"$XS_WM_LOG" 2>&1 &
            xs_track $!
            wait_until 20 bus_has_name org.freedesktop.systemd1 || fail "user_units.py did not come on the bus"
        fi
        # shellcheck disable=SC2016 # expanded by the shell started here
        sh -c '[ -z "$1" ] || echo $$ >"$1/cgroup.procs" || exit 1; shift; exec "$@"' sh "$group" \
            env ${group:+NOTIFY_SOCKET=$XS_TMP/notify.socket} gnome-shell --wayland --headless --virtual-monitor 1280x800 --wayland-display "$socket" >>"$XS_WM_LOG" 2>&1 &
        desk_gnome_started
        XS_SCREEN=gnome
        # mutter names its XWayland display at start and writes its
        # authority file into the runtime folder; XWayland itself starts
        # with the first X client.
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
    if [ -n "${XS_X_ON_DEMAND:-}" ]; then
        # Nothing to start XWayland before the program does: ready on the
        # bus, and the shell's unit ready as its session waits for it.
        wait_until 120 test -e "$XS_TMP/shell.ready" || fail "$desk did not tell its session it was ready"
        wait_until 120 desk_ready_on_bus || fail "$desk did not start ($XS_SHELL_NAME:" \
            "$(bus_has_name "$XS_SHELL_NAME" && echo up || echo down), tray host: $(sni_host_registered && echo up || echo down))"
    else
        # XWayland on demand: the first X client starts it, and mutter's X11 window manager with it.
        desk_wait_ready "$desk" X
    fi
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
