#!/usr/bin/env bash
# What Orca speaks at the notice, in a desktop: openbox (Xvfb), or Plasma or
# GNOME Shell on Wayland, the program on their XWayland as it chooses itself.
# Orca runs with speech-dispatcher and espeak-ng playing into a sound server of
# their own, accessibility switched on before the program starts. With REPEAT
# on and 設定① at 9 s, the first expiry comes while the main window is active
# and the notice takes the focus: Orca reads it as an alert with its text; the
# next comes with the notice still open and the focus on it: Orca reads its
# text as a notification. Each expiry's words are spoken once, and before the
# next expiry comes.
#   speech.sh openbox|plasma-wayland|gnome-shell-wayland PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
session=${1:?usage: speech.sh openbox|plasma-wayland|gnome-shell-wayland PROGRAM CHIME}
kp_open "$2" "$3"
notice_text=時間になりました。
preset=9

xs_start 1280x800 "$session"
# The sound server keeps a bus and folders of its own: the session's come back after.
session_env=$(declare -p DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_STATE_HOME 2>/dev/null || true)
ss_start
speech_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_STATE_HOME
eval "$session_env"
a11y_on
sr_start "$speech_runtime"
echo "$session: DISPLAY=$DISPLAY${WAYLAND_DISPLAY:+ WAYLAND_DISPLAY=$WAYLAND_DISPLAY}; Orca on"

# shellcheck disable=SC2154 # program and chime: set by kp_open
KP_PLATFORM='' kp_start "$program" "$chime"
main=$(kp_wait_main)
kp_watch_expiries "$main" "$preset"
# Each expiry's utterances follow the last expiry's: the first utterance not
# yet checked (the checks run in subshells).
checked=$XS_TMP/speech-checked
echo $(($(sr_spoken | wc -l) + 1)) >"$checked"
xs_keys space # REPEAT on (the first focus)
kp_start_preset1 "$preset"

# spoke_in_order FROM LINE...: true once Orca has spoken the LINEs in this
# order, from its utterance FROM on.
spoke_in_order() {
    local from=$1 line
    shift
    while [ $# -gt 0 ] && IFS= read -r line; do
        [ "$line" != "$1" ] || shift
    done < <(sr_spoken | tail -n "+$from")
    [ $# -eq 0 ]
}
spoke_or_expired() { # FROM EXPIRY LINE...
    local from=$1 expiry=$2
    shift 2
    spoke_in_order "$from" "$@" || kp_more_expiries_than "$expiry"
}

# at_expiry WHAT EXPIRY NOT LINE...: expiry EXPIRY (counted from 1) comes, and
# before the next one Orca speaks the LINEs in this order, the notice's text
# in them once, and no utterance NOT.
at_expiry() {
    local what=$1 expiry=$2 not=$3 from to window said lines
    shift 3
    from=$(cat "$checked")
    wait_until 60 kp_more_expiries_than $((expiry - 1)) || fail "$what: no expiry came"
    wait_until 30 spoke_or_expired "$from" "$expiry" "$@" || true
    to=$(sr_spoken | wc -l)
    echo $((to + 1)) >"$checked"
    window=$(sr_spoken | sed -n "${from},${to}p")
    mapfile -t lines <<<"$window"
    said=$(printf "'%s' " "${lines[@]}")
    spoke_in_order "$from" "$@" ||
        fail "$what: Orca did not speak $(printf "'%s' " "$@")before the next expiry; it spoke: $said"
    ! kp_more_expiries_than "$expiry" || fail "$what: the next expiry came before Orca had spoken it; it spoke: $said"
    [ "$(grep -cF -- "$notice_text" <<<"$window")" -eq 1 ] || fail "$what: Orca spoke '$notice_text' more than once: $said"
    ! grep -Fqx -- "$not" <<<"$window" || fail "$what: Orca spoke '$not': $said"
    echo "ok: $what: Orca spoke: $said"
}
# Orca 48 ends an utterance followed by a pause with a period ("OK
# button."); Orca 51 speaks the same words without it.
pause=.
orca_major=$(orca --version | sed -n 's/^Orca version \([0-9]*\).*/\1/p')
[ "${orca_major:-0}" -le 48 ] || pause=
xs_check "Orca at the first expiry, the main window active" \
    at_expiry "the first expiry, the main window active" 1 notification "alert Kachirin$pause" "$notice_text" "OK button$pause"
xs_check "Orca at a later expiry, the notice open" \
    at_expiry "a later expiry, the notice still open" 2 "alert Kachirin$pause" notification "$notice_text"
kp_alive || { kp_show_log; fail "the program ended"; }
xs_checks_done
echo "speech under $session: all checks passed"
