# shellcheck shell=bash
# A private accessibility bus for tests, inside an X session of
# ../e2e/xsession.sh: a session bus from dbus-launch, Debian's bus launcher on
# it with folders and settings of its own, and accessibility switched on the
# way the desktop's own switch does it: IsEnabled of org.a11y.Status on the
# launcher's object. Qt reads the switch once, at start-up, so call a11y_start
# before starting the program. Everything is stopped by process id on exit.

a11y_status() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$@"
}

a11y_start() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (Debian package at-spi2-core)"
    command -v dbus-launch >/dev/null || fail "no dbus-launch (Debian package dbus-x11)"
    eval "$(dbus-launch --sh-syntax)"
    xs_track "$DBUS_SESSION_BUS_PID"
    export DBUS_SESSION_BUS_ADDRESS
    local runtime=$XS_TMP/a11y-runtime
    mkdir -p "$runtime"
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory "$launcher" >"$XS_TMP/launcher.log" 2>&1 &
    xs_track $!
    wait_until 30 a11y_status Get string:org.a11y.Status string:IsEnabled ||
        { cat "$XS_TMP/launcher.log" >&2; fail "the accessibility bus launcher did not answer"; }
    a11y_status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    a11y_status Get string:org.a11y.Status string:IsEnabled | grep -q 'boolean true' ||
        fail "IsEnabled did not stay on"
}
