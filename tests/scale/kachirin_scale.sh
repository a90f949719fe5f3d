#!/usr/bin/env bash
# The two windows at the screen densities of QT_SCALE_FACTOR 1, 1.5 and 2:
# a screenshot of each into ARTIFACT-DIR, their client areas growing in
# proportion to the factor, and a window icon large enough for 2x.
#   kachirin_scale.sh PROGRAM CHIME ARTIFACT-DIR
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$@"

# near ACTUAL BASE FACTOR: ACTUAL is BASE x FACTOR give or take 2 pixels.
near() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { d = a - b * f; exit !(d >= -2 && d <= 2) }'; }

xs_start 1600x1000
base_main="" base_timeup=""
for factor in 1 1.5 2; do
    kp_start "$program" "$chime" QT_SCALE_FACTOR="$factor"
    main=$(kp_wait_main)
    xs_snapshot "$main" "$artifacts/scale-${factor}x-main.png"
    read -r _ _ mw mh <<<"$(xs_geometry "$main")"

    kp_start_preset1 1
    timeup=$(xs_find_window 30 '^Kachirin$') || { kp_show_log; fail "${factor}x: no time-up window"; }
    wait_until 10 xs_is_mapped "$timeup" || fail "${factor}x: time-up window not mapped"
    xs_snapshot "$timeup" "$artifacts/scale-${factor}x-timeup.png"
    xs_snapshot_frames "$artifacts/scale-${factor}x-windows.png" 16 "$main" "$timeup"
    read -r _ _ tw th <<<"$(xs_geometry "$timeup")"
    echo "${factor}x: main window ${mw}x${mh}, time-up window ${tw}x${th}"

    if [ "$factor" = 1 ]; then
        base_main="$mw $mh" base_timeup="$tw $th"
        # Icon images the window offers the task bar, largest last.
        sizes=$(xprop -id "$main" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*).*/\1/p' | sort -n | uniq)
        echo "window icon sizes: $(tr '\n' ' ' <<<"$sizes")"
        [ "$(tail -n1 <<<"$sizes")" -ge 64 ] 2>/dev/null ||
            fail "no window icon of 64 pixels or more: blurry at 2x (sizes: $(tr '\n' ' ' <<<"$sizes"))"
    else
        read -r bw bh <<<"$base_main"
        { near "$mw" "$bw" "$factor" && near "$mh" "$bh" "$factor"; } ||
            fail "${factor}x: main window ${mw}x${mh} is not ${bw}x${bh} scaled by $factor"
        read -r bw bh <<<"$base_timeup"
        { near "$tw" "$bw" "$factor" && near "$th" "$bh" "$factor"; } ||
            fail "${factor}x: time-up window ${tw}x${th} is not ${bw}x${bh} scaled by $factor"
    fi
    kp_stop
done
echo "scale: screenshots in $artifacts, all checks passed"
