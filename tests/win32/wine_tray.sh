#!/usr/bin/env bash
# The notification-area icon of the Windows program under Wine, docked into
# tint2's XEmbed tray: it is there, a click brings the minimised main window
# back, and its menu's 終了 ends the program with 0.
#   wine_tray.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
[ -f "$program" ] || fail "no program at $program"
[ -f "$reader" ] || fail "no reader at $reader"
xs_start 1280x800 openbox
cd "$XS_TMP"
kw_start "$program" "$reader"
main=$(kw_x_main) || fail "no X window for the main window"
icon=
docked() { icon=$(kw_tray_icon); }
wait_until 30 docked || fail "no icon in the tray"
echo "ok: the icon is docked in the tray (window $icon)"
read -r ix iy iw ih <<<"$(xs_geometry "$icon")"
# A click as a hand makes it: the pointer onto the icon first, then the button.
click_icon() {
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2))
    xdotool click "$1"
}

# Minimised, then a click on the icon: the main window back, restored.
xs_activate "$main" "the main window"
xdotool windowminimize "$main"
wait_until 10 xs_is_unmapped "$main" || fail "the main window did not minimise"
kw_wait 10 main.visible 0
click_icon 1
wait_until 10 xs_is_mapped "$main" || fail "a click on the icon did not bring the main window back"
kw_wait 10 main.visible 1
kw_wait 10 application.iconic 0
echo "ok: a click on the icon brought the minimised main window back"

# The menu: 表示 and 終了; 終了 closes the main window, which ends the program.
click_icon 3
kw_wait 10 menu.open 1
xs_keys Down Down Return
kw_ended_with 0
echo "ok: the menu's 終了 ended the program with 0"
echo "wine tray: all checks passed"
