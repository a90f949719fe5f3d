# shellcheck shell=bash
# Starts the real program inside an X session of xsession.sh, in a folder of
# its own with a home of its own, the chime found in the working folder and
# SDL's disk driver recording what is played (with KP_SOUND=server, SDL finds
# the sound server itself: see sound_server.sh).

# kp_open PROGRAM CHIME [ARTIFACT-DIR]: the opening of a test of the real
# program, after its arguments: sets program, chime and artifacts, fails when
# the program is not built, and makes the artifact folder.
kp_open() {
    program=$1 chime=$2 artifacts=${3:-}
    [ -x "$program" ] || fail "the program '$program' is not built"
    [ -z "$artifacts" ] || mkdir -p "$artifacts"
}

# kp_start PROGRAM CHIME [VAR=VALUE...]: starts it with CHIME (none when "") as
# Chime.wav in its working folder and the variables given last; sets KP_PID,
# KP_AUDIO (the recording of what it plays, with the disk driver) and KP_LOG.
# It runs on xcb unless KP_PLATFORM says otherwise: a platform name, or "" to
# leave the choice to the program (QT_QPA_PLATFORM unset).
kp_start() {
    local program=$1 chime=$2
    shift 2
    local run=$XS_TMP/run.$RANDOM
    mkdir -p "$run/work" "$run/home" "$run/runtime"
    chmod 700 "$run/runtime"
    [ -z "$chime" ] || cp "$chime" "$run/work/Chime.wav"
    KP_AUDIO=$run/audio.raw
    KP_LOG=$run/program.log
    local audio=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$KP_AUDIO")
    [ "${KP_SOUND:-disk}" = disk ] || audio=()
    local platform=(QT_QPA_PLATFORM="${KP_PLATFORM-xcb}")
    [ -n "${KP_PLATFORM-xcb}" ] || platform=()
    (
        cd "$run/work"
        exec env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
            -u QT_ENABLE_HIGHDPI_SCALING -u SESSION_MANAGER -u SDL_AUDIODRIVER -u SDL_DISKAUDIOFILE \
            HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
            XDG_CACHE_HOME="$run/home/.cache" XDG_RUNTIME_DIR="$run/runtime" \
            "${platform[@]}" "${audio[@]}" \
            "$@" "$program"
    ) >"$KP_LOG" 2>&1 &
    KP_PID=$!
    xs_track "$KP_PID"
}

kp_alive() { kill -0 "$KP_PID" 2>/dev/null; }

kp_show_log() {
    echo "--- program output" >&2
    cat "$KP_LOG" >&2 || true
}

# kp_wait_main: the id of the main window once it is mapped and has the focus.
kp_wait_main() {
    local id
    id=$(xs_find_window 60 '^Kachirin Ver\.[0-9.]*$') || { kp_show_log; fail "the main window did not appear"; }
    # openbox focuses a new window itself; ask once more should it not have.
    if ! wait_until 10 xs_focused_is "$id"; then
        xdotool windowactivate "$id" 2>/dev/null || true
        wait_until 20 xs_focused_is "$id" || fail "the main window did not get the keyboard focus"
    fi
    echo "$id"
}

# kp_start_preset1 SECONDS: from the first focus (the REPEAT box), Tab to the
# seconds field of preset 1, type the number over its selected text, Alt+S.
kp_start_preset1() {
    # REPEAT -> START -> RESET -> CLEAR -> group box -> 設定① -> hours -> minutes -> seconds
    xs_keys Tab Tab Tab Tab Tab Tab Tab Tab
    xs_keys ctrl+a
    xdotool type --delay 80 "$1"
    xs_keys alt+s
}

# kp_audio_nonsilent: true once the recorded audio holds samples other than silence.
# SDL's disk driver writes signed samples, so silence is all zero bytes.
kp_audio_nonsilent() {
    [ -s "$KP_AUDIO" ] || return 1
    [ "$(tr -d '\000' <"$KP_AUDIO" | wc -c)" -gt 1000 ]
}
