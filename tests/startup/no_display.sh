#!/usr/bin/env bash
# With no display to open, the program ends with exit code 1 and says why on
# standard error, instead of aborting.
#   no_display.sh PROGRAM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1"
err=$XS_TMP/stderr
mkdir -m 700 "$XS_TMP/runtime"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$XS_TMP/runtime" \
    timeout 20 "$program" 2>"$err" </dev/null || status=$?
[ "$status" -eq 1 ] || { cat "$err" >&2; fail "exit status $status, expected 1"; }
grep -q '^kachirin: the windows could not be built: ' "$err" || { cat "$err" >&2; fail "no message on standard error"; }
echo "exit 1 with: $(grep '^kachirin:' "$err")"
