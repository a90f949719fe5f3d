# shellcheck shell=bash
# Driving the real program:
#   kp_open, kp_title, kp_start, kp_alive, kp_show_log, kp_stop, kp_wait_main
#   kp_tabs FIELD, kp_type_presets FIELD=VALUE..., kp_start_preset1 SECONDS
#   kp_audio_nonsilent, kp_left MAIN (the seconds the title line shows)
#   tray_words_counting WORDS MARK LEFT, tray_words_stopped LEFT   the tray's words
# Part of harness.sh, which sources it.

# The real program runs in a folder of its own with a home of its own, the
# chime found in the working folder and SDL's disk driver recording what is
# played (with KP_SOUND=server, SDL finds the sound server itself).

# kp_open PROGRAM CHIME [ARTIFACT-DIR]: the opening of a test of the real
# program, after its arguments: sets program, chime and artifacts, fails when
# the program is not built, and makes the artifact folder.
kp_open() {
    program=$1 chime=${2:-} artifacts=${3:-}
    [ -x "$program" ] || fail "the program '$program' is not built"
    [ -z "$chime" ] || [ -f "$chime" ] || fail "no chime at '$chime'"
    [ -z "$artifacts" ] || mkdir -p "$artifacts"
}

# kp_title: the title the build gives the program (CMake sets it from project()
# and ctest passes it on).
kp_title() {
    [ -n "${KACHIRIN_TITLE:-}" ] || fail "KACHIRIN_TITLE is not set: run this test through ctest"
    echo "$KACHIRIN_TITLE"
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
        cd "$run/work" || exit 1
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

# kp_stop: SIGTERM to the program, and its end waited for.
kp_stop() {
    kill "$KP_PID" 2>/dev/null || true
    wait "$KP_PID" 2>/dev/null || true
}

# kp_wait_main: the id of the main window once it is mapped and has the focus.
kp_wait_main() {
    local id
    id=$(xs_find_window 60 '^Kachirin Ver\.[0-9.]*$') || { kp_show_log; fail "the main window did not appear"; }
    # openbox focuses a new window itself; ask once more should it not have.
    wait_until 10 xs_focused_is "$id" || xs_activate "$id" "the main window"
    echo "$id"
}

# kp_tabs FIELD: the Tab presses from the main window's first focus, the
# REPEAT box, to FIELD, a preset's number and h, m or s ("1s": preset 1's
# seconds), as tab_order.txt lists the window's Tab chain.
KP_TAB_ORDER=$(dirname "${BASH_SOURCE[0]}")/tab_order.txt
kp_tabs() {
    awk -v field="$1" '!/^#/ { if ($2 == field) { print n; found = 1; exit } n++ } END { exit !found }' \
        "$KP_TAB_ORDER" || fail "kp_tabs: no field '$1' in $KP_TAB_ORDER"
}

# kp_type_presets FIELD=VALUE...: from the first focus (the REPEAT box), Tab
# on to each field in turn (in Tab order) and type VALUE over its text.
kp_type_presets() {
    local at=0 pair field to tabs
    for pair in "$@"; do
        field=${pair%%=*}
        to=$(kp_tabs "$field")
        [ "$to" -gt "$at" ] || fail "kp_type_presets: $field comes before the field typed last"
        tabs=()
        while [ "$at" -lt "$to" ]; do
            tabs+=(Tab)
            at=$((at + 1))
        done
        xs_keys "${tabs[@]}" ctrl+a
        xs_type "${pair#*=}"
    done
}

# kp_start_preset1 SECONDS: preset 1's seconds set from the first focus, START (Alt+S).
kp_start_preset1() {
    kp_type_presets "1s=$1"
    xs_keys alt+s
}

# kp_left MAIN: the seconds left as the title line shows them.
kp_left() {
    local h m sec
    IFS=: read -r h m sec <<<"$(xs_prop "$1" _NET_WM_ICON_NAME | sed -n 's/^\([0-9]*:[0-9]*:[0-9]*\).*/\1/p')"
    [ -n "$sec" ] || return 1
    echo $((10#$h * 3600 + 10#$m * 60 + 10#$sec))
}

# tray_words_counting WORDS MARK LEFT: WORDS are the tray's words while preset
# MARK (①, ② or ③) counts with LEFT seconds left: the whole minutes left,
# rounded up, and the time of day it ends, a second or two from now + LEFT.
tray_words_counting() {
    local words=$1 mark=$2 left=$3 minutes amount now at day
    minutes=$(((left + 59) / 60))
    if [ "$left" -lt 60 ]; then
        amount=1分未満
    elif [ "$minutes" -lt 60 ]; then
        amount=${minutes}分
    elif [ $((minutes % 60)) -eq 0 ]; then
        amount=$((minutes / 60))時間
    else
        amount="$((minutes / 60))時間 $((minutes % 60))分"
    fi
    now=$(date +%s)
    for at in $((now + left - 2)) $((now + left - 1)) $((now + left)) $((now + left + 1)); do
        day=
        [ "$(date -d "@$at" +%F)" = "$(date -d "@$now" +%F)" ] || day="明日 "
        [ "$words" = "設定$mark 残り $amount (${day}$(date -d "@$at" +%-H:%M:%S) 終了予定)" ] && return 0
    done
    return 1
}
# tray_words_stopped LEFT: the tray's words while stopped with LEFT seconds left.
tray_words_stopped() {
    printf '停止中 残り %d時間 %02d分 %02d秒\n' $(($1 / 3600)) $(($1 / 60 % 60)) $(($1 % 60))
}

# kp_audio_nonsilent: true once the recorded audio holds samples other than silence.
# SDL's disk driver writes signed samples, so silence is all zero bytes.
kp_audio_nonsilent() {
    [ -s "$KP_AUDIO" ] || return 1
    [ "$(tr -d '\000' <"$KP_AUDIO" | wc -c)" -gt 1000 ]
}
