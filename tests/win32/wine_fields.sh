#!/usr/bin/env bash
# The preset fields of the Windows program under Wine, as a user meets them:
# the names a screen reader gets for all nine, letters typed into a field
# (refused there, never taken as access keys), and the spin buttons clicked
# with the mouse, the upper one up, the lower one down.
#   wine_fields.sh PROGRAM READER
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2
# The names from the program's own words: each preset's name, a space, the unit.
mapfile -t presets < <(kw_words kPresetNames)
mapfile -t units < <(kw_words kUnitNames)
if [ "${#presets[@]}" -ne 3 ] || [ "${#units[@]}" -ne 3 ]; then fail "no preset or unit names in $KW_TEXTS"; fi
kw_open "$program" "$reader"

state=$(kw_state)
for field in 1 2 3 4 5 6 7 8 9; do
    expected="SpinEdit$field.name=${presets[$(((field - 1) / 3))]} ${units[$(((field - 1) % 3))]}"
    grep -qxF "$expected" <<<"$state" || { grep '\.name=' <<<"$state" >&2; fail "not $expected"; }
done
echo "ok: the nine fields named by row and unit"

# Letters typed into a field: refused, and no command runs. Preset 1 at
# 0:00:05 and preset 3 at 0:00:03, so that CLEAR, START and RESET would show.
main=$(kw_x_main) || fail "no X window for the main window"
xs_activate "$main" "the main window"
kw_wait 10 focus "REPEAT (&P)"
for _ in 1 2 3 4 5 6 7 8; do xs_keys Tab; done
kw_wait 10 focus SpinEdit3
xs_type 5
kw_wait 10 SpinEdit3 5
for _ in 1 2 3 4 5 6; do xs_keys Tab; done
kw_wait 10 focus SpinEdit9
xs_type 3
kw_wait 10 SpinEdit9 3
xs_type "csrpCSRP"
# A digit after the letters: once it is in, every letter before it has been taken.
xs_type 1
kw_wait 10 SpinEdit9 31
state=$(kw_state)
for expected in SpinEdit3=5 SpinEdit9=31 Button1=shown Button2=hidden CheckBox1=0 Label7=00 focus=SpinEdit9; do
    grep -qxF "$expected" <<<"$state" || { echo "$state" >&2; fail "after letters typed into a field, not $expected"; }
done
echo "ok: letters typed into a field were refused and ran no command"

# The spin buttons, clicked as a hand clicks: the pointer onto the button first.
# click_spin FIELD upper|lower
click_spin() {
    local x y w h
    IFS=, read -r x y w h <<<"$(kw_get "SpinEdit$1.spin.rect")"
    if [ -z "$h" ] || [ "$h" -le 4 ]; then fail "no spin buttons for SpinEdit$1"; fi
    case $2 in
    upper) y=$((y + h / 4)) ;;
    lower) y=$((y + h * 3 / 4)) ;;
    esac
    xdotool mousemove --sync $((x + w / 2)) "$y"
    xdotool click 1
}
click_spin 9 upper
kw_wait 10 SpinEdit9 32
click_spin 9 lower
click_spin 9 lower
kw_wait 10 SpinEdit9 30
click_spin 2 upper
kw_wait 10 SpinEdit2 1
click_spin 1 lower
kw_wait 10 SpinEdit1 0
echo "ok: the upper spin button steps up, the lower one down"

xs_close_request "$main"
kw_ended_with 0
echo "wine fields: all checks passed"
