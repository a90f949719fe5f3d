#!/usr/bin/env bash
# The chime of the Windows program heard at a private PipeWire server,
# through Wine's PulseAudio driver, at each expiry: the Chime.wav beside the
# program, then the built-in chime when the file found first is a bad one,
# and when there is none at all.
#   wine_chime.sh PROGRAM READER CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2 chime=$3
for file in "$program" "$reader" "$chime"; do [ -f "$file" ] || fail "no $file"; done
xs_start 1024x768 openbox
ss_start
echo "ok: PipeWire session up, playing into $(ss_sink)"

# run_expiries PROGRAM FOLDER WHAT: the program started from FOLDER, preset 1
# at 2 s with REPEAT; two expiries, each heard; then closed.
run_expiries() {
    local exe=$1 folder=$2 what=$3 expiry main
    cd "$folder"
    kw_start "$exe" "$reader"
    main=$(kw_x_main) || fail "no main window ($what)"
    xs_activate "$main" "the main window"
    kw_wait 10 focus "REPEAT (&P)"
    for _ in 1 2 3 4 5 6 7 8; do xs_keys Tab; done
    kw_wait 10 focus SpinEdit3
    xs_type 2
    xs_keys alt+p alt+s
    for expiry in 1 2; do
        ss_mark
        kw_wait 10 notice.visible 1
        wait_until 10 ss_heard || fail "expiry $expiry not heard ($what)"
        kw_wait 10 focus "notice:OK"
        xs_keys space
        kw_wait 10 notice.visible 0
    done
    echo "ok: $what: two expiries heard ($(ss_heard_bytes) bytes of sound so far)"
    # The window manager's close: an expiry may have the keyboard meanwhile.
    xs_close_request "$main"
    kw_ended_with 0
}

# The build's program has Chime.wav beside it; started from a folder without one.
mkdir -p "$XS_TMP/plain"
run_expiries "$program" "$XS_TMP/plain" "Chime.wav beside the program"

# A bad Chime.wav in the working folder, found first: the built-in chime.
for bad in truncated text; do
    mkdir -p "$XS_TMP/$bad"
    case $bad in
    truncated) head -c 60 "$chime" >"$XS_TMP/$bad/Chime.wav" ;;
    text) echo "not a sound" >"$XS_TMP/$bad/Chime.wav" ;;
    esac
    run_expiries "$program" "$XS_TMP/$bad" "a $bad Chime.wav found first"
done

# No Chime.wav anywhere: the program alone in a folder of its own.
mkdir -p "$XS_TMP/alone"
cp "$program" "$XS_TMP/alone/kachirin.exe"
! compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming/[Kk]achirin/Chime.wav" >/dev/null ||
    fail "a Chime.wav in the prefix's APPDATA"
run_expiries "$XS_TMP/alone/kachirin.exe" "$XS_TMP/alone" "no Chime.wav anywhere"
echo "wine chime: all checks passed"
