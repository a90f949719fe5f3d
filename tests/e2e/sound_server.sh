# shellcheck shell=bash
# A private PipeWire session for tests of the real program: a session bus from
# dbus-launch, pipewire, wireplumber and pipewire-pulse in a runtime folder of
# their own (mode 0700), and parec on the default sink's monitor recording
# what is heard. Source it after xsession.sh (whose exit trap stops all of it),
# then call ss_start; ss_server_down and ss_server_up stop and start the
# server alone. Programs reach it through the variables in SS_ENV.

SS_DIR=$XS_TMP/sound
SS_SERVER_PIDS=()
SS_RECORD_PID=
SS_RECORDING=
SS_ENV=()

ss_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./dev deps installs it)"
    done
}

ss_start() {
    ss_need dbus-launch pipewire wireplumber pipewire-pulse pactl parec
    mkdir -p "$SS_DIR/runtime" "$SS_DIR/config" "$SS_DIR/state" "$SS_DIR/home"
    chmod 700 "$SS_DIR/runtime"
    export XDG_RUNTIME_DIR=$SS_DIR/runtime
    # Nothing of the user's own sound settings, nor a server of theirs.
    export XDG_CONFIG_HOME=$SS_DIR/config XDG_STATE_HOME=$SS_DIR/state
    unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_RUNTIME_DIR PIPEWIRE_REMOTE
    local out
    out=$(HOME=$SS_DIR/home dbus-launch --sh-syntax) || fail "dbus-launch failed"
    DBUS_SESSION_BUS_ADDRESS=$(sed -n "s/^DBUS_SESSION_BUS_ADDRESS='\(.*\)';\$/\1/p" <<<"$out")
    local bus_pid
    bus_pid=$(sed -n 's/^DBUS_SESSION_BUS_PID=\([0-9]*\);$/\1/p' <<<"$out")
    [ -n "$DBUS_SESSION_BUS_ADDRESS" ] && [ -n "$bus_pid" ] || fail "dbus-launch printed: $out"
    export DBUS_SESSION_BUS_ADDRESS
    xs_track "$bus_pid"
    SS_ENV=(XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS")
    ss_server_up
}

ss_ready() { pactl info >/dev/null 2>&1 && [ -n "$(ss_sink)" ]; }

# The default sink's name (PipeWire's own null sink, "auto_null", when the
# machine has no sound card).
ss_sink() { pactl get-default-sink 2>/dev/null | grep -v '^@'; }

ss_server_up() {
    local name
    for name in pipewire wireplumber pipewire-pulse; do
        "$name" >>"$SS_DIR/$name.log" 2>&1 &
        SS_SERVER_PIDS+=($!)
        xs_track $!
        # wireplumber and pipewire-pulse connect to pipewire's socket.
        [ "$name" != pipewire ] || wait_until 20 test -S "$XDG_RUNTIME_DIR/pipewire-0" ||
            { tail "$SS_DIR/pipewire.log" >&2; fail "pipewire did not start"; }
    done
    if ! wait_until 20 ss_ready; then
        # No sink of its own: one that plays into nothing.
        pactl load-module module-null-sink sink_name=kachirin_test >/dev/null 2>&1 || true
        pactl set-default-sink kachirin_test >/dev/null 2>&1 || true
        wait_until 20 ss_ready || { tail "$SS_DIR"/*.log >&2; fail "no sound server with a sink"; }
    fi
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

ss_stop_pid() {
    kill "$1" 2>/dev/null || return 0
    wait_until 10 bash -c "! kill -0 $1 2>/dev/null" || kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

ss_server_down() {
    local i
    ss_stop_pid "$SS_RECORD_PID"
    for ((i = ${#SS_SERVER_PIDS[@]} - 1; i >= 0; i--)); do
        ss_stop_pid "${SS_SERVER_PIDS[i]}"
    done
    SS_SERVER_PIDS=()
    rm -f "$XDG_RUNTIME_DIR/pipewire-0" "$XDG_RUNTIME_DIR/pipewire-0.lock" "$XDG_RUNTIME_DIR/pulse/native"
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

# ss_switches PID: context switches so far of all the process's threads.
ss_switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
