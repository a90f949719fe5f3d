#!/usr/bin/env bash
# The program as a blind user meets it: Orca, Debian's screen reader, with a
# settings folder of its own, speaking through speech-dispatcher and espeak-ng
# into a private sound server, the accessibility bus switched on before the
# program starts. What Orca speaks is read from its debug output
# (orca_check.py drives the keyboard and compares).
#   kachirin_orca.sh PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
KACHIRIN_TITLE=$(kp_title)
export KACHIRIN_TITLE

need orca speech-dispatcher xkbcomp
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    fail "speech-dispatcher's espeak-ng module is missing (Debian package speech-dispatcher-espeak-ng)"
/usr/bin/python3 -c 'import pyatspi, speechd' || fail "no pyatspi or speechd for /usr/bin/python3"

xs_start 1280x800
# The sound server first: speech-dispatcher plays into it (pulse), and it
# keeps its own session bus.
ss_start
speech_runtime=$XDG_RUNTIME_DIR
a11y_start

# speech-dispatcher playing into it, and Orca with its settings in a home of
# its own; orca_check.py reads Orca's debug output.
sr_start "$speech_runtime"
ORCA_DEBUG=$SR_DEBUG
export ORCA_DEBUG

ss_mark
kp_start "$program" "$chime"
MAIN_WINDOW=$(kp_wait_main)
export MAIN_WINDOW KP_PID
/usr/bin/python3 "$(dirname "$0")/orca_check.py" || {
    kp_show_log
    cp "$ORCA_DEBUG" "${KACHIRIN_ORCA_KEEP:-/dev/null}" 2>/dev/null || true
    exit 1
}
ss_heard || fail "nothing was heard from speech-dispatcher: Orca's speech did not reach the sound server"
kill -0 "$SR_PID" 2>/dev/null || fail "Orca ended during the test"
kp_alive || { kp_show_log; fail "the program ended during the test"; }
