#!/usr/bin/env bash
# The Windows program where no window can be built (Wine with no display):
# it ends at once with exit code 1, saying why.
#   wine_no_display.sh PROGRAM
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1
kw_need "$program"
unset DISPLAY WAYLAND_DISPLAY
wine_session_begin
rc=0
timeout 60 "$WINELOADER" "$program" </dev/null >"$XS_TMP/out.txt" 2>"$XS_TMP/err.txt" || rc=$?
[ "$rc" -eq 1 ] || { cat "$XS_TMP/err.txt" >&2; fail "exit code $rc, not 1"; }
grep -q '^kachirin: the windows could not be built: ' "$XS_TMP/err.txt" ||
    { cat "$XS_TMP/err.txt" >&2; fail "no message that says why"; }
echo "ok: exit code 1: $(grep '^kachirin:' "$XS_TMP/err.txt")"
