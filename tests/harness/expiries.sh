# shellcheck shell=bash
# The expiries of a running countdown (REPEAT on, 設定① alone):
#   kp_watch_expiries, kp_expiries, kp_more_expiries_than
#   kp_between_expiries, kp_next_expiry   a set-up between two expiries
#   kp_showings_in_place, kp_close_notice, kp_close_to_main, kp_place, kp_near
# Part of harness.sh, which sources it.

# With REPEAT on and 設定① alone at a few seconds (under 10), each expiry
# loads the preset again, and the title goes from "0:00:01①" to the whole
# preset ("0:00:04①") in that one tick: counting those tells a test that an
# expiry came after what it set up.

# kp_watch_expiries MAIN SECONDS: counts them from now on (kp_expiries).
kp_watch_expiries() {
    KP_PRESET=$2 KP_EXPIRY_SPY=$XS_TMP/expiries.txt
    xs_spy "$1" "$KP_EXPIRY_SPY" _NET_WM_ICON_NAME
}
kp_expiries() { grep -c "= \"0:00:0${KP_PRESET}①" "$KP_EXPIRY_SPY" || true; }
kp_more_expiries_than() { [ "$(kp_expiries)" -gt "$1" ]; }

# kp_between_expiries SETUP CHECK WHAT [NOTICE]: runs SETUP and waits until
# CHECK holds with no expiry in between. An expiry that comes during it may
# undo it: then it is done again just after the next expiry (once the notice
# that one brings is up), so that it has the whole period to itself. SETUP
# returns false when a step of it did not take (XS_FOCUS_WHY says why); with
# no expiry in between, that is the failure. NOTICE is described on failure.
# KP_BEFORE is the count of expiries then.
kp_check_or_expiry() { "$1" || kp_more_expiries_than "$KP_BEFORE"; }
kp_between_expiries() {
    local setup=$1 check=$2 what=$3 notice=${4:-} tries=0 took
    while :; do
        if [ "$tries" -gt 0 ]; then
            KP_BEFORE=$(kp_expiries)
            wait_until 60 kp_more_expiries_than "$KP_BEFORE" ||
                fail "$what: no expiry came ($(tail -n3 "$KP_EXPIRY_SPY" | tr '\n' ' '))"
            [ -z "$notice" ] || wait_until 20 xs_is_mapped "$notice" ||
                fail "$what: the expiry did not show the notice ($(xs_describe "$notice"))"
        fi
        KP_BEFORE=$(kp_expiries) XS_FOCUS_WHY=
        took=0
        $setup || took=$?
        if [ "$took" -eq 0 ] && wait_until 20 kp_check_or_expiry "$check" &&
            [ "$(kp_expiries)" = "$KP_BEFORE" ] && "$check"; then
            return 0
        fi
        [ "$(kp_expiries)" != "$KP_BEFORE" ] ||
            fail "$what: the set-up did not take (${XS_FOCUS_WHY:-$check false}${notice:+; notice: $(xs_describe "$notice")})"
        echo "($what: an expiry came during the set-up; again after the next.${notice:+ $(xs_describe "$notice")})"
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "$what: an expiry came during every set-up (the last: ${XS_FOCUS_WHY:-$check false})"
    done
}

# kp_next_expiry SETUP CHECK WHAT [NOTICE]: kp_between_expiries, then the
# next expiry waited for.
kp_next_expiry() {
    kp_between_expiries "$@"
    wait_until 60 kp_more_expiries_than "$KP_BEFORE" ||
        fail "$3: no expiry came ($(tail -n3 "$KP_EXPIRY_SPY" | tr '\n' ' '))"
}

# kp_place NOTICE: "x y" of the notice's frame, title bar included.
kp_place() {
    local x y
    read -r x y _ <<<"$(xs_frame "$1")"
    echo "$x $y"
}

# kp_asked_place WINDOW: the place its program asks the window manager for at
# mapping (WM_NORMAL_HINTS), and where its client area is: for a failure, to
# tell the program's part from the window manager's.
kp_asked_place() {
    local asked
    asked=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null | sed -n \
        -e 's/^[[:space:]]*\(user\|program\) specified location: \(.*\)/\2 (\1-specified)/p' \
        -e 's/^[[:space:]]*window gravity: \(.*\)/gravity \1/p' | tr '\n' ' ')
    echo "asked for ${asked:-no place }at mapping, client area at $(xs_geometry "$1")"
}

# kp_showings_in_place NOTICE MAIN SHOWINGS: from an open notice with the
# focus, SHOWINGS times: Space closes it, the user is back in the main window,
# and the next expiry shows it, with the focus (the program is the active
# one), with its frame within 1 px of where it stood before. KP_PLACES lists
# the places.
kp_showings_in_place() {
    local notice=$1 main=$2 showings=$3 first place n
    first=$(kp_place "$notice")
    local places=("$first")
    KP_NOTICE=$notice KP_MAIN=$main
    for ((n = 1; n <= showings; n++)); do
        kp_next_expiry kp_close_to_main kp_closed_main_focused "showing $((n + 1))" "$notice"
        wait_until 20 xs_seen "$notice" || fail "showing $((n + 1)): the notice is not seen ($(xs_describe "$notice"))"
        wait_until 20 xs_focused_is "$notice" ||
            fail "showing $((n + 1)): the notice did not take the focus from the main window (focus: $(xdotool getwindowfocus))"
        # Where the window manager put it once it is up.
        sleep 0.3
        place=$(kp_place "$notice")
        places+=("$place")
        kp_near "$place" "$first" ||
            fail "showing $((n + 1)): the notice at $place, not at $first as before" \
                "(places: $(printf "(%s) " "${places[@]}"); $(kp_asked_place "$notice"))"
    done
    # shellcheck disable=SC2034 # for the test to print
    KP_PLACES=$(printf "(%s) " "${places[@]}")
}
# kp_close_notice: Space on the notice, if open, with the focus: OK. False
# when a step did not take (XS_FOCUS_WHY says which).
kp_close_notice() {
    xs_is_mapped "$KP_NOTICE" || return 0
    xs_try_activate "$KP_NOTICE" || { XS_FOCUS_WHY="the notice (for OK): $XS_FOCUS_WHY"; return 1; }
    xs_keys space
    wait_until 20 xs_is_unmapped "$KP_NOTICE" ||
        { XS_FOCUS_WHY="Space did not press OK on the notice ($(xs_focus_report "$KP_NOTICE"))"; return 1; }
}
# kp_close_to_main: kp_close_notice, then the main window activated should the
# window manager not give it back. False as kp_close_notice.
kp_close_to_main() {
    kp_close_notice || return 1
    wait_until 1 xs_focused_is "$KP_MAIN" && return 0
    xs_try_activate "$KP_MAIN" || { XS_FOCUS_WHY="the main window: $XS_FOCUS_WHY"; return 1; }
}
kp_closed_main_focused() { xs_is_unmapped "$KP_NOTICE" && xs_focused_is "$KP_MAIN"; }

# kp_near "X Y" "X Y": within 1 px of each other.
kp_near() {
    local ax ay bx by
    read -r ax ay <<<"$1"
    read -r bx by <<<"$2"
    [ $((ax - bx)) -le 1 ] && [ $((bx - ax)) -le 1 ] && [ $((ay - by)) -le 1 ] && [ $((by - ay)) -le 1 ]
}
