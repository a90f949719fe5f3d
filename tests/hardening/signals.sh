#!/usr/bin/env bash
# SIGTERM and SIGINT end the real program at once with the usual status
# (killed by that signal, or a clean exit), both while idle and once an
# expiry has opened SDL's audio and played the chime.
#   signals.sh PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$@"

xs_start 1024x768

# ends_on SIGNAL STATE: starts the program, brings it to STATE (idle or
# chimed), sends SIGNAL and checks how and how soon it ended.
ends_on() {
    local signal=$1 state=$2
    kp_start "$program" "$chime"
    kp_wait_main >/dev/null
    if [ "$state" = chimed ]; then
        kp_start_preset1 1
        xs_find_window 30 '^Kachirin$' >/dev/null || { kp_show_log; fail "no time-up window"; }
        wait_until 20 kp_audio_nonsilent || fail "the chime did not play"
    fi
    local number
    number=$(kill -l "$signal")
    local sent=$EPOCHREALTIME
    kill -s "$signal" "$KP_PID"
    local status=0 waited=0
    while kp_alive; do
        sleep 0.05
        waited=$((waited + 1))
        [ "$waited" -lt 100 ] || { kp_show_log; fail "SIG$signal ($state): still running after 5 s"; }
    done
    wait "$KP_PID" || status=$?
    local ms
    ms=$(awk -v a="$sent" -v b="$EPOCHREALTIME" 'BEGIN { printf "%d", (b - a) * 1000 }')
    if [ "$status" -ne $((128 + number)) ] && [ "$status" -ne 0 ]; then
        kp_show_log
        fail "SIG$signal ($state): exit status $status, expected $((128 + number)) or 0"
    fi
    echo "SIG$signal ($state): ended in $ms ms with status $status"
}

for state in idle chimed; do
    for signal in TERM INT; do
        ends_on "$signal" "$state"
    done
done
echo "4 passed, 0 failed"
