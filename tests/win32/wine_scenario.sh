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
kw_open "$program" "$reader"
main=$(kw_x_main) || fail "no X window for the main window"
kw_first_keys
ks_run kw_scenario_read "$main"
echo "wine keyboard scenario: all steps passed"
