#!/usr/bin/env bash
# The one keyboard scenario (tests/harness/keyboard_scenario.txt) with the
# Linux program under Xvfb and openbox, read through the accessibility bus
# (tests/harness/scenario_read.py) and the title from the X property the
# task list shows; the Windows program runs the same table
# (tests/win32/wine_scenario.sh).
#   keyboard_scenario.sh PROGRAM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" ""
title=$(kp_title)
/usr/bin/python3 -c 'import pyatspi' || fail "no pyatspi for /usr/bin/python3 (Debian package python3-pyatspi)"
xs_start 1280x800 openbox
a11y_start
kp_start "$program" ""
main=$(kp_wait_main)
read_program() {
    /usr/bin/python3 "$XS_HARNESS/scenario_read.py" "$title"
    echo "title=$(xs_prop "$main" _NET_WM_ICON_NAME)"
}
ks_run read_program "$main"
kp_alive || { kp_show_log; fail "the program ended during the scenario"; }
echo "keyboard scenario: all steps passed"
