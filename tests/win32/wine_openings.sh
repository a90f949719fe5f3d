#!/usr/bin/env bash
# Each test of the Windows program handed a file the build did not make
# stops at its opening, with a failing status and a message naming the file,
# before it starts anything: it never skips into green, nor waits for a
# window that cannot come.
#   wine_openings.sh
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
here=$(cd "$(dirname "$0")" && pwd)
there=$XS_TMP/there.exe missing=$XS_TMP/missing.exe
: >"$there"
mkdir -p "$XS_TMP/artifacts"
# SCRIPT ARGUMENTS: F a file it is handed, D a folder it makes.
cases=(
    "wine_e2e.sh F F D"
    "wine_fields.sh F F"
    "wine_scenario.sh F F"
    "wine_notice.sh F F"
    "wine_tray.sh F F"
    "wine_two_copies.sh F F"
    "wine_dpi.sh F F D"
    "wine_uia.sh F F F"
    "wine_chime.sh F F F"
    "wine_installer.sh F F F F"
    "wine_no_display.sh F"
)
for row in "${cases[@]}"; do
    read -ra kinds <<<"$row"
    script=${kinds[0]}
    kinds=("${kinds[@]:1}")
    for gone in "${!kinds[@]}"; do
        [ "${kinds[$gone]}" = F ] || continue
        args=()
        for i in "${!kinds[@]}"; do
            case ${kinds[$i]} in
            D) args+=("$XS_TMP/artifacts") ;;
            F) if [ "$i" -eq "$gone" ]; then args+=("$missing"); else args+=("$there"); fi ;;
            esac
        done
        rc=0
        KACHIRIN_TITLE="Kachirin Ver.test" timeout 60 "$here/$script" "${args[@]}" \
            >"$XS_TMP/out.txt" 2>"$XS_TMP/err.txt" || rc=$?
        what="$script without its argument $((gone + 1))"
        [ "$rc" -ne 0 ] || fail "$what: ended with 0"
        [ "$rc" -ne 124 ] || fail "$what: still running after 60 s"
        grep -qF "no file at '$missing'" "$XS_TMP/err.txt" ||
            { cat "$XS_TMP/out.txt" "$XS_TMP/err.txt" >&2; fail "$what: no message naming the file (status $rc)"; }
        ! grep -q '^ok:' "$XS_TMP/out.txt" || { cat "$XS_TMP/out.txt" >&2; fail "$what: a check ran"; }
    done
    echo "ok: $script stops at its opening for each file it lacks"
done
