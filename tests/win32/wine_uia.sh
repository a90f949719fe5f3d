#!/usr/bin/env bash
# The Windows program as a UI Automation client sees it (Wine 10 and later;
# Wine 8 has no client): each control's name and type read from its window
# handle, the display's status bar and its phrase; then, driven with real
# keys, a focus-changed event at each Tab naming the control that took the
# focus, and a system alert at each expiry, caught by a handler on the
# desktop's root. Preset 1 at 0:00:04, started three times.
#   wine_uia.sh PROGRAM READER UIA-READER
# READER is the MSAA reader the other Wine tests use; UIA-READER is
# uia_reader/uia_reader.cpp, built with MinGW-w64 12 or later.
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2 uia=$3
kw_open "$program" "$reader" "$uia"
kw_first_keys
kw_wait 10 focus "REPEAT (&P)"

# ---- the elements, each from its window's handle
elements=$("$WINELOADER" "$uia" elements 2>"$XS_TMP/uia-elements.err" | tr -d '\r') || {
    cat "$XS_TMP/uia-elements.err" >&2
    fail "the UI Automation reader read no elements"
}
echo "$elements" >"$XS_TMP/uia-elements.txt"
# CLASS|TYPE|NAME of each control as UI Automation gives it over Wine 10's
# MSAA proxy, which reports every kind of button as a pane (Windows' own
# proxy says check box, button, radio button).
for expected in \
    "KachirinTForm1|window|$(kp_title)" "Button|pane|REPEAT (P)" \
    "Button|pane|START (S)" "Button|pane|STOP (S)" "Button|pane|RESET (R)" "Button|pane|CLEAR (C)" \
    "Button|group|設定①～③" "Button|pane|設定①" "Button|pane|設定②" "Button|pane|設定③" \
    "Edit|edit|設定① 時間" "Edit|edit|設定① 分" "Edit|edit|設定① 秒" \
    "Edit|edit|設定② 時間" "Edit|edit|設定② 分" "Edit|edit|設定② 秒" \
    "Edit|edit|設定③ 時間" "Edit|edit|設定③ 分" "Edit|edit|設定③ 秒" \
    "Static|status bar|残り 0時間 00分 00秒"; do
    grep -qxF "control=$expected" <<<"$elements" || { echo "$elements" >&2; fail "UI Automation: no control $expected"; }
done
grep -qxF "status=残り 0時間 00分 00秒" <<<"$elements" || { echo "$elements" >&2; fail "UI Automation: no status bar"; }
echo "ok: UI Automation: each control's name and type from its handle, the status bar \"残り 0時間 00分 00秒\""

# ---- events: focus changes and system alerts, from the reader's start on
events=$XS_TMP/uia-events.txt
"$WINELOADER" "$uia" watch 400 </dev/null >"$events" 2>"$XS_TMP/uia-watch.err" &
xs_track $!
# The reader's lines as written (Wine's console ends them with CR LF).
uia_events() { tr -d '\r' <"$events"; }
uia_ready() { uia_events | grep -qx 'ready=1'; }
wait_until 60 uia_ready || { cat "$XS_TMP/uia-watch.err" >&2; fail "the UI Automation handlers were not added"; }
focus_count() { uia_events | grep -c '^focus=' || true; }
alert_count() { uia_events | grep -c '^alert=' || true; }
more_than() { [ "$("$1")" -gt "$2" ]; }

# The Tab ring once round from REPEAT (tab_order.txt), each stop's focus event
# and the MSAA reader's focus at the same time; 2 s typed into 設定① 秒 on the way.
ring=(
    "pane|START (S)|START (&S)" "pane|RESET (R)|RESET (&R)" "pane|CLEAR (C)|CLEAR (&C)"
    "group|設定①～③|GroupBox1" "pane|設定①|設定①"
    "edit|設定① 時間|SpinEdit1" "edit|設定① 分|SpinEdit2" "edit|設定① 秒|SpinEdit3"
    "edit|設定② 時間|SpinEdit4" "edit|設定② 分|SpinEdit5" "edit|設定② 秒|SpinEdit6"
    "edit|設定③ 時間|SpinEdit7" "edit|設定③ 分|SpinEdit8" "edit|設定③ 秒|SpinEdit9"
    "pane|REPEAT (P)|REPEAT (&P)"
)
for stop in "${ring[@]}"; do
    IFS='|' read -r type name msaa <<<"$stop"
    before=$(focus_count)
    xs_keys Tab
    wait_until 10 more_than focus_count "$before" || fail "no UI Automation focus event at the Tab to $name"
    kw_wait 10 focus "$msaa"
    last=$(uia_events | grep '^focus=' | tail -n1)
    [ "$last" = "focus=$type|$name" ] || { uia_events >&2; fail "at the Tab to $name, the focus event names '${last#focus=}'"; }
    [ "$name" != "設定① 秒" ] || { xs_type 4; kw_wait 10 SpinEdit3 4; }
done
echo "ok: UI Automation: a focus event at each of ${#ring[@]} Tabs, naming the control that took it"

# ---- a system alert at each expiry, none between: START, the expiry 4 s on,
# the notice closed with Space, three times.
for showing in 1 2 3; do
    kw_wait 10 focus "REPEAT (&P)"
    # Not waited for running: a busy machine's look may come after the 4 s.
    xs_keys alt+s
    kw_wait 20 notice.visible 1
    wait_until 10 more_than alert_count $((showing - 1)) || { uia_events >&2; fail "no system alert at expiry $showing"; }
    [ "$(alert_count)" -eq "$showing" ] || { uia_events >&2; fail "$(alert_count) system alerts at expiry $showing"; }
    kw_wait 10 focus "notice:OK"
    xs_keys space
    kw_wait 10 notice.visible 0
done
alerts=$(uia_events | grep '^alert=' | sort -u)
[ "$(wc -l <<<"$alerts")" -eq 1 ] || { uia_events >&2; fail "the alerts came from different elements"; }
echo "ok: UI Automation: a system alert at each of 3 expiries (${alerts#alert=}), on the desktop root's handler"
