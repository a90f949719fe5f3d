#!/usr/bin/env bash
# The real program as a screen reader meets it: a private accessibility bus
# switched on as the desktop does it (a11y_session.sh), and pyatspi reading the
# tree and listening to the events (a11y_check.py).
#   kachirin_a11y.sh PROGRAM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" ""
KACHIRIN_TITLE=$(kp_title)
export KACHIRIN_TITLE

/usr/bin/python3 -c 'import pyatspi' || fail "no pyatspi for /usr/bin/python3 (Debian package python3-pyatspi)"

xs_start 1280x800
a11y_start
kp_start "$program" ""
kp_wait_main >/dev/null
/usr/bin/python3 "$(dirname "$0")/a11y_check.py" || { kp_show_log; exit 1; }
kp_alive || { kp_show_log; fail "the program ended during the test"; }
