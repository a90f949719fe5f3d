# shellcheck shell=bash
# A private PipeWire session (started by sound_server, as harness.py's is),
# heard through parec:
#   ss_start, ss_server_down, ss_server_up, ss_server_run, ss_sink
#   ss_mark, ss_heard           what was heard since a mark
#   ss_streams_of PID, ss_has_stream, ss_no_stream, ss_watch_streams, ss_switches
# Part of harness.sh, which sources it.

# A private PipeWire session: a session bus, the sound server (sound_server:
# pipewire, wireplumber and pipewire-pulse) in a runtime folder of their own
# (mode 0700), and parec on the default sink's monitor recording what is
# heard. ss_server_down and ss_server_up stop and start the server alone.
# Programs reach it through the variables in SS_ENV (kp_start's
# KP_SOUND=server leaves SDL to find it).

SS_DIR=$XS_TMP/sound
SS_SERVER_PID=
SS_RECORD_PID=
SS_RECORDING=
SS_MARK=0
SS_ENV=()

ss_start() {
    need pipewire wireplumber pipewire-pulse pactl parec
    mkdir -p "$SS_DIR/runtime" "$SS_DIR/config" "$SS_DIR/state" "$SS_DIR/home"
    chmod 700 "$SS_DIR/runtime"
    export XDG_RUNTIME_DIR=$SS_DIR/runtime
    # Nothing of the user's own sound settings, nor a server of theirs.
    export XDG_CONFIG_HOME=$SS_DIR/config XDG_STATE_HOME=$SS_DIR/state
    unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_RUNTIME_DIR PIPEWIRE_REMOTE
    bus_start HOME="$SS_DIR/home"
    # shellcheck disable=SC2034 # for the tests to pass to the program
    SS_ENV=(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    ss_server_up
}

# The default sink's name (PipeWire's own null sink, "auto_null", when the
# machine has no sound card).
ss_sink() { pactl get-default-sink 2>/dev/null | grep -v '^@'; }

# ss_server_run FOLDER WHAT: sound_server in $XDG_RUNTIME_DIR, its logs in
# FOLDER, back once it has its sink (SS_RUN_PID its process); else its log,
# and the test fails with "WHAT did not start".
SS_RUN_PID=
ss_server_run() {
    local folder=$1
    mkdir -p "$folder"
    rm -f "$folder/ready"
    "$XS_HARNESS/sound_server" "$folder" >>"$folder/sound_server.log" 2>&1 &
    SS_RUN_PID=$!
    xs_track_tree "$SS_RUN_PID"
    wait_until 90 ss_server_settled "$folder" "$SS_RUN_PID" || true
    [ -s "$folder/ready" ] || { cat "$folder/sound_server.log" >&2; fail "$2 did not start"; }
}

ss_server_up() {
    ss_server_run "$SS_DIR" "the sound server"
    SS_SERVER_PID=$SS_RUN_PID
    SS_RECORDING=$SS_DIR/heard.$RANDOM.raw
    SS_MARK=0
    parec -d "$(ss_sink).monitor" --raw --format=s16le --rate=48000 --channels=1 --latency-msec=20 \
        >"$SS_RECORDING" 2>>"$SS_DIR/parec.log" &
    SS_RECORD_PID=$!
    xs_track "$SS_RECORD_PID"
    wait_until 20 ss_recording || fail "parec does not record the monitor of $(ss_sink)"
}

# ss_recording: true once parec's stream stands on the server.
ss_recording() { pactl list short source-outputs 2>/dev/null | grep -q .; }

# ss_server_settled FOLDER PID: the sound server has its sink, or has ended.
ss_server_settled() { [ -s "$1/ready" ] || ended "$2"; }

ss_server_down() {
    stop_pid "$SS_RECORD_PID"
    # It stops its servers, newest first, and takes their sockets away.
    kill "$SS_SERVER_PID" 2>/dev/null || true
    wait_until 30 ended "$SS_SERVER_PID" || fail "the sound server did not stop"
    ! pactl info >/dev/null 2>&1 || fail "the sound server is still there"
}

# What has been heard since the server last came up: bytes of the recording
# other than silence.
ss_heard_bytes() { tr -d '\000' <"$SS_RECORDING" | wc -c; }

# ss_mark, then ss_heard: true once more than a few milliseconds of sound
# have been heard since the mark.
ss_mark() { SS_MARK=$(ss_heard_bytes); }
ss_heard() { [ $(($(ss_heard_bytes) - SS_MARK)) -gt 2000 ]; }

# ss_streams_of PID: the properties of that process's playback streams, one
# "Sink Input" block each.
ss_streams_of() {
    pactl list sink-inputs 2>/dev/null | awk -v pid="$1" '
        /^Sink Input #/ { if (block != "" && mine) printf "%s", block; block = ""; mine = 0 }
        { block = block $0 "\n" }
        $0 ~ "application.process.id = \"" pid "\"" { mine = 1 }
        END { if (block != "" && mine) printf "%s", block }'
}
ss_has_stream() { [ -n "$(ss_streams_of "$1")" ]; }
ss_no_stream() { [ -z "$(ss_streams_of "$1")" ]; }

# ss_watch_streams PID FILE: from now on, what ss_streams_of PID shows is
# added to FILE, so that a short stream is caught on a busy machine; sets
# SS_WATCH_PID.
ss_watch_streams() {
    while :; do
        ss_streams_of "$1" >>"$2"
        sleep 0.05
    done &
    SS_WATCH_PID=$!
    xs_track "$SS_WATCH_PID"
}

# ss_switches PID: context switches so far of all the process's threads.
ss_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
