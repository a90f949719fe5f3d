#!/usr/bin/env bash
# The Windows program at 150 % (144 DPI, Wine's LogPixels): both windows and
# the display's boxes scaled from their 96-DPI sizes, the fonts with them.
#   wine_dpi.sh PROGRAM READER ARTIFACT-DIR
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2 artifacts=$3
mkdir -p "$artifacts"
key='HKCU\Control Panel\Desktop'
# The prefix is every Wine test's: its density goes back when this one ends.
dpi_back() { "$WINELOADER" reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true; }
dpi_set() {
    local rc=0
    wine_need_prefix
    "$WINELOADER" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >"$XS_TMP/reg.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || {
        cat "$XS_TMP/reg.log" >&2
        wine_prefix_log
        fail "LogPixels not set: reg ended with $rc"
    }
    trap 'dpi_back; wine_prefix_down; xs_cleanup' EXIT
}
kw_open --before dpi_set "$program" "$reader"
# kw_start's session took the exit over.
trap 'dpi_back; wine_prefix_down; xs_cleanup' EXIT
main=$(kw_x_main) || fail "no X window for the main window"
read -r _ _ mw mh <<<"$(xs_geometry "$main")"
{ [ "$mw" -eq 506 ] && [ "$mh" -eq 320 ]; } || fail "main window client area ${mw}x${mh}, not 506x320 (337x213 at 150 %)"
rect=$(kw_get Label5.rect)
[ "${rect#*,*,}" = "86,54" ] || fail "display box $rect, not 86 x 54 (57 x 36 at 150 %)"
xs_activate "$main" "the main window"
for _ in 1 2 3 4 5 6 7 8; do xs_keys Tab; done
kw_wait 10 focus SpinEdit3
xs_type 1
xs_keys alt+s
kw_wait 10 notice.visible 1
notice=$(kw_x_notice)
read -r _ _ nw nh <<<"$(xs_geometry "$notice")"
{ [ "$nw" -eq 230 ] && [ "$nh" -eq 117 ]; } || fail "notice client area ${nw}x${nh}, not 230x117 (153x78 at 150 %)"
xs_snapshot root "$artifacts/wine-150-percent.png"
echo "ok: at 144 DPI the main window is ${mw}x${mh}, the display's boxes 86 x 54, the notice ${nw}x${nh}"
xs_close_request "$main"
kw_ended_with 0
