#!/usr/bin/env bash
# The program inside a whole desktop, as its users meet it: GNOME Shell in X11
# mode with Dash to Dock and AppIndicator, or KDE Plasma (kwin_x11 and
# plasmashell), with REPEAT on and 設定① at a few seconds, so that expiries
# keep coming. Each check is told on its own, and the test goes on past one
# that fails.
#   whole_desktop.sh PROGRAM CHIME gnome-shell|plasma MENU-ENTRY
# The desktop has the program installed for it as a package would: its menu
# entry (the built .desktop file, run from the build) and its icons.
# - the notice's place over five showings, and again after the user dragged it
#   by its title bar; the focus on it at each, the main window being active;
# - where the desktop has more than one workspace, the notice on screen as it
#   draws itself after a switch (once, it came up black there);
# - a user typing into another program's window across an expiry, with the
#   notice closed before and with it still open: every key arrives there, the
#   notice comes above that window on the workspace, the main window asks for
#   attention until the user comes back to it;
# - launcher-entry progress on the bus; the tray's words, and no NewToolTip
#   between two minute marks; the desktop's standard error over twenty ticks
#   with no window coming or going: no line once a tick; the tray item's
#   menu, 表示 and 終了.
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
desk=${3:?usage: whole_desktop.sh PROGRAM CHIME gnome-shell|plasma MENU-ENTRY}
entry=${4:?usage: whole_desktop.sh PROGRAM CHIME gnome-shell|plasma MENU-ENTRY}
app_id=${KACHIRIN_APP_ID:-}
[ -n "$app_id" ] || fail "KACHIRIN_APP_ID is not set: run this test through ctest"
[ "$(basename "$entry")" = "$app_id.desktop" ] || fail "the menu entry '$entry' is not named after $app_id"
need xev stdbuf wmctrl gdbus dbus-monitor import compare convert

desk_install "$program" "$entry" "$(dirname "$chime")/icons/kachirin.svg"
xs_start 1280x800 "$desk"
echo "desktop: $desk, window manager $(wmctrl -m | sed -n 's/^Name: //p'), ready after $SECONDS s"

monitor=$XS_TMP/launcher.txt
dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'" \
    >"$monitor" 2>&1 &
xs_track $!
wait_until 20 grep -q NameAcquired "$monitor" || fail "dbus-monitor did not start"

kp_start "$program" "$chime"
main=$(kp_wait_main)
wait_until 30 sni_item_of "$KP_PID" ||
    { kp_show_log; fail "the program registered no status-notifier item with the desktop's watcher"; }

preset=5
kp_watch_expiries "$main" "$preset"
xs_keys space # REPEAT on (the first focus)
kp_start_preset1 "$preset"

notice=$(xs_find_window 60 '^Kachirin$') || { kp_show_log; fail "no notice within 60 s"; }
wait_until 20 xs_seen "$notice" || fail "first showing: the notice is not seen ($(xs_describe "$notice"))"
# Its own picture, to tell later whether the screen shows it drawn.
reference=$XS_TMP/notice.png
xs_snapshot "$notice" "$reference"
brightness() { convert "$1" -colorspace Gray -format '%[fx:int(100*mean)]' info:; }
KP_NOTICE=$notice KP_MAIN=$main

# ---- five showings with the main window active: focused, Space closes it, in place
in_place() {
    wait_until 20 xs_focused_is "$notice" ||
        fail "first showing: the notice did not take the focus from the main window (focus: $(xdotool getwindowfocus))"
    [ "$(brightness "$reference")" -gt 50 ] || fail "the notice drew itself dark at its first showing"
    # Out of the task bar, where there is one; GNOME on Wayland has none, and
    # mutter 50 there leaves a window mapped with skip-taskbar undrawn.
    case $desk in
    gnome-shell-wayland) ! xs_has_state "$notice" SKIP_TASKBAR || fail "the notice asked GNOME on Wayland to keep it out of a task bar" ;;
    *) xs_has_state "$notice" SKIP_TASKBAR || fail "the notice would have a task-bar entry: $(xs_net_state "$notice")" ;;
    esac
    kp_showings_in_place "$notice" "$main" 4
    echo "ok: five showings, each focused with the main window active and closed by Space, in place: $KP_PLACES"
}
xs_check "placement over five showings, focus when active" in_place

# ---- the user drags it by its title bar: the next showings put it there
dx=-300 dy=150 drag_to=
dragged() { kp_near "$(kp_place "$notice")" "$drag_to"; }
dragged_in_place() {
    wait_until 20 xs_is_mapped "$notice" || kp_next_expiry : true "drag"
    local fx fy fw cy gx gy step
    read -r fx fy fw _ <<<"$(xs_frame "$notice")"
    read -r _ cy _ <<<"$(xs_geometry "$notice")"
    [ $((cy - fy)) -gt 8 ] || fail "the notice has no title bar to drag ($(xs_frame "$notice"))"
    if [ -n "${WAYLAND_DISPLAY:-}" ]; then
        # On Wayland the compositor moves windows, and XTEST's pointer stays
        # inside XWayland: the move is asked of the window manager as a pager
        # asks it for the user (static gravity: where the client area goes).
        local gx gy
        read -r gx gy _ <<<"$(xs_geometry "$notice")"
        wmctrl -i -r "$notice" -e "10,$((gx + dx)),$((gy + dy)),-1,-1"
    else
        gx=$((fx + fw / 2)) gy=$(((fy + cy) / 2))
        xdotool mousemove "$gx" "$gy"
        sleep 0.3
        xdotool mousedown 1
        for step in 1 2 3 4 5 6 7 8 9 10; do
            xdotool mousemove "$((gx + dx * step / 10))" "$((gy + dy * step / 10))"
            sleep 0.05
        done
        xdotool mouseup 1
    fi
    drag_to="$((fx + dx)) $((fy + dy))"
    wait_until 10 dragged || fail "the drag did not move the notice by $dx,$dy from $fx $fy: it is at $(kp_place "$notice")"
    xdotool mousemove 1100 100
    kp_showings_in_place "$notice" "$main" 2
    echo "ok: dragged by its title bar, then twice more in place: $KP_PLACES"
}
xs_check "placement after a drag" dragged_in_place

# notice_on_screen WHAT: the screen shows the notice as it draws itself, and
# that is the picture it had at its first showing (the focus ring aside). A
# compositor paints a window that has just come up at its next frame, which
# a loaded machine delays: the screen is read again until it shows the
# notice, for up to 20 s.
screen_shows_notice() {
    local own=$XS_TMP/own.png screen=$XS_TMP/screen.png x y w h limit rc=0
    xs_snapshot "$notice" "$own"
    read -r x y w h <<<"$(xs_geometry "$notice")"
    xs_screen_area "$screen" "$x" "$y" "$w" "$h" || rc=$?
    [ "$rc" -ne 3 ] || { screen_seen="no picture"; return 0; }
    limit=$((w * h / 10)) screen_size=$((w * h))
    screen_a=$(compare -metric AE -fuzz 15% "$own" "$screen" null: 2>&1 | awk '{ printf "%d", $1 }' || true)
    screen_b=$(compare -metric AE -fuzz 15% "$reference" "$screen" null: 2>&1 | awk '{ printf "%d", $1 }' || true)
    screen_seen=
    [ "${screen_a:-$limit}" -lt "$limit" ] && [ "${screen_b:-$limit}" -lt "$limit" ]
}
notice_on_screen() {
    screen_seen='' screen_a='' screen_b='' screen_size=''
    if ! wait_until 20 screen_shows_notice; then
        cp "$XS_TMP/own.png" "$XS_TMP/screen.png" "$reference" "${KACHIRIN_ARTIFACTS:-$XS_TMP}/" 2>/dev/null || true
        fail "$1: for 20 s the screen differed from the notice's own picture in $screen_a pixels, from its first" \
            "showing in $screen_b (of $screen_size; brightness on screen $(brightness "$XS_TMP/screen.png"))"
    fi
    if [ "$screen_seen" = "no picture" ]; then
        echo "not checked: $1: the notice drawn on screen ($desk shows no picture of its screen on this machine, which has no GPU)"
        return 0
    fi
    echo "ok: $1: the screen shows the notice drawn ($screen_a and $screen_b pixels of $screen_size differ)"
}
xs_check "the notice drawn on screen" notice_on_screen "after the drag"

# ---- a workspace switch with the notice closed: it comes on the new one, drawn
# (GNOME keeps one workspace more than the ones in use, Plasma has one)
workspaces=$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //')
close_then_switch() {
    kp_close_to_main || return 1
    wmctrl -s 1
}
on_second() { xs_is_unmapped "$notice" && [ "$(xs_current_desktop)" = 1 ]; }
switched() {
    kp_next_expiry close_then_switch on_second "workspace switch" "$notice"
    wait_until 20 xs_seen "$notice" || fail "workspace switch: the notice is not seen ($(xs_describe "$notice"))"
    echo "ok: after a workspace switch, the notice came on the new one: $(xs_describe "$notice")"
    notice_on_screen "on the workspace switched to"
}
if [ "$workspaces" -gt 1 ]; then
    xs_check "the notice after a workspace switch" switched
    wmctrl -s 0
else
    echo "($desk has $workspaces workspace: no switch)"
fi

# ---- a user typing into another program's window across an expiry
keylog=$XS_TMP/keys.txt
stdbuf -oL xev -name "key reader" -geometry 420x260+160+420 -event keyboard >"$keylog" 2>&1 &
xs_track $!
reader=$(xs_find_window 30 '^key reader$') || fail "xev did not open its window"
# Above too, so that only the program's own raise puts the notice over it.
wmctrl -i -r "$reader" -b add,above
active=$XS_TMP/active.txt
xs_spy -root "$active" _NET_ACTIVE_WINDOW
# Space and Return among them: on the notice's OK, they would close it.
keys=(a s d f space g h j Return k l semicolon a s d f space g h j Return k l semicolon)
keys_read() { grep -c '^KeyPress event' "$keylog" || true; }

# typing_across_expiry WHAT: keys one every 250 ms into the reader, which has
# the focus, for longer than an expiry's interval; then every key is there,
# and the notice is up above the reader, on this workspace, never activated,
# and the main window asks for attention.
typing_across_expiry() {
    local what=$1 before read0 active0
    before=$(kp_expiries) read0=$(keys_read) active0=$(wc -l <"$active")
    xdotool key --delay 250 "${keys[@]}"
    kp_more_expiries_than "$before" || fail "$what: no expiry came in $((${#keys[@]} / 4)) s of typing"
    wait_until 5 test "$(keys_read)" -ge $((read0 + ${#keys[@]})) ||
        fail "$what: of ${#keys[@]} keys typed, $(($(keys_read) - read0)) reached the reader (focus: $(xdotool getwindowfocus))"
    xs_focused_is "$reader" || fail "$what: the reader lost the focus to $(xdotool getwindowfocus)"
    if tail -n +"$((active0 + 1))" "$active" | grep -q "window id # $(printf '0x%x' "$notice")\$"; then
        fail "$what: the notice was made the active window"
    fi
    wait_until 10 xs_seen "$notice" || fail "$what: the notice is not seen ($(xs_describe "$notice"))"
    wait_until 10 xs_above "$notice" "$reader" ||
        fail "$what: the notice is below the reader (stacking $(xs_stacking | tr '\n' ' '), notice $((notice)), reader $((reader)))"
    wait_until 10 xs_urgent "$main" ||
        fail "$what: the main window does not ask for attention ($(xprop -id "$main" WM_HINTS _NET_WM_STATE | tr '\n' ' '))"
    echo "ok: $what: all ${#keys[@]} keys reached the reader across an expiry; the notice above it, not focused;" \
        "the main window urgent ($(xs_urgency "$main"))"
}

not_urgent() { ! xs_urgent "$main"; }
# The user was in the program last (its call for attention, if any, is over),
# closed the notice, and went to the reader.
# The program ends its call for attention once it has seen the user back in
# it, which a loaded machine delays past the focus itself: waited for before
# the user moves on.
to_reader() {
    kp_close_to_main || return 1
    wait_until 10 not_urgent ||
        { XS_FOCUS_WHY="the main window still asks for attention, active ($(xs_urgency "$main"))"; return 1; }
    xs_try_activate "$reader" || { XS_FOCUS_WHY="the key reader: $XS_FOCUS_WHY"; return 1; }
}
closed_reader_focused() { xs_is_unmapped "$notice" && xs_focused_is "$reader"; }
typing_notice_closed() {
    kp_between_expiries to_reader closed_reader_focused "typing, the notice closed before" "$notice"
    ! xs_urgent "$main" || fail "the main window asks for attention before the expiry, though the user was in it" \
        "last ($(xprop -id "$main" WM_HINTS _NET_WM_STATE | tr '\n' ' '))"
    typing_across_expiry "typing, the notice closed before"
}
xs_check "keys kept, the notice closed before" typing_notice_closed

# The user comes back to the program: the call for attention ends. An expiry
# while the window manager activates the main window brings the notice up
# with the focus, the program being active: the user comes back again after it.
back_in_main() { xs_try_activate "$main"; }
main_focused() { xs_focused_is "$main"; }
attention_ends() {
    kp_between_expiries back_in_main main_focused "the user back in the main window"
    wait_until 10 not_urgent ||
        fail "the main window still asks for attention once active ($(xprop -id "$main" WM_HINTS _NET_WM_STATE | tr '\n' ' '))"
    echo "ok: the main window no longer asks for attention once the user is back in it"
}
xs_check "attention until the user comes back" attention_ends

# From the main window, the notice still open, to the reader raised over it.
over_notice() {
    xs_try_activate "$main" || { XS_FOCUS_WHY="the main window: $XS_FOCUS_WHY"; return 1; }
    xs_try_activate "$reader" || { XS_FOCUS_WHY="the key reader: $XS_FOCUS_WHY"; return 1; }
}
covered() { xs_is_mapped "$notice" && xs_above "$reader" "$notice" && xs_focused_is "$reader" && not_urgent; }
typing_notice_open() {
    kp_between_expiries over_notice covered "typing, the notice still open" "$notice"
    typing_across_expiry "typing, the notice still open"
}
xs_check "keys kept, the notice still open" typing_notice_open

# ---- launcher-entry progress on the bus: 設定① of 5 s rises by fifths
launcher_updates() { bus_launcher_updates "$monitor"; }
launcher_progress() {
    local uri=application://$app_id.desktop got
    got=$(launcher_updates | awk -v uri="$uri" '$1 == uri && $3 == "true" { print $2 }' | sort -u | tr '\n' ' ')
    [ "$got" = "0 0.2 0.4 0.6 0.8 " ] ||
        fail "launcher-entry progress for $uri: '$got' ($(launcher_updates | tail -n3 | tr '\n' ' '))"
    echo "ok: launcher-entry progress on the bus: $(launcher_updates | wc -l) updates, values $got"
}
xs_check "launcher-entry progress" launcher_progress

# ---- the tray's words: right, and no NewToolTip between two minute marks
# (設定① at 1:05 counts through the mark at 1:00 into the last minute)
tray_service='' tray_path=''
tip() { sni_tip "$tray_service" "$tray_path"; }
# tip_at: "LEFT WORDS", both read within one tick.
tip_at() {
    local a b w
    while :; do
        a=$(kp_left "$main") w=$(tip) b=$(kp_left "$main")
        [ "$a" != "$b" ] || { echo "$a $w"; return 0; }
    done
}
tray_stopped() { [[ $(tip) == 停止中* ]]; }
first_tick() {
    local left
    left=$(kp_left "$main") && [ "$left" -le 64 ] && [ "$left" -ge 60 ]
}
# start_1_05: 設定① at 1:05, RESET and START, back at its first tick. (Alt+P
# puts the focus on REPEAT and turns it over: on or off, 1:05 does not run
# out before the checks are done.)
start_1_05() {
    xs_keys alt+p
    kp_type_presets 1m=1 1s=5
    xs_keys alt+r alt+s
    wait_until 10 first_tick || fail "the countdown of 1:05 did not start ($(kp_left "$main") s)"
}
at_mark() { [[ $(tip) == *" 残り 1分 ("* ]]; }
last_minute() { [[ $(tip) == *" 残り 1分未満 ("* ]]; }
tray_words() {
    local words left tries tips=$XS_TMP/tooltips.txt
    read -r tray_service tray_path <<<"$(sni_item_of "$KP_PID")" || fail "the program's tray item is gone"
    read -r left words <<<"$(tip_at)"
    tray_words_counting "$words" ① "$left" || fail "the tray's words read '$words' with $left s left"
    echo "ok: the tray's words while counting: '$words'"
    for tries in 1 2 3 4 5; do
        kp_close_to_main || continue
        xs_keys alt+s # STOP, unless an expiry's notice took the keys first
        wait_until 5 tray_stopped && break
    done
    tray_stopped || fail "STOP did not take in $tries tries (${XS_FOCUS_WHY:-the words: $(tip)})"
    # An expiry just before STOP brings the notice, which then takes the keys:
    # the user closes it and is back in the main window (no expiry comes now).
    kp_close_to_main || fail "after STOP: $XS_FOCUS_WHY"
    read -r left words <<<"$(tip_at)"
    [ "$words" = "$(tray_words_stopped "$left")" ] || fail "the tray's words read '$words' stopped at $left s"
    echo "ok: the tray's words once stopped: '$words'"

    sni_watch_tips "$tips"
    start_1_05
    read -r left words <<<"$(tip_at)"
    tray_words_counting "$words" ① "$left" || fail "the tray's words read '$words' with $left s left"
    # One for RESET (the stopped words show the display), one for START.
    [ "$(sni_tips "$tips" "$tray_service")" = 2 ] ||
        fail "$(sni_tips "$tips" "$tray_service") NewToolTip at RESET and START, not two"
    wait_until 10 at_mark || fail "the tray's words at the minute mark read '$(tip)' ($(kp_left "$main") s)"
    read -r left words <<<"$(tip_at)"
    [ "$left" = 60 ] || [[ $words != *" 残り 1分 ("* ]] || fail "the tray's words '$words' at $left s"
    [ "$(sni_tips "$tips" "$tray_service")" = 3 ] ||
        fail "$(sni_tips "$tips" "$tray_service") NewToolTip from RESET to the minute mark, not three"
    echo "ok: from 1:04 to the mark at 1:00 no NewToolTip but the mark's, at the mark: '$words'"
    wait_until 10 last_minute || fail "the tray's words in the last minute read '$(tip)' ($(kp_left "$main") s)"
    read -r left words <<<"$(tip_at)"
    tray_words_counting "$words" ① "$left" || fail "the tray's words read '$words' with $left s left"
    echo "ok: in the last minute: '$words'"
    xs_keys alt+s # STOP
    wait_until 5 tray_stopped || fail "STOP did not stop the countdown ($(tip))"
}
xs_check "the tray's words" tray_words

# ---- the desktop's standard error while counting: nothing once a tick. The
# stretch is twenty ticks of 1:05 with no window coming or going: the desktop
# logs for windows mapped and activated (its media monitor, its pager), and a
# loaded machine makes the steps above retry more of those.
quiet_ticks=20
# ticks_from LEFT: quiet_ticks ticks counted since LEFT seconds were left.
ticks_from() { local left; left=$(kp_left "$main") && [ "$left" -le $(($1 - quiet_ticks)) ]; }
quiet_desktop() {
    local from since start seconds segment=$XS_TMP/counting.log lines shapes repeated
    kp_close_to_main || fail "before counting: $XS_FOCUS_WHY"
    start_1_05
    from=$(wc -l <"$XS_WM_LOG") since=$SECONDS start=$(kp_left "$main")
    wait_until $((quiet_ticks * 2)) ticks_from "$start" || fail "$quiet_ticks ticks from $start s did not come ($(kp_left "$main") s)"
    seconds=$((SECONDS - since))
    tail -n +"$((from + 1))" "$XS_WM_LOG" >"$segment"
    xs_keys alt+s # STOP
    lines=$(wc -l <"$segment")
    # Numbers (times, ids, counts) aside, the same line at half the ticks or more.
    shapes=$(sed -E 's/0x[0-9a-fA-F]+/N/g; s/[0-9]+/N/g; /^[[:space:]]*$/d' "$segment" | sort | uniq -c | sort -rn)
    repeated=$(awk -v limit=$((quiet_ticks / 2)) '$1 >= limit' <<<"$shapes")
    echo "the desktop's standard error over $quiet_ticks ticks: $lines lines in $seconds s"
    [ "$lines" -eq 0 ] || head -n 12 <<<"$shapes" | sed 's/^/    /'
    [ -z "$repeated" ] || fail "the desktop logs these once a tick or so: $(head -n 3 <<<"$repeated" | tr -s ' \n' ' ;')"
    echo "ok: no line repeated once a tick"
}
xs_check "the desktop's log while counting" quiet_desktop

# ---- the tray item's menu: 表示 brings the main window up, 終了 ends the program
main_iconic() { [ "$(xs_wm_state "$main")" = Iconic ]; }
main_up() {
    xs_is_mapped "$main" && [ "$(xs_wm_state "$main")" = Normal ] && ! xs_has_state "$main" HIDDEN &&
        xs_focused_is "$main"
}
# item_menu: "SERVICE PATH MENU" of the program's item, once the watcher lists
# it and it answers (a loaded machine may take a while).
item_menu() {
    local service path menu
    read -r service path <<<"$(sni_item_of "$KP_PID")" || return 1
    menu=$(dbus-send --session --print-reply --dest="$service" "$path" org.freedesktop.DBus.Properties.Get \
        string:org.kde.StatusNotifierItem string:Menu 2>/dev/null | sed -n 's/.*object path "\(.*\)"/\1/p' || true)
    [ -n "$menu" ] && echo "$service $path $menu"
}
item_menu_read() { item_menu >/dev/null; }
tray_menu() {
    local service path menu layout labels show quit
    if ! wait_until 20 item_menu_read; then
        grep -ai 'StatusNotifierItem\|indicator' "$XS_WM_LOG" | tail -n 6 | sed 's/^/    /' >&2 || true
        fail "the tray item was not listed or did not answer (items: $(sni_watcher_get RegisteredStatusNotifierItems | tr '\n' ' '))"
    fi
    read -r service path menu <<<"$(item_menu)"
    # (Qt's own item gives /NO_DBUSMENU when it has none.)
    case $menu in / | /NO_DBUSMENU) fail "the tray item has no menu (Menu: '$menu')" ;; esac
    layout=$(gdbus call --session --dest "$service" --object-path "$menu" \
        --method com.canonical.dbusmenu.GetLayout -- 0 -1 '[]') || fail "GetLayout on the tray item's menu $menu failed"
    item_id() { grep -o "([0-9]*, {[^}]*'label': <'[^']*$1[^']*'>" <<<"$layout" | head -n1 | sed 's/^(\([0-9]*\),.*/\1/'; }
    labels=$(grep -o "'label': <'[^']*'>" <<<"$layout" | sed "s/'label': <'\(.*\)'>/\1/" | tr '\n' ' ')
    show=$(item_id 表示) quit=$(item_id 終了)
    { [ -n "$show" ] && [ -n "$quit" ]; } || fail "the tray menu lacks 表示 or 終了: $layout"
    echo "ok: the tray menu: $labels"
    click() {
        gdbus call --session --dest "$service" --object-path "$menu" --method com.canonical.dbusmenu.Event \
            -- "$1" clicked '<int32 0>' 0 >/dev/null || fail "Event clicked on menu item $1 failed"
    }
    xdotool windowminimize "$main"
    # (compositing window managers leave a minimised window mapped)
    wait_until 20 main_iconic || fail "the main window did not minimise ($(xs_describe "$main"))"
    click "$show"
    wait_until 20 main_up || fail "表示 did not bring the main window up, focused ($(xs_describe "$main"))"
    echo "ok: 表示 brought the minimised main window up, focused"
    click "$quit"
    wait_until 20 ended "$KP_PID" || fail "終了 did not end the program"
}
xs_check "the tray menu" tray_menu
# The program is this shell's child: its exit code is read here.
if ended "$KP_PID"; then
    status=0
    wait "$KP_PID" || status=$?
    if [ "$status" -eq 0 ]; then
        echo "ok: 終了 ended the program with exit code 0"
    else
        kp_show_log
        XS_FAILED+=("exit code $status after 終了")
    fi
fi

kill -0 "$XS_SHELL_PID" 2>/dev/null || fail "$desk's shell ended"
xs_checks_done
echo "$desk: all checks passed"
