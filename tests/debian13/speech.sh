#!/usr/bin/env bash
# What Orca speaks at the notice, in a desktop: openbox (Xvfb), or Plasma or
# GNOME Shell on Wayland, the program on their XWayland as it chooses itself.
# Orca runs with speech-dispatcher and espeak-ng playing into a sound server of
# their own, accessibility switched on before the program starts; with REPEAT
# on and 設定① at 5 s, the notice's text must be spoken at the first expiry
# and at a later one with the notice left open.
#   speech.sh openbox|plasma-wayland|gnome-shell-wayland PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
session=${1:?usage: speech.sh openbox|plasma-wayland|gnome-shell-wayland PROGRAM CHIME}
kp_open "$2" "$3"
notice_text=時間になりました。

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
kp_watch_expiries "$main" 5
xs_keys space # REPEAT on (the first focus)
kp_start_preset1 5

# spoken_at_next_expiry WHAT: the notice's text spoken within 15 s of the
# next expiry, the notice left open.
spoken_at_next_expiry() {
    local from before
    from=$(($(sr_spoken | wc -l) + 1)) before=$(kp_expiries)
    wait_until 60 kp_more_expiries_than "$before" || fail "$1: no expiry came"
    if ! wait_until 15 sr_said "$notice_text" "$from"; then
        fail "$1: Orca did not speak '$notice_text'; it spoke: $(sr_spoken | tail -n "+$from" | sed "s/.*/'&'/" | tr '\n' ' ')"
    fi
    echo "ok: $1: Orca spoke: $(sr_spoken | tail -n "+$from" | sed "s/.*/'&'/" | tr '\n' ' ')"
}
xs_check "Orca at the first expiry" spoken_at_next_expiry "the first expiry"
xs_check "Orca at a later expiry" spoken_at_next_expiry "a later expiry, the notice still open"
kp_alive || { kp_show_log; fail "the program ended"; }
xs_checks_done
echo "speech under $session: all checks passed"
