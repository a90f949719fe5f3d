#!/usr/bin/env bash
# With no display to open, the program ends with exit code 1 and says why on
# standard error, instead of aborting.
set -u
program=$1
[ -x "$program" ] || { echo "FAIL: the program '$program' is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
err=$work/stderr
mkdir -m 700 "$work/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" \
    timeout 20 "$program" 2>"$err" </dev/null
status=$?
if [ "$status" -ne 1 ]; then
    echo "exit status $status, expected 1" >&2
    cat "$err" >&2
    exit 1
fi
if ! grep -q '^kachirin: the windows could not be built: ' "$err"; then
    echo "no message on standard error:" >&2
    cat "$err" >&2
    exit 1
fi
echo "exit 1 with: $(grep '^kachirin:' "$err")"
