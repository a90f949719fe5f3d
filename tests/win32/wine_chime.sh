#!/usr/bin/env bash
# The chime of the Windows program heard at a private PipeWire server,
# through Wine's PulseAudio driver, at each expiry, each sound told by its
# pitch: the Chime.wav beside the program, the one in the working folder
# before it, then the built-in chime when the file found first is a bad one,
# and when there is none at all.
#   wine_chime.sh PROGRAM READER CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
# shellcheck source=../harness/wine.sh
. "$(dirname "$0")/../harness/wine.sh"
program=$1 reader=$2 chime=$3
kw_need "$program" "$reader" "$chime"
xs_start 1024x768 openbox
ss_start
echo "ok: PipeWire session up, playing into $(ss_sink)"

# Which sound is heard, told by its pitch: test tones of 500 Hz beside the
# program and 1250 Hz in the working folder; the built-in chime rings at
# 880 and 698 Hz.
tone=$(dirname "$0")/heard_tone.py
sounds=(beside=500 working=1250 "built-in=880,698.46")

# run_expiries PROGRAM FOLDER WHAT [SOUND]: the program started from FOLDER,
# preset 1 at 2 s with REPEAT; two expiries, each heard (and told to be
# SOUND, when given); then closed.
run_expiries() {
    local exe=$1 folder=$2 what=$3 sound=${4:-} expiry main offset heard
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
        offset=$(stat -c %s "$SS_RECORDING")
        kw_wait 10 notice.visible 1
        wait_until 10 ss_heard || fail "expiry $expiry not heard ($what)"
        if [ -n "$sound" ]; then
            # A good part of a second of it, enough to tell the pitch.
            wait_until 10 ss_heard_plenty || fail "expiry $expiry: hardly anything heard ($what)"
            heard=$("$tone" "$SS_RECORDING" "$offset" "${sounds[@]}")
            [ "$heard" = "$sound" ] || fail "expiry $expiry: the $heard sound heard, not the $sound one ($what)"
        fi
        # Closed by the window manager; its closing and its keys are
        # win.e2e_notice's. The next expiry's sound is told by the mark.
        xs_close_request "$(kw_x_notice)"
    done
    echo "ok: $what: two expiries heard${sound:+, the $sound sound} ($(ss_heard_bytes) bytes of sound so far)"
    # The window manager's close: an expiry may have the keyboard meanwhile.
    xs_close_request "$main"
    kw_ended_with 0
}
ss_heard_plenty() { [ $(($(ss_heard_bytes) - SS_MARK)) -gt 40000 ]; }

# The build's program has Chime.wav beside it; started from a folder without one.
mkdir -p "$XS_TMP/plain"
run_expiries "$program" "$XS_TMP/plain" "Chime.wav beside the build's program"

# A copy of the program with a Chime.wav of its own beside it: that one is
# played, not the built-in chime; one in the working folder comes first.
mkdir -p "$XS_TMP/beside" "$XS_TMP/working"
cp "$program" "$XS_TMP/beside/kachirin.exe"
"$tone" --make "$XS_TMP/beside/Chime.wav" 500
"$tone" --make "$XS_TMP/working/Chime.wav" 1250
run_expiries "$XS_TMP/beside/kachirin.exe" "$XS_TMP/plain" "Chime.wav beside the program" beside
run_expiries "$XS_TMP/beside/kachirin.exe" "$XS_TMP/working" "Chime.wav in the working folder" working

# A bad Chime.wav in the working folder, found first: the built-in chime.
for bad in truncated text; do
    mkdir -p "$XS_TMP/$bad"
    case $bad in
    truncated) head -c 60 "$chime" >"$XS_TMP/$bad/Chime.wav" ;;
    text) echo "not a sound" >"$XS_TMP/$bad/Chime.wav" ;;
    esac
    run_expiries "$XS_TMP/beside/kachirin.exe" "$XS_TMP/$bad" "a $bad Chime.wav found first" built-in
done

# No Chime.wav anywhere: the program alone in a folder of its own.
mkdir -p "$XS_TMP/alone"
cp "$program" "$XS_TMP/alone/kachirin.exe"
! compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming/[Kk]achirin/Chime.wav" >/dev/null ||
    fail "a Chime.wav in the prefix's APPDATA"
run_expiries "$XS_TMP/alone/kachirin.exe" "$XS_TMP/alone" "no Chime.wav anywhere" built-in
echo "wine chime: all checks passed"
