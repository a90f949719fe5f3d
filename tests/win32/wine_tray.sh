#!/usr/bin/env bash
# The notification-area icon of the Windows program under Wine, docked into
# tint2's XEmbed tray: it is there, its tooltip names the day a long preset
# ends on, a click brings the minimised main window back, and its menu's 終了
# ends the program with 0.
#   wine_tray.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
kw_open "$program" "$reader"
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

# The tooltip over the icon, as the pointer resting there shows it: a
# preset of 24 hours ends tomorrow, one of 48 hours the day after.
tooltip_has() { "$WINELOADER" "$KW_READER" tooltips 2>/dev/null | tr -d '\r' | grep -qF "$1"; }
tooltip_gone() { ! tooltip_has "終了予定"; }
# slide X Y: the pointer moved to X,Y as a hand moves it, a few pixels at a
# time. A pointer jumped onto the icon in one move is what no hand does, and
# Wine 10's tray shows no tip for it once one has been shown.
slide() {
    local x0 y0 i x y
    read -r x0 y0 < <(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/')
    for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
        x=$((x0 + ($1 - x0) * i / 12)) y=$((y0 + ($2 - y0) * i / 12))
        xdotool mousemove "$x" "$y"
        sleep 0.03
    done
}
# hover_shows WORDS: the pointer off the icon and away from the tray (the tip
# goes), back onto the icon, resting there with a hand's small moves, until
# the tooltip says WORDS.
hover_shows() {
    local cx=$((ix + iw / 2)) cy=$((iy + ih / 2)) i
    slide "$cx" $((iy + ih + 150))
    wait_until 10 tooltip_gone || fail "the tooltip stays with the pointer away from the icon"
    slide "$cx" "$cy"
    for i in 1 0 -1 0 1 0; do
        xdotool mousemove $((cx + i)) "$cy"
        sleep 0.15
    done
    wait_until 20 tooltip_has "$1" ||
        fail "the tooltip does not say $1: $("$WINELOADER" "$KW_READER" tooltips 2>&1 | tr -d '\r')"
}
xs_activate "$main" "the main window"
kw_wait 10 focus "REPEAT (&P)"
for _ in 1 2 3 4 5 6; do xs_keys Tab; done
kw_wait 10 focus SpinEdit1
xs_type 24
kw_wait 10 SpinEdit1 24
xs_keys alt+s
kw_wait 10 Button2 shown
hover_shows "(明日 "
# The pointer moved, the keyboard still in the main window.
xs_keys alt+s
kw_wait 10 Button1 shown
xs_keys BackSpace BackSpace 4 8
kw_wait 10 SpinEdit1 48
xs_keys alt+r
kw_wait 10 Label5 48
xs_keys alt+s
kw_wait 10 Button2 shown
hover_shows "(2日後 "
echo "ok: the tooltip names tomorrow and the day after tomorrow"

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
