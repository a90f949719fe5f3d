#!/usr/bin/env bash
# The one keyboard scenario (tests/harness/keyboard_scenario.txt) with the
# Windows program under Xvfb, openbox and Wine, read through our reader; the
# Linux program runs the same table (tests/e2e/keyboard_scenario.sh).
#   wine_scenario.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
[ -f "$program" ] || fail "no program at $program"
[ -f "$reader" ] || fail "no reader at $reader"
xs_start 1280x800 openbox
cd "$XS_TMP" || fail "no $XS_TMP"
kw_start "$program" "$reader"
main=$(kw_x_main) || fail "no X window for the main window"
kw_first_keys
ks_run kw_scenario_read "$main"
echo "wine keyboard scenario: all steps passed"
