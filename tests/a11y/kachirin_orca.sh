#!/usr/bin/env bash
# The program as a blind user meets it: Orca, Debian's screen reader, with a
# settings folder of its own, speaking through speech-dispatcher and espeak-ng
# into a private sound server, the accessibility bus switched on before the
# program starts. What Orca speaks is read from its debug output
# (orca_check.py drives the keyboard and compares).
#   kachirin_orca.sh PROGRAM CHIME
# shellcheck source=../harness/harness.sh
. "$(dirname "$0")/../harness/harness.sh"
kp_open "$1" "$2"
KACHIRIN_TITLE=$(kp_title)
export KACHIRIN_TITLE

need orca speech-dispatcher xkbcomp
[ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
    fail "speech-dispatcher's espeak-ng module is missing (Debian package speech-dispatcher-espeak-ng)"
/usr/bin/python3 -c 'import pyatspi, speechd' || fail "no pyatspi or speechd for /usr/bin/python3"

xs_start 1280x800
# The sound server first: speech-dispatcher plays into it (pulse), and it
# keeps its own session bus.
ss_start
speech_runtime=$XDG_RUNTIME_DIR
a11y_start

# speech-dispatcher with the system's settings but the espeak-ng module and
# the pulse output named, its socket and logs in the private runtime folder.
speechd=$XS_TMP/speechd
mkdir -p "$speechd/conf" "$speechd/log"
cp -r /etc/speech-dispatcher/. "$speechd/conf/"
printf '%s\n' 'DefaultModule espeak-ng' 'AudioOutputMethod "pulse"' >>"$speechd/conf/speechd.conf"
XDG_RUNTIME_DIR=$speech_runtime speech-dispatcher -s -t 0 -C "$speechd/conf" -L "$speechd/log" \
    >"$speechd/out.log" 2>&1 &
xs_track $!
socket=$speech_runtime/speech-dispatcher/speechd.sock
wait_until 30 test -S "$socket" || { cat "$speechd/out.log" >&2; fail "speech-dispatcher did not start"; }

# Orca with its settings in a home of its own (defaults, desktop keyboard
# layout, tutorial hints off so that what it says is only what it presents).
orca_home=$XS_TMP/orca-home
prefs=$orca_home/.local/share/orca
mkdir -p "$prefs" "$orca_home/.config" "$orca_home/.cache"
cat >"$prefs/user-settings.conf" <<'JSON'
{
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "enableTutorialMessages": false,
        "enableBraille": false,
        "profile": ["Default", "default"],
        "activeProfile": ["Default", "default"],
        "startingProfile": ["Default", "default"]
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {}
}
JSON
ORCA_DEBUG=$XS_TMP/orca-debug.out
export ORCA_DEBUG
HOME=$orca_home XDG_CONFIG_HOME=$orca_home/.config XDG_DATA_HOME=$orca_home/.local/share \
    XDG_CACHE_HOME=$orca_home/.cache XDG_RUNTIME_DIR=$speech_runtime GSETTINGS_BACKEND=memory \
    /usr/bin/python3 "$(dirname "$0")/orca_launch.py" -u "$prefs" --debug-file "$ORCA_DEBUG" \
    >"$XS_TMP/orca.log" 2>&1 &
ORCA_PID=$!
xs_track "$ORCA_PID"
orca_ready() { grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_DEBUG"; }
wait_until 90 orca_ready || { tail -n 40 "$XS_TMP/orca.log" "$ORCA_DEBUG" >&2; fail "Orca did not say it is on"; }

ss_mark
kp_start "$program" "$chime"
MAIN_WINDOW=$(kp_wait_main)
export MAIN_WINDOW KP_PID
/usr/bin/python3 "$(dirname "$0")/orca_check.py" || {
    kp_show_log
    cp "$ORCA_DEBUG" "${KACHIRIN_ORCA_KEEP:-/dev/null}" 2>/dev/null || true
    exit 1
}
ss_heard || fail "nothing was heard from speech-dispatcher: Orca's speech did not reach the sound server"
kill -0 "$ORCA_PID" 2>/dev/null || fail "Orca ended during the test"
kp_alive || { kp_show_log; fail "the program ended during the test"; }
