#!/usr/bin/env bash
# The Windows program end to end under Xvfb, openbox and Wine, driven as a
# user drives it (keys, and a click where one is named; nothing activates a
# window after the start) and read from outside: by our reader in the same
# prefix (texts, states, the focus, accessible names) and by the X
# properties the desktop sees (the task list's window follows the title line).
#   wine_e2e.sh PROGRAM READER ARTIFACT-DIR
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2 artifacts=$3
mkdir -p "$artifacts"
title=$(kp_title)
# The program's words, from its own.
repeat=$(kw_word kRepeatCaption) start=$(kw_word kStartCaption) stop=$(kw_word kStopCaption)
remaining=$(kw_word kRemaining) ok=$(kw_word kOk) join=$(kw_word kTitleLineJoin)
mapfile -t presets < <(kw_words kPresetNames)
mapfile -t marks < <(kw_words kPresetMarks)
mapfile -t units < <(kw_words kUnitNames)
{ [ "${#presets[@]}" -eq 3 ] && [ "${#marks[@]}" -eq 3 ] && [ "${#units[@]}" -eq 3 ]; } ||
    fail "no preset names, marks or unit names in $KW_TEXTS"
# phrase H M S: the display read as one phrase.
phrase() { printf '%s %s%s %s%s %s%s' "$remaining" "$1" "${units[0]}" "$2" "${units[1]}" "$3" "${units[2]}"; }
# Started from a folder of its own: the chime comes from beside the program.
kw_open "$program" "$reader"

# At start: one window shown, centred, the stopped state, the focus on REPEAT.
state=$(kw_state)
for expected in "main.caption=$title" "application.title=$title" "RadioButton1=1" \
    "Button1=shown" "Button2=hidden" "Button3=shown" "Button4=shown" "Label5=0" "Label6=00" "Label7=00" \
    "SpinEdit1=0" "SpinEdit9=0" "CheckBox1=0" "notice.visible=0" "main.owner=application" \
    "SpinEdit1.name=${presets[0]} ${units[0]}" "SpinEdit5.name=${presets[1]} ${units[1]}" \
    "SpinEdit9.name=${presets[2]} ${units[2]}" "Panel1.name=$(phrase 0 00 00)" "Panel1.role=status bar" \
    "GroupBox1.name=$(kw_word kPresetBoxName)" \
    "GroupBox1.role=grouping" "SpinEdit1.role=text"; do
    grep -qxF "$expected" <<<"$state" || { echo "$state" >&2; fail "at start, not $expected"; }
done
main=$(kw_x_main) || fail "no X window for the main window"
app=$(kw_x_application) || fail "no X window for the application window"
read -r mx my mw mh <<<"$(xs_geometry "$main")"
cx=$((mx + mw / 2)) cy=$((my + mh / 2))
{ [ $((cx - 640)) -ge -8 ] && [ $((cx - 640)) -le 8 ] && [ $((cy - 400)) -ge -8 ] && [ $((cy - 400)) -le 24 ]; } ||
    fail "main window centred at $cx,$cy, not near 640,400"
xs_has_state "$main" SKIP_TASKBAR || fail "the main window has a task-bar entry of its own: $(xs_net_state "$main")"
xs_has_state "$app" SKIP_TASKBAR && fail "the application window is not in the task list"
echo "ok: at start, the stopped state, the names, centred at $cx,$cy"

# Every change of the task-list window's name, in order.
spy=$XS_TMP/spy.txt
xs_spy "$app" "$spy" WM_NAME _NET_WM_NAME

# The main window has the keyboard: the first keys go to it.
kw_first_keys
kw_wait 10 focus "$repeat"
kw_wait 10 main.active 1

# The Tab path as tab_order.txt lists it: REPEAT, START, RESET, CLEAR, the
# group box, the checked selector, the nine fields, and round again.
mapfile -t chain < <(grep -v '^#' "$KP_TAB_ORDER" | cut -d' ' -f1)
[ "${#chain[@]}" -gt 1 ] || fail "no Tab chain in $KP_TAB_ORDER"
for next in "${chain[@]:1}" "${chain[0]}"; do
    xs_keys Tab
    kw_wait 10 focus "$(kw_focus_name "$next")"
done
xs_keys shift+Tab
kw_wait 10 focus SpinEdit9
echo "ok: the main window active at start, the focus on REPEAT, the Tab path"

# The arrow keys inside the selector group choose the preset, round the
# group as in a dialog; the chosen one has the focus and is the tab stop.
for _ in 1 2 3 4 5 6 7 8 9; do xs_keys shift+Tab; done
kw_wait 10 focus "${presets[0]}"
for step in Down:2 Down:3 Down:1 Up:3 Left:2 Right:3 Up:2 Up:1; do
    xs_keys "${step%%:*}"
    kw_wait 10 focus "${presets[${step#*:} - 1]}"
    state=$(kw_state)
    for n in 1 2 3; do
        [ "$n" = "${step#*:}" ] && checked=1 || checked=0
        for key in "RadioButton$n" "RadioButton$n.tabstop"; do
            grep -qxF "$key=$checked" <<<"$state" || { echo "$state" >&2; fail "after $step, not $key=$checked"; }
        done
    done
done
for _ in 1 2 3 4 5 6 7 8 9; do xs_keys Tab; done
kw_wait 10 focus SpinEdit9
echo "ok: the arrow keys move the selection round the selector group"

# Typing through the key filter, in preset 1's seconds (entered by Tab, so
# its text is selected): letters and a space are refused, digits go in.
for _ in 1 2 3 4 5 6; do xs_keys shift+Tab; done
kw_wait 10 focus SpinEdit3
xs_type "a 2"
kw_wait 10 SpinEdit3 2
# Up steps it through the value setter.
xs_keys Up
kw_wait 10 SpinEdit3 3
# 75 in a minutes field reads as typed until the focus leaves it.
xs_keys shift+Tab
kw_wait 10 focus SpinEdit2
xs_type "75"
kw_wait 10 SpinEdit2 75
xs_keys Tab
kw_wait 10 SpinEdit2 59
kw_wait 10 focus SpinEdit3
xs_keys shift+Tab
kw_wait 10 focus SpinEdit2
xs_keys BackSpace BackSpace 0
kw_wait 10 SpinEdit2 0
echo "ok: the key filter, Up, the exit correction"

# Alt+S from inside a field starts the countdown of 3 s; the focus stays
# (read in the one look that finds it running, before the expiry).
xs_keys alt+s
kw_wait_state 10 Button2=shown
kw_seen Button1=hidden || fail "START still shown while running"
kw_seen focus=SpinEdit2 || fail "Alt+S moved the focus: $(grep '^focus=' <<<"$KW_SEEN")"
kw_wait 10 main.caption "$title"
kw_wait 10 notice.visible 1
last="0:00:00${marks[0]}$join$title"
wait_until 10 kw_is application.title "$last" || fail "the application title is $(kw_get application.title)"
values=$(sed -n 's/^WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p' "$spy" | uniq)
expected=$(printf '%s\n' "$title" "0:00:02${marks[0]}$join$title" "0:00:01${marks[0]}$join$title" "$last")
[ "$values" = "$expected" ] || { printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$values" >&2; fail "the task list's name did not follow"; }
[ "$(xs_prop "$main" WM_NAME)" = "$title" ] || fail "the main window's caption changed: $(xs_prop "$main" WM_NAME)"
echo "ok: the countdown, the title line in the task list, the caption kept"

# The notice: above, out of the task list, with the keyboard (the user was in Kachirin).
notice=$(kw_x_notice)
wait_until 10 xs_is_mapped "$notice" || fail "the notice is not mapped"
for wanted in ABOVE SKIP_TASKBAR; do
    xs_has_state "$notice" "$wanted" || fail "notice state: $(xs_net_state "$notice")"
done
kw_wait 10 focus "notice:$ok"
state=$(kw_state)
for expected in "notice.caption=$(kw_word kProgramName)" "notice.Label1=$(kw_word kTimeUp)" "notice.Button1=$ok" "notice.sysmenu=0" \
    "Button1=shown" "Button2=hidden" "RadioButton1=1" "Label7=00"; do
    grep -qxF "$expected" <<<"$state" || { echo "$state" >&2; fail "at the expiry, not $expected"; }
done
read -r nx ny nw nh <<<"$(xs_geometry "$notice")"
{ [ "$nw" -eq 153 ] && [ "$nh" -eq 78 ]; } || fail "notice client area ${nw}x${nh}, not 153x78"
ncx=$((nx + nw / 2)) ncy=$((ny + nh / 2))
{ [ $((ncx - 640)) -ge -8 ] && [ $((ncx - 640)) -le 8 ] && [ $((ncy - 400)) -ge -8 ] && [ $((ncy - 400)) -le 24 ]; } ||
    fail "notice centred at $ncx,$ncy"
xs_snapshot root "$artifacts/wine-both-windows.png"
xs_snapshot "$main" "$artifacts/wine-main.png"
xs_snapshot "$notice" "$artifacts/wine-notice.png"
echo "ok: the notice, centred, above, out of the task list, with the keyboard; screenshots in $artifacts"

# Escape leaves it open; Space presses OK.
xs_keys Escape
kw_is notice.visible 1 || fail "Escape closed the notice"
xs_keys space
kw_wait 10 notice.visible 0
kill -0 "$KW_PID" || fail "the program ended with the notice"
echo "ok: Escape leaves the notice, Space on OK hides it"

# The keyboard is back in the main window, on the field it was in: digits
# go into it, and the access keys work.
kw_back_in_main SpinEdit2 "Space on OK"
xs_type 1
kw_wait 10 SpinEdit2 01
xs_keys alt+p
kw_wait 10 CheckBox1 1
kw_wait 10 focus "$repeat"
xs_keys alt+p
kw_wait 10 CheckBox1 0
echo "ok: after the notice, the main window active, digits into the field, Alt+P"

# Space, Enter and a click on START and on STOP: the focus goes to the
# button shown in the pressed one's place, so the same key again undoes it.
xs_keys Tab
kw_wait 10 focus "$start"
for key in space space Return Return; do
    shown=$(kw_get focus)
    xs_keys "$key"
    if [ "$shown" = "$start" ]; then now=$stop button=Button2; else now=$start button=Button1; fi
    kw_wait 10 focus "$now"
    kw_is "$button" shown || fail "$key on $shown: $button not shown"
done
# A click, the pointer moved onto the button first (START at 112,108, 64x25).
xdotool mousemove --window "$main" --sync 144 120
xdotool click 1
kw_wait 10 focus "$stop"
kw_wait 10 Button2 shown
# STOP at 144,108, 128x25.
xdotool mousemove --window "$main" --sync 208 120
xdotool click 1
kw_wait 10 focus "$start"
kw_wait 10 Button1 shown
echo "ok: Space, Enter and a click on START and STOP hand the focus to the other"

# CLEAR (Alt+C) brings the start-up title back.
xs_keys alt+c
kw_wait 10 application.title "$title"
kw_wait 10 SpinEdit3 0
kw_wait 10 SpinEdit2 0
echo "ok: CLEAR"

# The set-1 box with the countdown stopped: Alt+S with preset 1 empty.
xs_keys alt+s
wait_until 10 kw_box_open || fail "no set-1 box"
boxes=$(kw_boxes)
error=$(kw_word kErrorTitle)
for expected in "box.title=$error" "box.text=$(kw_word kSetOneMessage)" "box.button=$ok"; do
    grep -qxF "$expected" <<<"$boxes" || { echo "$boxes" >&2; fail "not the set-1 box: no $expected"; }
done
box=$(xs_find_window 10 "^$error\$") || fail "the set-1 box has no X window"
xs_snapshot "$box" "$artifacts/wine-set-one-box.png"
xs_keys Return
wait_until 10 kw_no_box || fail "the set-1 box stayed open"
kw_is Button1 shown || fail "START not shown after the set-1 box"
kw_back_in_main "$start" "the set-1 box"
echo "ok: the set-1 box"

# Two more expiries of 2 s, the notice closed by Enter, then by a click on OK.
for _ in 1 2 3 4 5 6 7; do xs_keys Tab; done
kw_wait 10 focus SpinEdit3
for closing in Return click; do
    xs_type 2
    kw_wait 10 SpinEdit3 2
    xs_keys alt+s
    kw_wait 20 notice.visible 1
    kw_wait 10 focus "notice:$ok"
    if [ "$closing" = click ]; then
        # OK at 32,40, 89x25 in the notice.
        xdotool mousemove --window "$notice" --sync 76 52
        xdotool click 1
    else
        xs_keys Return
    fi
    kw_wait 10 notice.visible 0
    kw_back_in_main SpinEdit3 "$closing on OK"
    xs_keys BackSpace
    kw_wait 10 SpinEdit3 ""
done
echo "ok: Enter and a click on OK give the keyboard back to the field"

# Closing the main window with a countdown running ends the program with 0.
xs_keys shift+Tab
kw_wait 10 focus SpinEdit2
xs_type 5
kw_wait 10 SpinEdit2 5
xs_keys alt+s
kw_wait 10 Button2 shown
# The display's accessible name follows the countdown.
# (read on any second of the fifth minute: a loaded machine's reader may miss one).
panel_counting() {
    local name
    name=$(kw_get Panel1.name)
    [[ $name == "$remaining 0${units[0]} 04${units[1]} "[0-5][0-9]"${units[2]}" ]]
}
wait_until 20 panel_counting || fail "the display's name is '$(kw_get Panel1.name)', not of 0:04:xx"
xs_keys alt+F4
kw_ended_with 0
echo "ok: closing with a countdown running gave exit code 0"
echo "wine e2e: all checks passed"
