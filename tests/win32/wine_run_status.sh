#!/usr/bin/env bash
# wine_run.sh, which ctest runs every Windows program of the build through:
# a Windows program's exit status comes back as it is, 0 and not 0; anything
# else is refused with a failing status and a message, since Wine would start
# a Linux program apart and end with 0 whatever the program did.
#   wine_run_status.sh WINE-RUN READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
wine_run=$1 reader=$2
[ -f "$reader" ] || fail "no reader at $reader"
unset DISPLAY WAYLAND_DISPLAY
# Not Windows programs: a Linux one that fails, a script, an MZ header with
# no PE signature behind it, and no file at all.
printf '#!/bin/sh\nexit 3\n' >"$XS_TMP/script.sh"
chmod +x "$XS_TMP/script.sh"
{ printf 'MZ'; head -c 200 /dev/zero; } >"$XS_TMP/stub.exe"
# WHAT|EXPECTED STATUS|COMMAND...
cases=(
    "a Linux program|126|$(command -v false)"
    "a Linux program that succeeds|126|$(command -v true)"
    "a script|126|$XS_TMP/script.sh"
    "an MZ header alone|126|$XS_TMP/stub.exe"
    "no file|126|$XS_TMP/none.exe"
    "the reader, used wrongly|2|$reader nonsense"
    "the reader, used rightly|0|$reader text NoSuchClass"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what expected command <<<"$row"
    read -ra command <<<"$command"
    rc=0
    "$wine_run" "${command[@]}" >"$XS_TMP/out.txt" 2>"$XS_TMP/err.txt" || rc=$?
    [ "$rc" -eq "$expected" ] || { cat "$XS_TMP/err.txt" >&2; fail "$what: exit status $rc, not $expected"; }
    if [ "$expected" -eq 126 ]; then
        grep -q "is not a Windows program" "$XS_TMP/err.txt" || { cat "$XS_TMP/err.txt" >&2; fail "$what: refused without saying why"; }
    fi
    echo "ok: $what: $rc"
done
