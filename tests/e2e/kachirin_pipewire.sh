#!/usr/bin/env bash
# The chime on a real sound server: the real program under Xvfb and openbox,
# driven from the keyboard, playing into a private PipeWire session that parec
# listens to. Each expiry is heard, the stream is gone soon after and the
# program sleeps; a restarted server, a server away at an expiry and a chime
# module missing at an expiry are all got over by the next expiry.
#   kachirin_pipewire.sh PROGRAM CHIME-MODULE CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$3"
module=$2
[ -f "$module" ] || fail "the chime module '$module' is not built"
app_title=$(kp_title)
xs_start 1024x768
ss_start
echo "ok: PipeWire session up, playing into $(ss_sink)"

export KP_SOUND=server
kp_start "$program" "$chime" "${SS_ENV[@]}"
main=$(kp_wait_main)
grep -q libSDL2 "/proc/$KP_PID/maps" && fail "SDL is loaded before the first chime"
threads() { find "/proc/$1/task" -mindepth 1 -maxdepth 1 | wc -l; }
threads_before=$(threads "$KP_PID")

# expire [REPEAT]: from the main window, START with preset 1 at 2 s (REPEAT
# ticked first when asked), and the time-up window mapped anew.
expire() {
    xs_activate "$main" "the main window"
    [ "${1:-}" != repeat ] || xs_keys alt+p
    xs_keys alt+s
    timeup=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "no time-up window"; }
}

title_is() { [ "$(xs_prop "$main" _NET_WM_ICON_NAME)" = "$1" ]; }

# hide_timeup: OK (Space) on the time-up window.
hide_timeup() {
    xs_activate "$timeup" "the time-up window"
    xs_keys space
    wait_until 20 xs_is_unmapped "$timeup" || fail "OK did not hide the time-up window"
}

# 1. Heard at an expiry, named as desktop mixers show it.
seen=$XS_TMP/streams.txt
: >"$seen"
ss_watch_streams "$KP_PID" "$seen"
kp_start_preset1 2
timeup=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "no time-up window"; }
wait_until 20 test -s "$seen" || { kp_show_log; fail "no stream of the program on the server"; }
stop_pid "$SS_WATCH_PID"
streams=$(cat "$seen")
for want in 'application.name = "Kachirin"' 'media.name = "Chime"' 'application.icon_name = "kachirin"'; do
    grep -qF "$want" <<<"$streams" || { echo "$streams" >&2; fail "the stream lacks $want"; }
done
echo "ok: the stream shows as $(grep -E 'application.name|media.name|icon_name' <<<"$streams" | sort -u | tr -s ' \t\n' ' ')"
wait_until 20 ss_heard || fail "the first chime was not heard"
echo "ok: first chime heard ($(ss_heard_bytes) bytes of sound)"
grep -q libSDL2 "/proc/$KP_PID/maps" || fail "SDL was never loaded, yet something played"

# 2. Soon after, no stream left and the program's threads asleep.
wait_until 10 ss_no_stream "$KP_PID" ||
    fail "the program still has a stream 10 s after its chime: $(ss_streams_of "$KP_PID")"
hide_timeup
# The focus out of the seconds field, whose text cursor blinks: REPEAT's
# access key twice leaves it on the REPEAT box, unticked.
xs_activate "$main" "the main window"
xs_keys alt+p alt+p
threads_after=$(threads "$KP_PID")
[ "$threads_after" -le "$threads_before" ] ||
    fail "$threads_after threads after the chime, $threads_before before: the audio threads were left running"
# Settled after the focus moved back: 3 s in a row with hardly a wake-up.
woken=
quiet() {
    local before
    before=$(ss_switches "$KP_PID")
    sleep 3
    woken=$(($(ss_switches "$KP_PID") - before))
    [ "$woken" -le 3 ]
}
wait_until 20 quiet || fail "stopped after a chime, the program never slept: woken $woken times in 3 s"
echo "ok: no stream left; $threads_after threads, $woken wake-ups in 3 s"

# 3. The server stopped and started again: the next expiry is heard.
ss_server_down
ss_server_up
ss_mark
expire
wait_until 20 ss_heard || { kp_show_log; fail "not heard after the server was restarted"; }
echo "ok: heard after the server was restarted"
hide_timeup

# 4. The server away at an expiry: the time-up window comes, the countdown goes
# on (REPEAT), and once the server is back the next expiry is heard.
ss_server_down
expire repeat
wait_until 10 title_is "0:00:01① by $app_title" ||
    fail "the countdown did not go on after an expiry with no server"
kp_alive || fail "the program ended"
echo "ok: with no server the time-up window came and the countdown went on"
ss_server_up
ss_mark
wait_until 20 ss_heard || { kp_show_log; fail "not heard once the server was back"; }
echo "ok: heard at the next expiry once the server was back"
xs_activate "$main" "the main window"
xs_keys alt+s # STOP
kp_stop

# 5. The chime module missing at an expiry: the time-up window still comes;
# once the module is in place, the next expiry is heard.
alone=$XS_TMP/alone
mkdir -p "$alone"
cp "$program" "$alone/kachirin"
kp_start "$alone/kachirin" "$chime" "${SS_ENV[@]}"
main=$(kp_wait_main)
ss_mark
kp_start_preset1 2
timeup=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "no time-up window without the chime module"; }
sleep 2
ss_heard && fail "a chime was heard without the chime module"
hide_timeup
cp "$module" "$alone/"
expire
wait_until 20 ss_heard || { kp_show_log; fail "not heard once the chime module was in place"; }
echo "ok: without the module the time-up window came; with it back the next expiry was heard"
echo "pipewire: all checks passed"
