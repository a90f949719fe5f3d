# shellcheck shell=bash
# The screen reader:
#   sr_start SPEECH-RUNTIME     speech-dispatcher with espeak-ng, and Orca
#   sr_spoken, sr_said TEXT     what Orca has spoken
# Part of harness.sh, which sources it.

# sr_start SPEECH-RUNTIME: speech-dispatcher with espeak-ng, playing into the
# sound server whose runtime folder that is (ss_start's), and Orca in a home
# of its own (defaults, desktop keyboard layout, no tutorial hints), on the
# accessibility bus of the current session bus, switched on before. What Orca
# speaks is in its debug output, $SR_DEBUG (sr_spoken); SR_PID is Orca's
# process. Orca 48 waits for
# speech-dispatcher at each key: without a sound server to play into, it
# stalls the keyboard.
sr_start() {
    local speech_runtime=$1
    need orca speech-dispatcher /usr/bin/python3
    [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] ||
        fail "speech-dispatcher's espeak-ng module is missing (Debian package speech-dispatcher-espeak-ng)"
    local launcher
    launcher=$(dirname "${BASH_SOURCE[0]}")/../a11y/orca_launch.py
    [ -f "$launcher" ] || fail "no $launcher"
    local speechd=$XS_TMP/speechd
    mkdir -p "$speechd/conf" "$speechd/log"
    cp -r /etc/speech-dispatcher/. "$speechd/conf/"
    printf '%s\n' 'DefaultModule espeak-ng' 'AudioOutputMethod "pulse"' >>"$speechd/conf/speechd.conf"
    XDG_RUNTIME_DIR=$speech_runtime speech-dispatcher -s -t 0 -C "$speechd/conf" -L "$speechd/log" \
        >"$speechd/out.log" 2>&1 &
    xs_track $!
    wait_until 30 test -S "$speech_runtime/speech-dispatcher/speechd.sock" ||
        { cat "$speechd/out.log" >&2; fail "speech-dispatcher did not start"; }
    local home=$XS_TMP/orca-home
    local prefs=$home/.local/share/orca
    mkdir -p "$prefs" "$home/.config" "$home/.cache"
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
    SR_DEBUG=$XS_TMP/orca-debug.out
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
        XDG_RUNTIME_DIR=$speech_runtime GSETTINGS_BACKEND=memory \
        /usr/bin/python3 "$launcher" -u "$prefs" --debug-file "$SR_DEBUG" >"$XS_TMP/orca.log" 2>&1 &
    SR_PID=$!
    xs_track "$SR_PID"
    wait_until 90 sr_said 'Screen reader on.' ||
        { tail -n 40 "$XS_TMP/orca.log" >&2; fail "Orca did not say it is on"; }
}
# sr_spoken: what Orca has spoken so far, an utterance a line.
sr_spoken() { perl -ne "print \"\$1\\n\" if /SPEECH OUTPUT: '(.*?)' ?[{\\[]/" "$SR_DEBUG" 2>/dev/null; }
# sr_said TEXT [FROM]: true once Orca has spoken TEXT, in its utterance FROM
# (counted from 1) or later.
sr_said() { sr_spoken | tail -n "+${2:-1}" | grep -Fqx -- "$1"; }
